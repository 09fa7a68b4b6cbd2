// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "text_store.h"

#include <optional>

namespace scribix::textview {

// What an edit is, as far as undo is concerned.
enum class EditKind {
    Typing, // characters typed at the caret: a run of them is one step
    Erasing, // Backspace or Delete with nothing selected: a run of them is one step
    Other, // a paste, a cut, a deleted selection, a drop: one step each
};

// Undo and redo over a store, grouped as Qt's own text fields group them: a run of typed
// characters, each at the end of the one before, is one step, and typing over a
// selection starts it; a run of Backspace (or of Delete) presses is one step; a typed
// line break is a step of its own and ends the run. Each step keeps only the text it
// removed, as the store's chunks, and the length it put in: its memory follows what was
// edited, not the document, and an undo of deleting the whole text puts the same chunks
// back without a copy. Steps are unlimited.
class UndoHistory
{
public:
    explicit UndoHistory(TextStore &store);

    // Replaces length units at position with text in the store, as one edit of kind.
    void edit(qsizetype position, qsizetype length, QStringView text, EditKind kind);

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // Takes back the last step (puts back the last one taken back); gives where the caret
    // goes, at the end of the text that came back, or nothing when there is no step.
    std::optional<qsizetype> undo();
    std::optional<qsizetype> redo();
    // What the next undo (redo) replaces, in the text as it is now: a view lays out
    // again only the lines it touches.
    struct Span {
        qsizetype position = 0;
        qsizetype length = 0;
    };
    std::optional<Span> nextUndo() const;
    std::optional<Span> nextRedo() const;
    // Forgets every step, as when the whole text is set anew.
    void clear();

private:
    // Replaces length units at position with text: the inverse of an edit.
    struct Step {
        qsizetype position = 0;
        qsizetype length = 0;
        TextPieces text;
        EditKind kind = EditKind::Other;
    };

    // Applies the last step of from and keeps its inverse in to.
    std::optional<qsizetype> apply(QList<Step> &from, QList<Step> &to);

    TextStore &m_store;
    QList<Step> m_undo;
    QList<Step> m_redo;
    // Whether the next edit of the same kind may join the last step.
    bool m_open = false;
};

} // namespace scribix::textview
