// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_file.h"

#include "files/regular_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace scribix::document {

using files::FileDescriptor;
using files::openFile;

namespace {

// read() that carries on when a signal interrupts it.
ssize_t readSome(int fd, char *buffer, qsizetype size)
{
    ssize_t got = 0;
    do
        got = ::read(fd, buffer, size_t(size));
    while (got < 0 && errno == EINTR);
    return got;
}

// Reads and writes go in slices of this size when someone watches their progress.
constexpr qsizetype progressSlice = qsizetype(4) << 20;

// 0, the errno of the failed write, or ECANCELED when progress asked to stop and
// stoppable allows it.
int writeAll(int fd, QByteArrayView bytes, FileProgress *progress, bool stoppable)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    const qsizetype slice = progress ? progressSlice : qsizetype(1) << 30;
    while (left > 0) {
        if (stoppable && progress && progress->stopRequested)
            return ECANCELED;
        const ssize_t written = ::write(fd, data, size_t(std::min(left, slice)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
        if (progress)
            progress->done += written;
    }
    return 0;
}

QString systemReason(int error)
{
    return qt_error_string(error);
}

QString notRegularReason()
{
    return QStringLiteral("Not a regular file");
}

QByteArray directoryOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The file a path finally names once every symbolic link is followed. The file may not
// exist yet (a link that points nowhere is followed too). Nothing on ELOOP.
std::optional<QByteArray> followLinks(QByteArray path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st = {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray link(st.st_size > 0 ? st.st_size + 1 : 4096, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (length < 0 || length >= link.size())
            return path; // changed under us: opening it will say what is wrong
        link.truncate(length);
        path = link.startsWith('/') ? link : directoryOf(path) + '/' + link;
    }
    return std::nullopt;
}

// Writes what source gives and flushes it to the disk: 0, or the errno of the step that
// failed (ECANCELED: stopped while stoppable).
int writeToDisk(int fd, const ByteSource &source, qint64 size, FileProgress *progress, bool stoppable)
{
    if (progress) {
        progress->done = 0;
        progress->total = size;
        progress->stoppable = stoppable;
    }
    int error = 0;
    source([&](QByteArrayView block) {
        error = writeAll(fd, block, progress, stoppable);
        return error == 0;
    });
    if (progress)
        progress->stoppable = false;
    if (error)
        return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

WriteResult failure(int error)
{
    return { WriteResult::Status::Failed, systemReason(error) };
}

WriteResult writeInPlace(FileDescriptor fd, const ByteSource &source, qint64 size, FileProgress *progress)
{
    // Every byte is at hand before the old content goes.
    QByteArray bytes;
    bytes.reserve(size);
    source([&bytes](QByteArrayView block) {
        bytes.append(block);
        return true;
    });
    if (::ftruncate(fd.get(), 0) != 0)
        return failure(errno);
    const ByteSource whole = [&bytes](const std::function<bool(QByteArrayView)> &write) { write(bytes); };
    if (const int error = writeToDisk(fd.get(), whole, bytes.size(), progress, false))
        return failure(error);
    // A write-back error may show up only when the file is closed.
    if (fd.close() != 0)
        return failure(errno);
    return {};
}

struct AtomicOutcome {
    bool writeInPlace = false; // the folder does not allow a replacement
    WriteResult result;
};

// A hidden name beside target that may be free, short enough for any file system's
// name limit.
QByteArray hiddenNameBeside(const QByteArray &target)
{
    return directoryOf(target) + "/." + nameOf(target).left(200) + '.'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// The file that is to replace the target, made in the target's folder. Where the file
// system allows, it has no name until its content is complete, so a process killed
// while it is written leaves nothing behind; elsewhere it has a hidden name beside the
// target from the start. A named file that is not put in place is removed.
class NewFile
{
public:
    // Invalid, with errno set, when no file can be made.
    NewFile(QByteArray target, mode_t mode)
        : m_target(std::move(target))
    {
        // An unnamed file is linked through /proc/self/fd, which any user may do, where
        // linkat(AT_EMPTY_PATH) needs a privilege.
        if (::access("/proc/self/fd", X_OK) == 0) {
            m_fd = openFile(directoryOf(m_target), O_TMPFILE | O_WRONLY, mode);
            // Only these say that the file system or the kernel has no unnamed files.
            if (m_fd.isValid() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
                return;
        }
        // A new file gets the umask and the folder's default ACL, as any created file does.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QByteArray name = hiddenNameBeside(m_target);
            m_fd = openFile(name, O_WRONLY | O_CREAT | O_EXCL, mode);
            if (m_fd.isValid()) {
                m_name = std::move(name);
                return;
            }
            if (errno != EEXIST)
                return;
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;
    ~NewFile()
    {
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }

    bool isValid() const { return m_fd.isValid(); }
    int fd() const { return m_fd.get(); }

    // Gives the complete file a name beside the target, closes it and renames it over
    // the target: 0 or the errno of the step that failed.
    int replaceTarget()
    {
        if (m_name.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd.get());
            for (int attempt = 0; attempt < 100 && m_name.isEmpty(); ++attempt) {
                const QByteArray name = hiddenNameBeside(m_target);
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                    m_name = name;
                else if (errno != EEXIST)
                    return errno;
            }
            if (m_name.isEmpty())
                return EEXIST;
        }
        // A write-back error may show up only when the file is closed.
        if (m_fd.close() != 0 || ::rename(m_name.constData(), m_target.constData()) != 0)
            return errno;
        m_name.clear();
        return 0;
    }

private:
    QByteArray m_target;
    FileDescriptor m_fd;
    QByteArray m_name; // empty while unnamed, and once renamed
};

// Writes a new file beside target and renames it over target. old: the target's
// status when it exists.
AtomicOutcome replaceAtomically(
    const QByteArray &target, const ByteSource &source, qint64 size, const struct stat *old, FileProgress *progress)
{
    NewFile file(target, old ? 0600 : 0666);
    if (!file.isValid()) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return { true, {} };
        return { false, failure(error) };
    }

    if (old) {
        // Owner and group first: changing them clears set-ID bits, which fchmod then sets.
        // A user who may not give the file away can still keep a group they belong to.
        if (::fchown(file.fd(), old->st_uid, old->st_gid) != 0)
            std::ignore = ::fchown(file.fd(), uid_t(-1), old->st_gid);
        struct stat made = {};
        if (::fstat(file.fd(), &made) != 0)
            return { false, failure(errno) };
        // A replacement would give the file away from its owner or group.
        if (made.st_uid != old->st_uid || made.st_gid != old->st_gid)
            return { true, {} };
        if (::fchmod(file.fd(), old->st_mode & 07777) != 0)
            return { false, failure(errno) };
    }
    if (const int error = writeToDisk(file.fd(), source, size, progress, true)) {
        if (error == ECANCELED)
            return { false, { WriteResult::Status::Stopped, {} } };
        return { false, failure(error) };
    }
    if (const int error = file.replaceTarget()) {
        // In a sticky folder only the owner may replace a file that others may write to.
        if (old && (error == EPERM || error == EACCES))
            return { true, {} };
        return { false, failure(error) };
    }
    // The rename itself reaches the disk with the folder.
    if (const FileDescriptor dir = openFile(directoryOf(target), O_RDONLY | O_DIRECTORY); dir.isValid())
        ::fsync(dir.get());
    return {};
}

ReadResult readFailure(int error)
{
    return { ReadResult::Status::Failed, {}, 0, systemReason(error) };
}

// Waits until fd has bytes to read or has ended; false when progress asked to stop
// first. A pipe's writer may take its time, or never close it.
bool waitForBytes(int fd, FileProgress *progress)
{
    if (!progress)
        return true;
    pollfd wanted = { fd, POLLIN, 0 };
    while (!progress->stopRequested) {
        const int ready = ::poll(&wanted, 1, 50);
        if (ready > 0 || (ready < 0 && errno != EINTR))
            return true; // what read() then gets: bytes, the end or the error
    }
    return false;
}

// Reads the open fd, whose status is st, to its end, handing the bytes to sink in blocks
// of blockSize, or of the file's size when whole.
ReadResult readToEnd(
    int fd, const struct stat &st, qint64 limit, FileProgress *progress, const ByteSink &sink, bool whole)
{
    // Only a regular file's size says what is coming.
    const qint64 size = S_ISREG(st.st_mode) ? st.st_size : 0;
    if (size > limit)
        return { ReadResult::Status::TooLarge, {}, size, {} };

    if (progress) {
        progress->total = size;
        progress->stoppable = true;
    }
    // Without progress to tell, a whole file is read at once, as one block.
    const qsizetype blockSize = whole ? std::max<qsizetype>(size, 65536) : readBlockSize;
    const qsizetype slice = progress ? progressSlice : blockSize;
    qint64 total = 0;
    QByteArray block;
    qsizetype filled = 0;
    for (;;) {
        if (progress && progress->stopRequested)
            return { ReadResult::Status::Stopped, {}, 0, {} };
        // Beyond its size the file may hold more: it grew meanwhile, it is generated as
        // it is read (/proc), or it is a pipe.
        if (total >= size && !waitForBytes(fd, progress))
            return { ReadResult::Status::Stopped, {}, 0, {} };
        if (block.isEmpty())
            block = QByteArray(blockSize, Qt::Uninitialized);
        const ssize_t got = readSome(fd, block.data() + filled, std::min(slice, block.size() - filled));
        if (got < 0)
            return readFailure(errno);
        if (got == 0)
            break; // the end, or it shrank meanwhile
        filled += got;
        total += got;
        if (progress)
            progress->done = total;
        if (total > limit)
            return { ReadResult::Status::TooLarge, {}, total, {} };
        if (filled == block.size()) {
            sink(std::exchange(block, QByteArray()));
            filled = 0;
        }
    }
    if (filled > 0) {
        block.truncate(filled);
        sink(std::move(block));
    }
    return { ReadResult::Status::Read, {}, 0, {} };
}

// The whole content, as readFile and readStream give it, from read with a sink.
ReadResult readWhole(const std::function<ReadResult(const ByteSink &)> &read)
{
    QByteArray bytes;
    ReadResult result = read([&bytes](QByteArray block) {
        if (bytes.isEmpty())
            bytes = std::move(block);
        else
            bytes.append(block);
    });
    if (result.status == ReadResult::Status::Read)
        result.bytes = std::move(bytes);
    return result;
}

ReadResult readFile(const QString &path, qint64 limit, FileProgress *progress, const ByteSink &sink, bool whole)
{
    const files::RegularFile file = files::openRegularFile(QFile::encodeName(path));
    switch (file.status) {
    case files::RegularFile::Status::Open:
        break;
    case files::RegularFile::Status::OpenFailed:
        return readFailure(file.error);
    case files::RegularFile::Status::NotRegular:
        return S_ISDIR(file.info.st_mode) ? readFailure(EISDIR)
                                          : ReadResult { ReadResult::Status::Failed, {}, 0, notRegularReason() };
    }
    return readToEnd(file.fd.get(), file.info, limit, progress, sink, whole);
}

ReadResult readStream(int fd, qint64 limit, FileProgress *progress, const ByteSink &sink, bool whole)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return readFailure(errno);
    if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return readToEnd(fd, st, limit, progress, sink, whole);
    if (S_ISDIR(st.st_mode))
        return readFailure(EISDIR);
    return { ReadResult::Status::Failed, {}, 0,
        ::isatty(fd) ? QStringLiteral("Is a terminal, not a file or a pipe") : QStringLiteral("Not a file or a pipe") };
}

} // namespace

ReadResult readFile(const QString &path, qint64 limit, FileProgress *progress, const ByteSink &sink)
{
    return readFile(path, limit, progress, sink, false);
}

ReadResult readStream(int fd, qint64 limit, FileProgress *progress, const ByteSink &sink)
{
    return readStream(fd, limit, progress, sink, false);
}

ReadResult readFile(const QString &path, qint64 limit, FileProgress *progress)
{
    return readWhole([&](const ByteSink &sink) { return readFile(path, limit, progress, sink, true); });
}

ReadResult readStream(int fd, qint64 limit, FileProgress *progress)
{
    return readWhole([&](const ByteSink &sink) { return readStream(fd, limit, progress, sink, true); });
}

WriteResult writeFile(const QString &path, const ByteSource &source, qint64 size, FileProgress *progress)
{
    const std::optional<QByteArray> target = followLinks(QFile::encodeName(path));
    if (!target)
        return failure(ELOOP);

    struct stat st = {};
    if (::stat(target->constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? failure(EISDIR) : WriteResult { WriteResult::Status::Failed, notRegularReason() };
    // Opening for writing first fails exactly where the user may not write the file.
    FileDescriptor existing = openFile(*target, O_WRONLY | O_NONBLOCK);
    if (existing.isValid()) {
        if (::fstat(existing.get(), &st) != 0)
            return failure(errno);
        if (!S_ISREG(st.st_mode))
            return { WriteResult::Status::Failed, notRegularReason() };
        // Other hard links would keep the old content after a rename.
        if (st.st_nlink == 1) {
            const AtomicOutcome outcome = replaceAtomically(*target, source, size, &st, progress);
            if (!outcome.writeInPlace)
                return outcome.result;
        }
        return writeInPlace(std::move(existing), source, size, progress);
    }
    if (errno != ENOENT)
        return failure(errno);

    const AtomicOutcome outcome = replaceAtomically(*target, source, size, nullptr, progress);
    if (!outcome.writeInPlace)
        return outcome.result;
    FileDescriptor created = openFile(*target, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
    if (!created.isValid())
        return failure(errno);
    return writeInPlace(std::move(created), source, size, progress);
}

WriteResult writeFile(const QString &path, QByteArrayView bytes, FileProgress *progress)
{
    return writeFile(
        path, [bytes](const std::function<bool(QByteArrayView)> &write) { write(bytes); }, bytes.size(), progress);
}

} // namespace scribix::document
