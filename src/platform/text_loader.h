// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace scribix::platform {

// One replacement of a text area's whole text. Worker threads decode the new text and
// hand it over in parts, which the text area gathers beside the text on display; once
// every part is in, step() puts the new text in on the GUI thread.
class TextLoad
{
public:
    // Dropped before step() has returned true, the load is undone: the text area holds
    // its previous text again, exactly as before, with its selection and undo history.
    // Dropped on the GUI thread, once no thread hands over parts any more.
    virtual ~TextLoad() = default;

    // The index-th part of the new text (0, 1, 2, ..., each once), as pieces in order;
    // the text is the parts' pieces joined. Parts come in any order and from any
    // thread, several at once. Throws std::bad_alloc when there is no memory for it.
    virtual void setPart(qsizetype index, QList<QString> pieces) = 0;
    // Every part is in, count of them: the text area gets the new text ready, on the
    // calling thread, once the last setPart has returned. Throws std::bad_alloc too.
    virtual void complete(qsizetype count) = 0;

    // On the GUI thread, after complete(): puts the next part in; true once the text area
    // holds the whole text, as TextArea::setText would have left it (caret at the start,
    // no undo history).
    virtual bool step() = 0;
    // How much of step()'s work is done, from 0 to 1.
    virtual double progress() const = 0;
};

// A text area that takes a long text in parts. One load at a time, started on the GUI
// thread; while it runs, the text area takes no edits from the keyboard.
class TextLoader
{
public:
    virtual ~TextLoader() = default;
    virtual std::unique_ptr<TextLoad> load() = 0;
};

} // namespace scribix::platform
