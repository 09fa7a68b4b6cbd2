// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace scribix::platform {

QString QtProgramLauncher::findFile(const QString &path)
{
    const QFileInfo file(path);
    if (!path.startsWith(u'/') || !file.isFile() || file.fileName().startsWith(u'.'))
        return {};
    return file.fileName();
}

bool QtProgramLauncher::start(const QString &path, int windowStyle)
{
    // The program opens its own windows; a desktop's window manager shows a new window
    // normal and focused, which is style 1, the one style the program asks for. Other
    // styles have no way through to another program on this desktop.
    Q_UNUSED(windowStyle)
    // Absolute, the path cannot be looked up in PATH, and a script's interpreter, which
    // gets it as its first argument, cannot read it as options.
    if (!path.startsWith(u'/'))
        return false;
    return QProcess::startDetached(path, {});
}

} // namespace scribix::platform
