// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

#include <utility>

namespace scribix::files {

// A file descriptor, closed with the object.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~FileDescriptor();
    FileDescriptor(FileDescriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    // Closes now: a write-back error may show up only here.
    int close();

private:
    int m_fd;
};

// open() that carries on when a signal interrupts it; the descriptor is closed on exec
// and never becomes a controlling terminal.
FileDescriptor openFile(const QByteArray &path, int flags, mode_t mode = 0);

// A regular file opened for reading, or why it could not be.
struct RegularFile {
    enum class Status { Open, OpenFailed, NotRegular };

    Status status = Status::OpenFailed;
    FileDescriptor fd; // only when Open
    struct stat info = {}; // also when NotRegular, to tell a folder from a FIFO
    int error = 0; // errno, when the open failed
};

// Opens path for reading when it names a regular file; flags are added to the open's
// (O_NOFOLLOW, say). The open does not block, so a FIFO without a writer or a device in
// the file's place cannot hang the caller: they are NotRegular, like a folder.
RegularFile openRegularFile(const QByteArray &path, int flags = 0);

} // namespace scribix::files
