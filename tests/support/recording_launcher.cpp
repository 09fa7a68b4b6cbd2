// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording_launcher.h"

// Logs each request before looking it up in the set of added paths, so failed searches and starts
// are recorded too.
QString RecordingLauncher::findFile(const QString &path)
{
    m_searched.append(path);
    if (!m_programs.contains(path))
        return {};
    // "/opt/a/edit" gives "edit"; without a slash lastIndexOf is -1, so the whole path is
    // returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool RecordingLauncher::start(const QString &path, int windowStyle)
{
    m_started.append({ path, windowStyle });
    return m_programs.contains(path);
}
