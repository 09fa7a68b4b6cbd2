#include "scripted_progress.h"

bool ScriptedProgress::run(const QString &label, scribix::platform::ProgressTask &task)
{
    const std::optional<double> cancelAt = std::exchange(m_cancelAt, std::nullopt);
    Run run{label};
    double last = 0;
    bool done = false;
    while (!done) {
        done = task.step();
        ++run.steps;
        const double progress = task.progress();
        run.progressInOrder = run.progressInOrder && progress >= last && progress <= 1;
        last = progress;
        const bool cancellable = task.cancellable();
        run.everCancellable = run.everCancellable || cancellable;
        if (!done && cancelAt && progress >= *cancelAt && cancellable) {
            run.cancelled = true;
            break;
        }
    }
    m_runs.append(run);
    return !run.cancelled;
}
