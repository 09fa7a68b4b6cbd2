// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

namespace scribix::platform {

// One replacement of a text area's whole text, taken a part at a time so that a long
// text goes in while the window goes on painting between the parts.
class TextLoad
{
public:
    // Dropped before step() has returned true, the load is undone: the text area holds
    // its previous text again, exactly as before, with its selection and undo history.
    virtual ~TextLoad() = default;

    // Puts the next part in; true once the text area holds the whole text, as
    // TextArea::setText would have left it (caret at the start, no undo history).
    virtual bool step() = 0;
    // How much of the work is done, from 0 to 1.
    virtual double progress() const = 0;
};

// A text area that takes a long text in parts. One load at a time; while it runs, the
// text area takes no edits from the keyboard.
class TextLoader
{
public:
    virtual ~TextLoader() = default;
    virtual std::unique_ptr<TextLoad> load(QString text) = 0;
};

} // namespace scribix::platform
