#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace scribix::document {

struct ReadResult {
    enum class Status { Read, Failed, TooLarge };
    Status status = Status::Failed;
    QByteArray bytes;
    qint64 size = 0; // the file's size, when TooLarge
};

// Reads the whole of a regular file. A FIFO, device or directory fails at once
// instead of blocking; a file of more than limit bytes is TooLarge and is not read.
ReadResult readFile(const QString &path, qint64 limit);

// Replaces the file's content with bytes, creating it if missing, and returns the
// system's reason when that fails.
//
// The bytes go to a new file beside the target, flushed to disk and renamed over it, so
// a failure leaves an existing file as it was. The new file takes the old one's
// permission bits, and its owner and group where the process may set them. A symbolic
// link is followed: its target is replaced and the link stays. A target that the user
// may not write fails as opening it for writing would. Where no file can be made in
// the folder, or the target has other hard links that must see the change, the file
// is written in place instead; only then can a failed write leave it shortened.
std::optional<QString> writeFile(const QString &path, QByteArrayView bytes);

} // namespace scribix::document
