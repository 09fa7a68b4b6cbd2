#include "text_file.h"

#include "files/regular_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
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
        if (stoppable && progress->stopRequested)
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

// Writes bytes, flushes them to the disk and closes fd: 0, or the errno of the step
// that failed (ECANCELED: stopped while stoppable).
int writeToDisk(FileDescriptor &fd, QByteArrayView bytes, FileProgress *progress, bool stoppable)
{
    if (progress) {
        progress->done = 0;
        progress->total = bytes.size();
        progress->stoppable = stoppable;
    }
    const int error = writeAll(fd.get(), bytes, progress, stoppable);
    if (progress)
        progress->stoppable = false;
    if (error)
        return error;
    if (::fsync(fd.get()) != 0 || fd.close() != 0)
        return errno;
    return 0;
}

WriteResult failure(int error)
{
    return {WriteResult::Status::Failed, systemReason(error)};
}

WriteResult writeInPlace(FileDescriptor fd, QByteArrayView bytes, FileProgress *progress)
{
    if (::ftruncate(fd.get(), 0) != 0)
        return failure(errno);
    if (const int error = writeToDisk(fd, bytes, progress, false))
        return failure(error);
    return {};
}

struct AtomicOutcome {
    bool writeInPlace = false; // the folder does not allow a replacement
    WriteResult result;
};

// Writes a new file beside target and renames it over target. old: the target's
// status when it exists.
AtomicOutcome replaceAtomically(const QByteArray &target, QByteArrayView bytes, const struct stat *old,
                                FileProgress *progress)
{
    const QByteArray folder = directoryOf(target);
    // A hidden name of the same folder, short enough for any file system's name limit.
    const QByteArray prefix = folder + "/." + nameOf(target).left(200) + '.';
    QByteArray temporary;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 100 && !fd.isValid(); ++attempt) {
        temporary = prefix + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // A new file gets the umask and the folder's default ACL, as any created file does.
        fd = openFile(temporary, O_WRONLY | O_CREAT | O_EXCL, old ? 0600 : 0666);
        if (!fd.isValid() && errno != EEXIST)
            break;
    }
    if (!fd.isValid()) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return { true, {} };
        return { false, failure(error) };
    }

    const auto fail = [&](int error) {
        ::unlink(temporary.constData());
        if (error == ECANCELED)
            return AtomicOutcome { false, { WriteResult::Status::Stopped, {} } };
        return AtomicOutcome { false, failure(error) };
    };
    if (old) {
        // Owner and group first: changing them clears set-ID bits, which fchmod then sets.
        // A user who may not give the file away can still keep a group they belong to.
        if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0)
            std::ignore = ::fchown(fd.get(), uid_t(-1), old->st_gid);
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0)
            return fail(errno);
    }
    if (const int error = writeToDisk(fd, bytes, progress, true))
        return fail(error);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        // In a sticky folder only the owner may replace a file that others may write to.
        if (old && (error == EPERM || error == EACCES))
            return { true, {} };
        return { false, failure(error) };
    }
    // The rename itself reaches the disk with the folder.
    if (const FileDescriptor dir = openFile(folder, O_RDONLY | O_DIRECTORY); dir.isValid())
        ::fsync(dir.get());
    return {};
}

} // namespace

ReadResult readFile(const QString &path, qint64 limit, FileProgress *progress)
{
    const files::RegularFile file = files::openRegularFile(QFile::encodeName(path));
    if (file.status != files::RegularFile::Status::Open)
        return {};
    const FileDescriptor &fd = file.fd;
    const struct stat &st = file.info;
    if (st.st_size > limit)
        return { ReadResult::Status::TooLarge, {}, st.st_size };

    QByteArray bytes(st.st_size, Qt::Uninitialized);
    qsizetype total = 0;
    const qsizetype slice = progress ? progressSlice : bytes.size();
    if (progress) {
        progress->total = st.st_size;
        progress->stoppable = true;
    }
    while (total < bytes.size()) {
        if (progress && progress->stopRequested)
            return { ReadResult::Status::Stopped, {}, 0 };
        const ssize_t got = readSome(fd.get(), bytes.data() + total, std::min(slice, bytes.size() - total));
        if (got < 0)
            return {};
        if (got == 0)
            break; // it shrank meanwhile
        total += got;
        if (progress)
            progress->done = total;
    }
    bytes.truncate(total);
    // The file may hold more than its size said: it grew meanwhile, or it is generated
    // as it is read (/proc).
    char chunk[65536];
    for (ssize_t got = 0; (got = readSome(fd.get(), chunk, sizeof chunk)) != 0;) {
        if (got < 0)
            return {};
        bytes.append(chunk, got);
        if (bytes.size() > limit)
            return { ReadResult::Status::TooLarge, {}, bytes.size() };
    }
    return { ReadResult::Status::Read, std::move(bytes) };
}

WriteResult writeFile(const QString &path, QByteArrayView bytes, FileProgress *progress)
{
    const std::optional<QByteArray> target = followLinks(QFile::encodeName(path));
    if (!target)
        return failure(ELOOP);

    struct stat st = {};
    if (::stat(target->constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? failure(EISDIR) : WriteResult{WriteResult::Status::Failed, notRegularReason()};
    // Opening for writing first fails exactly where the user may not write the file.
    FileDescriptor existing = openFile(*target, O_WRONLY | O_NONBLOCK);
    if (existing.isValid()) {
        if (::fstat(existing.get(), &st) != 0)
            return failure(errno);
        if (!S_ISREG(st.st_mode))
            return {WriteResult::Status::Failed, notRegularReason()};
        // Other hard links would keep the old content after a rename.
        if (st.st_nlink == 1) {
            const AtomicOutcome outcome = replaceAtomically(*target, bytes, &st, progress);
            if (!outcome.writeInPlace)
                return outcome.result;
        }
        return writeInPlace(std::move(existing), bytes, progress);
    }
    if (errno != ENOENT)
        return failure(errno);

    const AtomicOutcome outcome = replaceAtomically(*target, bytes, nullptr, progress);
    if (!outcome.writeInPlace)
        return outcome.result;
    FileDescriptor created = openFile(*target, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK, 0666);
    if (!created.isValid())
        return failure(errno);
    return writeInPlace(std::move(created), bytes, progress);
}

} // namespace scribix::document
