// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>

namespace scribix::platform {

// How long a step that waits for a worker thread waits before the window gets to paint:
// under a frame at 60 Hz.
constexpr std::chrono::milliseconds workerWaitSlice(5);

// Long work that a command does in steps on the GUI thread. A step that waits for a
// worker thread returns after a short wait, so that the window paints in between.
class ProgressTask
{
public:
    virtual ~ProgressTask() = default;
    // Does the next part of the work; true once all of it is done.
    virtual bool step() = 0;
    // How far the work has come, from 0 to 1.
    virtual double progress() const = 0;
    // Whether the work may be stopped now.
    virtual bool cancellable() const = 0;
};

// Runs a command's long work to its end before the command goes on, as a modal box
// would: the windows keep painting, but take no input meanwhile.
class Progress
{
public:
    virtual ~Progress() = default;
    // Runs task's steps until it is done. Work that lasts longer than about half a
    // second gets a modal box with label, the percentage done and Cancel, which
    // answers only while the task is cancellable. False when the user cancelled: no
    // step runs after that.
    virtual bool run(const QString &label, ProgressTask &task) = 0;
};

} // namespace scribix::platform
