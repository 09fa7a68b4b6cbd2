// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/file_dialog.h"

#include <QList>
#include <QQueue>

// Answers file dialogs from a script (a path, or nothing for Cancel) and records
// every request.
class ScriptedFileChooser final : public scribix::platform::FileChooser
{
public:
    enum class Mode { Open, Save };
    struct Shown {
        Mode mode;
        Request request;
    };

    void chooseNext(const QString &path) { m_answers.enqueue(path); }
    void cancelNext() { m_answers.enqueue(std::nullopt); }
    const QList<Shown> &shown() const { return m_shown; }

    // With no scripted answer left, the dialog is cancelled.
    std::optional<QString> chooseOpen(const Request &request) override;
    std::optional<QString> chooseSave(const Request &request) override;

private:
    std::optional<QString> answer(Mode mode, const Request &request);

    QQueue<std::optional<QString>> m_answers;
    QList<Shown> m_shown;
};
