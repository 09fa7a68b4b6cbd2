// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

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
// and a locked text takes no edit.
//
// With a history it also keeps the undo steps the text area must make of the same edits:
// a run of typed characters, each right after the one before, is one step (typing over a
// selection starts one); a run of Backspace and Delete presses, each touching the text
// erased before, is one step; a typed line break, a paste, a cut, a deleted selection and
// anything else are a step each. undo() and redo() then say exactly which text comes back
// and where the caret goes.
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
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // As the text area's setText: the caret at the start, no history.
    void setText(const QString &text)
    {
        m_text = text;
        m_anchor = m_caret = 0;
        m_undo.clear();
        m_redo.clear();
        m_open = false;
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

    // Typing, Enter, an input method's text: the selection replaced, the caret after it
    // (after the CRLF, when it ends in a CR put right before an LF).
    void type(const QString &with) { replace(with, Kind::Typing); }
    // Pasting, cutting, deleting the selection.
    void replaceSelection(const QString &with) { replace(with, Kind::Other); }
    // Backspace and Delete: the selection, or else one character.
    void backspace()
    {
        if (length() > 0) {
            replaceSelection(QString());
        } else if (m_caret > 0 && !m_locked) {
            const qsizetype n = stepBack(m_caret);
            change(m_caret - n, n, QString(), Kind::Erasing, m_caret - n);
        }
    }
    void deleteForward()
    {
        if (length() > 0)
            replaceSelection(QString());
        else if (m_caret < m_text.size() && !m_locked)
            change(m_caret, stepForward(m_caret), QString(), Kind::Erasing, m_caret);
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
    // An edit whose extent the string cannot foresee (a word deletion): count units
    // erased at at, the caret there. It is one step of its own.
    void erase(qsizetype at, qsizetype count) { change(at, count, QString(), Kind::Other, at); }

    // Ctrl+Z and Ctrl+Y: false when there is no step to take. The caret goes after the
    // text that comes back, nothing selected.
    bool undo() { return takeStep(m_undo, m_redo); }
    bool redo() { return takeStep(m_redo, m_undo); }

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
    enum class Kind { Typing, Erasing, Other };
    // Put back removed where inserted units stand at at.
    struct Step {
        qsizetype at = 0;
        QString removed;
        qsizetype inserted = 0;
        Kind kind = Kind::Other;
    };

    bool isCrLfAt(qsizetype i) const { return m_text.mid(i, 2) == QLatin1String("\r\n"); }
    bool isPairAt(qsizetype i) const
    {
        return i >= 0 && i + 1 < m_text.size() && m_text[i].isHighSurrogate() && m_text[i + 1].isLowSurrogate();
    }
    qsizetype stepForward(qsizetype at) const { return isCrLfAt(at) || isPairAt(at) ? 2 : 1; }
    qsizetype stepBack(qsizetype at) const { return at >= 2 && (isCrLfAt(at - 2) || isPairAt(at - 2)) ? 2 : 1; }

    void replace(const QString &with, Kind kind)
    {
        if (m_locked)
            return;
        const qsizetype end = from() + with.size();
        change(from(), length(), with, kind, end);
        if (with.endsWith(u'\r') && end < m_text.size() && m_text[end] == u'\n')
            m_anchor = m_caret = end + 1;
    }
    void change(qsizetype at, qsizetype count, const QString &with, Kind kind, qsizetype caret)
    {
        const QString removed = m_text.mid(at, count);
        m_text.replace(at, count, with);
        m_anchor = m_caret = caretFor(caret);
        if (!m_keepHistory || (removed.isEmpty() && with.isEmpty()))
            return;
        m_redo.clear();
        const bool breaksRun = with.contains(u'\r') || with.contains(u'\n');
        if (m_open && !breaksRun && m_undo.back().kind == kind) {
            Step &last = m_undo.back();
            if (kind == Kind::Typing && removed.isEmpty() && at == last.at + last.inserted) {
                last.inserted += with.size();
                return;
            }
            if (kind == Kind::Erasing && at == last.at) {
                last.removed += removed;
                return;
            }
            if (kind == Kind::Erasing && at + removed.size() == last.at) {
                last.at = at;
                last.removed.prepend(removed);
                return;
            }
        }
        m_undo.append({ at, removed, with.size(), kind });
        m_open = kind != Kind::Other && !breaksRun;
    }
    bool takeStep(QList<Step> &from, QList<Step> &to)
    {
        if (from.isEmpty() || m_locked)
            return false;
        const Step step = from.takeLast();
        to.append({ step.at, m_text.mid(step.at, step.inserted), step.removed.size(), step.kind });
        m_text.replace(step.at, step.inserted, step.removed);
        m_anchor = m_caret = caretFor(step.at + step.removed.size());
        m_open = false;
        return true;
    }

    bool m_keepHistory;
    QString m_text;
    qsizetype m_anchor = 0;
    qsizetype m_caret = 0;
    bool m_locked = false;
    QString m_enter = QStringLiteral("\r\n");
    QList<Step> m_undo;
    QList<Step> m_redo;
    // Whether the next typed character (erased one) may join the last step.
    bool m_open = false;
};
