// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_launcher.h"

namespace scribix::platform {

std::optional<QString> fromRegistryPath(const QString &path, const QString &baseFolder)
{
    // After an ASCII letter, a colon marks a drive only at the end or before a separator, so "C:"
    // and "C:/x" are refused while "a:b" stays a relative name.
    const bool drive = path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 0x80
        && (path.size() == 2 || path[2] == u'\\' || path[2] == u'/');
    const bool backslashForm = !path.contains(u'/');
    if (path.isEmpty() || drive || (backslashForm && path.startsWith(QLatin1String("\\\\"))))
        return std::nullopt;
    QString local = path;
    if (backslashForm)
        local.replace(u'\\', u'/');
    // With baseFolder "/opt", "bin\tool" is "bin/tool" by now and becomes "/opt/bin/tool".
    if (!local.startsWith(u'/'))
        local = baseFolder + u'/' + local;
    return local;
}

QString registryPathInFolder(const QString &folder, const QString &fileName)
{
    // An empty folder gives "\tool", which fromRegistryPath turns into "/tool".
    return folder + (folder.contains(u'/') ? u'/' : u'\\') + fileName;
}

} // namespace scribix::platform
