#pragma once

#include "platform/progress.h"

#include <QList>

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
    const QList<Run> &runs() const { return m_runs; }

    bool run(const QString &label, scribix::platform::ProgressTask &task) override;

private:
    std::optional<double> m_cancelAt;
    QList<Run> m_runs;
};
