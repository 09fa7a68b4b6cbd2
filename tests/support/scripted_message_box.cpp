// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripted_message_box.h"

// Logs the box with the title filled in, then returns the next scripted answer; once the queue is
// empty, the buttons decide.
ScriptedMessageBox::Answer ScriptedMessageBox::show(
    const QString &prompt, Buttons buttons, Icon icon, const QString &title)
{
    m_shown.append({ prompt, buttons, icon, title.isEmpty() ? scribix::platform::applicationTitle : title });
    if (!m_answers.isEmpty())
        return m_answers.dequeue();
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}
