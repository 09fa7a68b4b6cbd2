// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The text area's exact text as a plain string, for the tests that edit one beside the
// other and compare them after every step.

// Where the caret stands for an index of the text: clamped to the text, and before a
// CRLF rather than between its CR and LF.
inline qsizetype caretFor(const QString &text, qsizetype index)
{
    index = qBound<qsizetype>(0, index, text.size());
    if (index > 0 && index < text.size() && text[index - 1] == u'\r' && text[index] == u'\n')
        --index;
    return index;
}

// What Enter types once text has been set: its first line break (CRLF, LF or CR), or
// CRLF when it has none.
inline QString enterBreakFor(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
        if (text[i] == u'\n')
            return QStringLiteral("\n");
    }
    return QStringLiteral("\r\n");
}

// The blocks Qt must hold for an exact string: every line break read left to right
// (CRLF as one) is one block separator.
inline QString asBlocks(const QString &text)
{
    QString blocks;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool crlf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if (crlf || c == u'\r' || c == u'\n' || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1)
            blocks += QChar::ParagraphSeparator;
        else
            blocks += text[i];
        i += crlf;
    }
    return blocks;
}

// Readable in a failure message.
inline QString shown(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// A plain string with a selection, edited the way the text area edits its exact text:
// a CRLF and a surrogate pair are one character, the caret never stands inside one,
// and a locked text takes no edit. With a history, it also knows every text an undo or
// a redo may bring back.
class ExactText
{
public:
    enum class History { Kept, None };
    explicit ExactText(History history = History::Kept)
        : m_keepHistory(history == History::Kept)
    {
    }

    const QString &text() const { return m_text; }
    qsizetype anchor() const { return m_anchor; }
    qsizetype caret() const { return m_caret; }
    qsizetype from() const { return qMin(m_anchor, m_caret); }
    qsizetype length() const { return qAbs(m_caret - m_anchor); }
    QString selected() const { return m_text.mid(from(), length()); }
    // What Enter types.
    const QString &enter() const { return m_enter; }
    bool locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    qsizetype caretFor(qsizetype index) const { return ::caretFor(m_text, index); }

    // As the text area's setText: the caret at the start, no history.
    void setText(const QString &text)
    {
        m_text = text;
        m_anchor = m_caret = 0;
        m_history = QStringList { text };
        m_current = 0;
        m_enter = enterBreakFor(text);
    }

    // As setSelStart then setSelLength, for any numbers at all.
    void select(qsizetype start, qsizetype count)
    {
        m_anchor = caretFor(start);
        m_caret = count > 0 ? caretFor(count > m_text.size() - m_anchor ? m_text.size() : m_anchor + count) : m_anchor;
    }
    void selectAll()
    {
        m_anchor = 0;
        m_caret = m_text.size();
    }

    // Typing, Enter, pasting, cutting: the selection replaced, the caret after it.
    void replaceSelection(const QString &with)
    {
        if (m_locked)
            return;
        const qsizetype at = from();
        m_text.replace(at, length(), with);
        edited(at + with.size());
    }
    // Backspace and Delete: the selection, or else one character.
    void backspace()
    {
        if (length() > 0) {
            replaceSelection(QString());
        } else if (m_caret > 0 && !m_locked) {
            const qsizetype n = stepBack(m_caret);
            m_text.remove(m_caret - n, n);
            edited(m_caret - n);
        }
    }
    void deleteForward()
    {
        if (length() > 0) {
            replaceSelection(QString());
        } else if (m_caret < m_text.size() && !m_locked) {
            m_text.remove(m_caret, stepForward(m_caret));
            edited(m_caret);
        }
    }
    // Left or Right, with Shift when extending the selection.
    void moveCaret(bool right, bool extend)
    {
        if (right && m_caret < m_text.size())
            m_caret += stepForward(m_caret);
        else if (!right && m_caret > 0)
            m_caret -= stepBack(m_caret);
        if (!extend)
            m_anchor = m_caret;
    }
    // An edit whose outcome the string cannot foresee (a word deletion): the text
    // becomes TEXT, the caret at AT.
    void edit(const QString &text, qsizetype at)
    {
        m_text = text;
        edited(at);
    }

    // After an undo (BACK) or a redo, the text area shows TEXT. Qt decides how many
    // edits one step takes back, so it must be one seen before in that direction;
    // false when it is not. The selection is the caller's to take.
    bool returnTo(const QString &text, bool back)
    {
        qsizetype found = -1;
        for (qsizetype i = m_current; i >= 0 && i < m_history.size() && found < 0; i += back ? -1 : 1)
            found = m_history[i] == text ? i : -1;
        if (found < 0)
            return false;
        m_current = found;
        m_text = text;
        return true;
    }
    // Takes a selection the string cannot foresee (after a caret move by lines, an undo);
    // false when it is not between characters.
    bool adopt(qsizetype start, qsizetype count)
    {
        if (start < 0 || count < 0 || start + count > m_text.size() || caretFor(start) != start
            || caretFor(start + count) != start + count) {
            return false;
        }
        m_anchor = start;
        m_caret = start + count;
        return true;
    }

private:
    bool isCrLfAt(qsizetype i) const { return m_text.mid(i, 2) == QLatin1String("\r\n"); }
    bool isPairAt(qsizetype i) const
    {
        return i >= 0 && i + 1 < m_text.size() && m_text[i].isHighSurrogate() && m_text[i + 1].isLowSurrogate();
    }
    qsizetype stepForward(qsizetype at) const { return isCrLfAt(at) || isPairAt(at) ? 2 : 1; }
    qsizetype stepBack(qsizetype at) const { return at >= 2 && (isCrLfAt(at - 2) || isPairAt(at - 2)) ? 2 : 1; }
    void edited(qsizetype at)
    {
        m_anchor = m_caret = caretFor(at);
        if (m_keepHistory && m_text != m_history[m_current]) {
            m_history.resize(m_current + 1);
            m_history.append(m_text);
            ++m_current;
        }
    }

    bool m_keepHistory;
    QString m_text;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    bool m_locked = false;
    QString m_enter = QStringLiteral("\r\n");
    QStringList m_history { QString() };
    qsizetype m_current = 0;
};
