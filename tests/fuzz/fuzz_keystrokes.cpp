// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: any string given as keystroke notation either is refused or parses
// into keys that, written back as notation, parse into the same keys; and any text
// without control characters, written literally, types exactly itself.
#include "platform/keystrokes.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <cstring>

using scribix::platform::KeyStroke;
using scribix::platform::parseKeystrokes;

namespace {

[[noreturn]] void fail(const char *what, const QString &input)
{
    qFatal("%s: \"%s\"", what, qPrintable(input.toUtf8().toPercentEncoding(" ^{}")));
}

bool isSpecial(char32_t c)
{
    return c == U'^' || c == U'{' || c == U'}';
}

// The notation of one key, from the key alone: Ctrl drops a key's text, so the key
// code (the character's upper case) has to stand for it.
QString notationOf(const KeyStroke &stroke)
{
    QString body;
    if (stroke.key == Qt::Key_Delete)
        body = QStringLiteral("{DEL}");
    else if (stroke.key == Qt::Key_Tab)
        body = QStringLiteral("\t");
    else if (stroke.key == Qt::Key_Return)
        body = QStringLiteral("\n");
    else if (isSpecial(char32_t(stroke.key)))
        body = u'{' + QChar(char16_t(stroke.key)) + u'}';
    else if (stroke.modifiers & Qt::ControlModifier && stroke.key < 0x10000)
        body = QChar(char16_t(stroke.key)); // a lone surrogate too
    else if (stroke.modifiers & Qt::ControlModifier) {
        const auto code = char32_t(stroke.key);
        body = QString::fromUcs4(&code, 1);
    } else
        body = stroke.text;
    return (stroke.modifiers & Qt::ControlModifier ? QStringLiteral("^") : QString()) + body;
}

bool same(const KeyStroke &a, const KeyStroke &b)
{
    return a.key == b.key && a.modifiers == b.modifiers && a.text == b.text;
}

void checkParse(const QString &notation)
{
    const std::optional<QList<KeyStroke>> strokes = parseKeystrokes(notation);
    if (!strokes)
        return;
    QString again;
    for (const KeyStroke &stroke : *strokes) {
        if (stroke.key == 0)
            fail("a key without a key code", notation);
        if (stroke.modifiers != Qt::NoModifier && stroke.modifiers != Qt::ControlModifier)
            fail("a modifier other than Ctrl", notation);
        const bool ctrl = stroke.modifiers == Qt::ControlModifier;
        if (ctrl && !stroke.text.isEmpty())
            fail("Ctrl with a key that types text", notation);
        if (!ctrl && stroke.key != Qt::Key_Delete && stroke.text.isEmpty())
            fail("a plain key that types nothing", notation);
        again += notationOf(stroke);
    }
    const std::optional<QList<KeyStroke>> reparsed = parseKeystrokes(again);
    if (!reparsed || reparsed->size() != strokes->size())
        fail("written back, the keys parse differently", notation);
    for (qsizetype i = 0; i < strokes->size(); ++i) {
        if (!same(strokes->at(i), reparsed->at(i)))
            fail("written back, a key parses differently", notation);
    }
}

void checkLiteral(const QString &text)
{
    const std::optional<QList<KeyStroke>> strokes = parseKeystrokes(scribix::platform::literalKeystrokes(text));
    bool typeable = true;
    for (const QChar c : text)
        typeable = typeable && (c == u'\t' || c == u'\n' || c.category() != QChar::Other_Control);
    if (!typeable) {
        if (strokes)
            fail("a control character was accepted", text);
        return;
    }
    if (!strokes)
        fail("literal text was refused", text);
    QString typed;
    for (const KeyStroke &stroke : *strokes) {
        if (stroke.modifiers != Qt::NoModifier)
            fail("literal text holds Ctrl", text);
        typed += stroke.text;
    }
    // Enter types CR.
    if (typed != QString(text).replace(u'\n', u'\r'))
        fail("literal text types something else", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses how the rest reads: UTF-8 (what tests and dictionaries
    // write), or raw UTF-16, which can hold lone surrogates.
    const auto *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    QString text;
    if (data[0] & 1) {
        text.resize(length / 2);
        std::memcpy(text.data(), bytes, size_t(text.size()) * 2);
    } else {
        text = QString::fromUtf8(bytes, length);
    }
    checkParse(text);
    checkLiteral(text);
    return 0;
}
