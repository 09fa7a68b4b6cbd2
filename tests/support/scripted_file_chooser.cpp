// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripted_file_chooser.h"

// Logs the request, then takes the next answer. Open and save dialogs share one queue, so answers
// must be scripted in the order the dialogs appear.
std::optional<QString> ScriptedFileChooser::answer(Mode mode, const Request &request)
{
    m_shown.append({ mode, request });
    // A queued nullopt and an empty queue look the same to the caller.
    return m_answers.isEmpty() ? std::nullopt : m_answers.dequeue();
}

std::optional<QString> ScriptedFileChooser::chooseOpen(const Request &request)
{
    return answer(Mode::Open, request);
}

std::optional<QString> ScriptedFileChooser::chooseSave(const Request &request)
{
    return answer(Mode::Save, request);
}
