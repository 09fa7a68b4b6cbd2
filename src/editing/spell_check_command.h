// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace scribix::platform {
class AutomationRegistry;
class TextArea;
} // namespace scribix::platform

namespace scribix::editing {

// Edit, Spell Check: copies the whole text into a new document of the word processor
// answering to "Word.Basic", runs its interactive spelling check, and puts the document
// it gives back into textArea (locked or not). Each step that fails is skipped and the
// next one runs; nothing is reported. showEditor brings the editor back in front of
// the word processor's window before the object is released.
void checkSpelling(platform::TextArea &textArea, const platform::AutomationRegistry &automation,
    const std::function<void()> &showEditor);

} // namespace scribix::editing
