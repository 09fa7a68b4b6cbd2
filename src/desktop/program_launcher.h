// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/program_launcher.h"

namespace scribix::platform {

// The local file system and QProcess.
class QtProgramLauncher final : public ProgramLauncher
{
public:
    QString findFile(const QString &path) override;
    bool start(const QString &path, int windowStyle) override;
};

} // namespace scribix::platform
