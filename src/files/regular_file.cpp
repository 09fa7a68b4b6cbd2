// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace scribix::files {

// Opens files as descriptors that close themselves and tells regular files from everything else.
// The type is asked of the open descriptor, not of the path, so the answer holds for the file that
// will be read even if the path is replaced meanwhile.
FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::close()
{
    // The member becomes -1 before the call, so the destructor does not close the number a second
    // time.
    return ::close(std::exchange(m_fd, -1));
}

FileDescriptor openFile(const QByteArray &path, int flags, mode_t mode)
{
    int fd = -1;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd);
}

RegularFile openRegularFile(const QByteArray &path, int flags)
{
    RegularFile file;
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    file.fd = openFile(path, O_RDONLY | O_NONBLOCK | flags);
    if (!file.fd.isValid() || ::fstat(file.fd.get(), &file.info) != 0) {
        // Saved before the descriptor is dropped, since closing it may change errno.
        file.error = errno;
        file.fd = FileDescriptor();
        return file;
    }
    if (!S_ISREG(file.info.st_mode)) {
        file.fd = FileDescriptor();
        file.status = RegularFile::Status::NotRegular;
        return file;
    }
    file.status = RegularFile::Status::Open;
    return file;
}

} // namespace scribix::files
