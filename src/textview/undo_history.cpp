// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "undo_history.h"

#include <algorithm>

namespace scribix::textview {

namespace {

// Records edits to a store as inverse steps, so that undo and redo are one and the same
// replacement, run between two lists. edit() changes the store first and builds the step from what
// came out, or joins it to the last step while m_open allows. apply() takes a step off one list
// and puts its inverse on the other. Positions hold for the text as the last step left it, so the
// store must not change behind the history's back.
bool holdsBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

UndoHistory::UndoHistory(TextStore &store)
    : m_store(store)
{
}

void UndoHistory::edit(qsizetype position, qsizetype length, QStringView text, EditKind kind)
{
    position = std::clamp<qsizetype>(position, 0, m_store.length());
    TextPieces removed = m_store.replace(position, length, text);
    const qsizetype removedLength = removed.length();
    // An edit that changes nothing leaves the redo list and the open run as they were.
    if (removedLength == 0 && text.isEmpty())
        return;
    m_redo.clear();
    const bool breaksRun = holdsBreak(text);
    // m_open is set only after an append and dropped by apply() and clear(), so back() has a step
    // here.
    if (m_open && !breaksRun && m_undo.back().kind == kind) {
        Step &last = m_undo.back();
        if (kind == EditKind::Typing && removedLength == 0 && position == last.position + last.length) {
            last.length += text.size();
            return;
        }
        if (kind == EditKind::Erasing && text.isEmpty() && last.length == 0) {
            if (position == last.position) { // Delete: the next character to the right
                last.text.append(removed);
                return;
            }
            // Backspace at 6 after one at 7: 6 + 1 is the old start, so the step now starts at 6.
            if (position + removedLength == last.position) { // Backspace: the one to the left
                last.position = position;
                last.text.prepend(removed);
                return;
            }
        }
    }
    m_undo.append({ position, text.size(), std::move(removed), kind });
    m_open = kind != EditKind::Other && !breaksRun;
}

std::optional<qsizetype> UndoHistory::apply(QList<Step> &from, QList<Step> &to)
{
    if (from.isEmpty())
        return std::nullopt;
    m_open = false;
    const Step step = from.takeLast();
    // Undoing "abc" typed at 4 takes out 3 units, keeps { 4, 0, "abc" } for redo and returns 4.
    TextPieces removed = m_store.replace(step.position, step.length, step.text);
    to.append({ step.position, step.text.length(), std::move(removed), step.kind });
    return step.position + step.text.length();
}

std::optional<qsizetype> UndoHistory::undo()
{
    return apply(m_undo, m_redo);
}

std::optional<qsizetype> UndoHistory::redo()
{
    return apply(m_redo, m_undo);
}

std::optional<UndoHistory::Span> UndoHistory::nextUndo() const
{
    if (m_undo.isEmpty())
        return std::nullopt;
    return Span { m_undo.back().position, m_undo.back().length };
}

std::optional<UndoHistory::Span> UndoHistory::nextRedo() const
{
    if (m_redo.isEmpty())
        return std::nullopt;
    return Span { m_redo.back().position, m_redo.back().length };
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = false;
}

} // namespace scribix::textview
