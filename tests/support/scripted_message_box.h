// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/message_box.h"

#include <QList>
#include <QQueue>

// Answers message boxes from a script and records every box shown.
class ScriptedMessageBox final : public scribix::platform::MessageBox
{
public:
    struct Shown {
        QString prompt;
        Buttons buttons;
        Icon icon;
        QString title; // as the user sees it: the application title when none was given
    };

    void answerNext(Answer answer) { m_answers.enqueue(answer); }
    const QList<Shown> &shown() const { return m_shown; }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
    }

    // With no scripted answer left, a box is answered with its default: OK or Cancel.
    Answer show(const QString &prompt, Buttons buttons, Icon icon, const QString &title) override;

private:
    QQueue<Answer> m_answers;
    QList<Shown> m_shown;
};
