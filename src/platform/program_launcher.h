// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace scribix::platform {

// Finding and starting programs by their local path.
class ProgramLauncher
{
public:
    // Window styles a started program is asked to open with.
    static constexpr int normalFocus = 1;

    virtual ~ProgramLauncher() = default;
    // The name of the ordinary file at the absolute path (not a directory, not a hidden
    // file), or the empty text when there is none or the path is relative.
    virtual QString findFile(const QString &path) = 0;
    // Starts the program at the absolute path as a process of its own and does not wait
    // for it. The whole path names the program: it is never split into arguments nor
    // given to a shell. Returns false when the program could not be started; a relative
    // path, which would name whatever lies under the current folder, is never started.
    virtual bool start(const QString &path, int windowStyle) = 0;
};

// The one local path that a path written for the registry names. A path written with
// "/" stands as written, and a "\" in it is part of a name; a path without any "/" uses
// "\" as its separator ("\opt\tool" is "/opt/tool"). A relative path starts in
// baseFolder. Nothing for a path that names no place on this system: the empty text, a
// drive ("C:\tool") or a network share ("\\host\share").
std::optional<QString> fromRegistryPath(const QString &path, const QString &baseFolder);

// The registry path of fileName inside folder, joined with the separator that folder is
// written with ("\" when it has no "/", so the empty folder is the root).
QString registryPathInFolder(const QString &folder, const QString &fileName);

} // namespace scribix::platform
