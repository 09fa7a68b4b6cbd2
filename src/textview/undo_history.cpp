// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "undo_history.h"

#include <algorithm>
#include <numeric>

namespace scribix::textview {

namespace {

qsizetype lengthOf(const QList<QString> &pieces)
{
    return std::accumulate(pieces.cbegin(), pieces.cend(), qsizetype(0),
        [](qsizetype sum, const QString &piece) { return sum + piece.size(); });
}

bool holdsBreak(QStringView text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// A run of Backspace presses removes one character at a time: short pieces are joined,
// so that the step holds one string rather than one per key.
constexpr qsizetype shortPiece = 1024;

void addAfter(QList<QString> &pieces, const QList<QString> &more)
{
    if (!pieces.isEmpty() && more.size() == 1 && pieces.back().size() < shortPiece)
        pieces.back().append(more.front());
    else
        pieces.append(more);
}

void addBefore(QList<QString> &pieces, const QList<QString> &more)
{
    if (!pieces.isEmpty() && more.size() == 1 && pieces.front().size() < shortPiece)
        pieces.front().prepend(more.front());
    else
        pieces = more + pieces;
}

} // namespace

UndoHistory::UndoHistory(TextStore &store)
    : m_store(store)
{
}

void UndoHistory::edit(qsizetype position, qsizetype length, QStringView text, EditKind kind)
{
    position = std::clamp<qsizetype>(position, 0, m_store.length());
    QList<QString> removed = m_store.replace(position, length, text);
    const qsizetype removedLength = lengthOf(removed);
    if (removedLength == 0 && text.isEmpty())
        return;
    m_redo.clear();
    const bool breaksRun = holdsBreak(text);
    if (m_open && !breaksRun && m_undo.back().kind == kind) {
        Step &last = m_undo.back();
        if (kind == EditKind::Typing && removedLength == 0 && position == last.position + last.length) {
            last.length += text.size();
            return;
        }
        if (kind == EditKind::Erasing && text.isEmpty() && last.length == 0) {
            if (position == last.position) { // Delete: the next character to the right
                addAfter(last.text, removed);
                return;
            }
            if (position + removedLength == last.position) { // Backspace: the one to the left
                last.position = position;
                addBefore(last.text, removed);
                return;
            }
        }
    }
    m_undo.append({ position, text.size(), std::move(removed), kind });
    m_open = kind != EditKind::Other && !breaksRun;
}

UndoHistory::Step UndoHistory::apply(const Step &step)
{
    QList<QString> removed = m_store.replace(step.position, step.length, step.text);
    return { step.position, lengthOf(step.text), std::move(removed), step.kind };
}

std::optional<qsizetype> UndoHistory::undo()
{
    if (m_undo.isEmpty())
        return std::nullopt;
    m_open = false;
    const Step step = m_undo.takeLast();
    m_redo.append(apply(step));
    return step.position + lengthOf(step.text);
}

std::optional<qsizetype> UndoHistory::redo()
{
    if (m_redo.isEmpty())
        return std::nullopt;
    m_open = false;
    const Step step = m_redo.takeLast();
    m_undo.append(apply(step));
    return step.position + lengthOf(step.text);
}

void UndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = false;
}

} // namespace scribix::textview
