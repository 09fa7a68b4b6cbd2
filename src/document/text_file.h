// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <functional>

namespace scribix::document {

// Shared between a thread that reads or writes a file and the one that waits for it:
// how far it has come, and a request to stop where stopping is safe.
struct FileProgress {
    std::atomic<qint64> done { 0 };
    std::atomic<qint64> total { 0 };
    std::atomic<bool> stopRequested { false };
    // Whether a stop would be honoured now.
    std::atomic<bool> stoppable { false };
};

struct ReadResult {
    enum class Status { Read, Failed, TooLarge, Stopped };
    Status status = Status::Failed;
    QByteArray bytes;
    qint64 size = 0; // the file's size, when TooLarge
    QString reason; // the system's, when Failed
};

// Reads the whole of a regular file. A FIFO, device or directory fails at once
// instead of blocking; a file of more than limit bytes is TooLarge and is not read.
// Reading can be stopped at any time.
ReadResult readFile(const QString &path, qint64 limit, FileProgress *progress = nullptr);

// Reads what fd gives from where it stands to its end, as readFile does: a regular
// file, or a pipe or socket, which ends when its writer closes it. A terminal or any
// other device fails at once, since it may never end. Waiting for a slow writer can
// be stopped too.
ReadResult readStream(int fd, qint64 limit, FileProgress *progress = nullptr);

// Takes the bytes read, a block of readBlockSize bytes at a time (the last one may be
// shorter), in order. It may throw (std::bad_alloc): the reading stops with it.
using ByteSink = std::function<void(QByteArray block)>;
constexpr qsizetype readBlockSize = qsizetype(1) << 20;

// readFile and readStream that hand the bytes to sink as they come instead of keeping
// them: ReadResult::bytes stays empty. Only the block being read is held.
ReadResult readFile(const QString &path, qint64 limit, FileProgress *progress, const ByteSink &sink);
ReadResult readStream(int fd, qint64 limit, FileProgress *progress, const ByteSink &sink);

struct WriteResult {
    enum class Status { Written, Failed, Stopped };
    Status status = Status::Written;
    QString reason; // the system's, when Failed
};

// Replaces the file's content with bytes, creating it if missing, and returns the
// system's reason when that fails.
//
// The bytes go to a new file beside the target, flushed to disk and renamed over it, so
// a failed write leaves an existing file as it was. Where the file system allows, the
// new file has no name until its content is complete, so a process killed meanwhile
// leaves nothing behind. The new file takes the old one's permission bits, owner and
// group. A symbolic link is followed: its target is replaced and the link stays. A
// target that the user may not write fails as opening it for writing would. Where no
// file can be made in the folder, the new file cannot have the old one's owner and
// group, the folder forbids the replacement (sticky), or the target has other hard
// links that must see the change, the file is written in place instead; only then can
// a failed write leave it shortened.
//
// A stop is honoured only while the new file beside the target is written: the target
// has not been touched then, and the new file is dropped. Writing in place never stops.
WriteResult writeFile(const QString &path, QByteArrayView bytes, FileProgress *progress = nullptr);

// The bytes of a file, given a block at a time: calls write with each block in order,
// and stops early when write returns false. Called again, it gives the same bytes.
using ByteSource = std::function<void(const std::function<bool(QByteArrayView block)> &write)>;

// writeFile with the bytes that source gives, about size of them (for progress). They
// are written as they come, except where the file is written in place: there they are
// all taken first, so that a source that fails (std::bad_alloc) leaves the file as it
// was.
WriteResult writeFile(const QString &path, const ByteSource &source, qint64 size, FileProgress *progress = nullptr);

} // namespace scribix::document
