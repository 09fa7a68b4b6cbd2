// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/progress.h"

namespace scribix::platform {

// QProgressDialog over the active window, shown once the work has taken half a second.
class QtProgress final : public Progress
{
public:
    bool run(const QString &label, ProgressTask &task) override;
};

} // namespace scribix::platform
