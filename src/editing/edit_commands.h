// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace scribix::platform {
class Clock;
class Keystrokes;
class TextArea;
} // namespace scribix::platform

namespace scribix::editing {

// The Edit menu's commands. Apart from Select All they never touch the text or the
// clipboard themselves: they type keys at the focused text area, whose own editing
// does the work after the command has returned, exactly as if the user had typed them.
// A locked text area therefore refuses Cut, Paste, Delete and the date as it refuses
// typing, and still copies.

// Each gives the text area the focus first, then types Ctrl+X, Ctrl+C or Ctrl+V.
void cut(platform::TextArea &text, platform::Keystrokes &keys);
void copy(platform::TextArea &text, platform::Keystrokes &keys);
void paste(platform::TextArea &text, platform::Keystrokes &keys);

// Types Delete, only when something is selected: the character after the caret stays.
void deleteSelection(const platform::TextArea &text, platform::Keystrokes &keys);

// Selects the whole text directly, every character of it (a CRLF counts 2).
void selectAll(platform::TextArea &text);

// Types the clock's date and time as the user's locale writes it, literally.
void insertDateTime(platform::Keystrokes &keys, const platform::Clock &clock);

} // namespace scribix::editing
