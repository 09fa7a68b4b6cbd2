#pragma once

#include <QString>

namespace scribix::platform {

// Finding and starting programs by a path that may use "\" as its separator, as paths
// written for the registry do; each "\" counts as "/".
class ProgramLauncher
{
public:
    // Window styles a started program is asked to open with.
    static constexpr int normalFocus = 1;

    virtual ~ProgramLauncher() = default;
    // The name of the ordinary file at path (not a directory, not a hidden file), or
    // the empty text when there is none.
    virtual QString findFile(const QString &path) = 0;
    // Starts the program at path as a process of its own and does not wait for it. The
    // whole path names the program: it is never split into arguments nor given to a
    // shell. Returns false when the program could not be started.
    virtual bool start(const QString &path, int windowStyle) = 0;
};

} // namespace scribix::platform
