// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripted_progress.h"

// Steps the task until it is done or the scripted cancel point is reached, checking its progress
// after each step, and records the run at the end. The script is taken out before the first step,
// so it serves a single run.
bool ScriptedProgress::run(const QString &label, scribix::platform::ProgressTask &task)
{
    const std::optional<double> cancelAt = std::exchange(m_cancelAt, std::nullopt);
    const std::function<void()> during = std::exchange(m_during, nullptr);
    Run run { label };
    double last = 0;
    bool done = false;
    while (!done) {
        done = task.step();
        // Comes before progress is read, so what the action changes already counts for this step.
        if (++run.steps == 1 && during)
            during();
        const double progress = task.progress();
        run.progressInOrder = run.progressInOrder && progress >= last && progress <= 1;
        last = progress;
        const bool cancellable = task.cancellable();
        run.everCancellable = run.everCancellable || cancellable;
        // With a cancel point of 0.5 and progress of 0.4, then 0.6, the run stops after the second
        // step, unless that step finished the task.
        if (!done && cancelAt && progress >= *cancelAt && cancellable) {
            run.cancelled = true;
            break;
        }
    }
    m_runs.append(run);
    return !run.cancelled;
}
