// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace scribix::platform {

std::optional<QString> fromRegistryPath(const QString &path, const QString &baseFolder)
{
    const bool drive = path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80
        && (path.size() == 2 || path[2] == u'\\' || path[2] == u'/');
    const bool backslashForm = !path.contains(u'/');
    if (path.isEmpty() || drive || (backslashForm && path.startsWith(QLatin1String("\\\\"))))
        return std::nullopt;
    QString local = path;
    if (backslashForm)
        local.replace(u'\\', u'/');
    if (!local.startsWith(u'/'))
        local = baseFolder + u'/' + local;
    return local;
}

QString registryPathInFolder(const QString &folder, const QString &fileName)
{
    return folder + (folder.contains(u'/') ? u'/' : u'\\') + fileName;
}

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
