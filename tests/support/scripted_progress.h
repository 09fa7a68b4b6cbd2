// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/progress.h"

#include <QList>

#include <functional>
#include <optional>

// Runs progress tasks to their end without showing anything, cancelling where the
// script says, and records every run.
class ScriptedProgress final : public scribix::platform::Progress
{
public:
    struct Run {
        QString label;
        int steps = 0;
        bool everCancellable = false;
        bool cancelled = false;
        // Progress never went back and stayed within 0..1.
        bool progressInOrder = true;
    };

    // The next run is cancelled at the first step after which the task has come at
    // least that far and is cancellable.
    void cancelNextAt(double progress) { m_cancelAt = progress; }
    // Runs action once, after the first step of the next run: what the user or the
    // system might do while the work goes on.
    void duringNextRun(std::function<void()> action) { m_during = std::move(action); }
    const QList<Run> &runs() const { return m_runs; }

    bool run(const QString &label, scribix::platform::ProgressTask &task) override;

private:
    std::optional<double> m_cancelAt;
    std::function<void()> m_during;
    QList<Run> m_runs;
};
