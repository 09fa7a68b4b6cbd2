// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keystrokes.h"

namespace scribix::platform {

namespace {

// The characters that the notation gives a meaning of its own.
bool isSpecial(QChar c)
{
    return c == u'^' || c == u'{' || c == u'}';
}

// The key that types text on a keyboard: Qt names a character key by its upper case.
int keyForText(QStringView text)
{
    const char32_t code = text.size() == 2 ? QChar::surrogateToUcs4(text[0], text[1]) : text[0].unicode();
    return static_cast<int>(QChar::toUpper(code));
}

// Reads one key at position i and moves i past it: a brace element or one character
// (a surrogate pair counting as one).
std::optional<KeyStroke> readKey(QStringView notation, qsizetype &i)
{
    const QChar c = notation[i];
    if (c == u'{') {
        // "{}}" names the closing brace itself; every other element ends at the first "}".
        const qsizetype close = notation.indexOf(u'}', i + 2);
        if (close < 0)
            return std::nullopt;
        const QStringView name = notation.sliced(i + 1, close - i - 1);
        i = close + 1;
        if (name == u"DEL")
            return KeyStroke { Qt::Key_Delete, Qt::NoModifier, QString() };
        if (name.size() == 1 && isSpecial(name[0]))
            return KeyStroke { keyForText(name), Qt::NoModifier, name.toString() };
        return std::nullopt;
    }
    if (isSpecial(c))
        return std::nullopt;
    if (c == u'\t') {
        ++i;
        return KeyStroke { Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t") };
    }
    if (c == u'\n') {
        ++i;
        return KeyStroke { Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r") };
    }
    // No key types any other control character.
    if (c.category() == QChar::Other_Control)
        return std::nullopt;
    const qsizetype length = c.isHighSurrogate() && i + 1 < notation.size() && notation[i + 1].isLowSurrogate() ? 2 : 1;
    const QStringView text = notation.sliced(i, length);
    i += length;
    return KeyStroke { keyForText(text), Qt::NoModifier, text.toString() };
}

} // namespace

std::optional<QList<KeyStroke>> parseKeystrokes(QStringView notation)
{
    QList<KeyStroke> strokes;
    qsizetype i = 0;
    while (i < notation.size()) {
        const bool ctrl = notation[i] == u'^';
        if (ctrl && ++i == notation.size())
            return std::nullopt;
        std::optional<KeyStroke> stroke = readKey(notation, i);
        if (!stroke)
            return std::nullopt;
        if (ctrl) {
            // Ctrl+key types nothing; the key is named by its upper case, without Shift.
            stroke->modifiers |= Qt::ControlModifier;
            stroke->text.clear();
        }
        strokes.append(std::move(*stroke));
    }
    return strokes;
}

QString literalKeystrokes(QStringView text)
{
    QString notation;
    notation.reserve(text.size());
    for (const QChar c : text) {
        if (isSpecial(c))
            notation += u'{' + c + u'}';
        else
            notation += c;
    }
    return notation;
}

} // namespace scribix::platform
