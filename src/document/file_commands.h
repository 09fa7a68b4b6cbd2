// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace scribix::platform {
class FileDialog;
class MessageBox;
class Progress;
class TextArea;
class TextLoader;
} // namespace scribix::platform

namespace scribix::document {

// The memory that a file being opened may take: what the system can give without
// swapping (MemAvailable), and no more than the process's address-space limit leaves.
qint64 availableMemory();
// The largest file that Open takes with memory bytes available: its text takes at most
// 2 bytes a byte (UTF-8 never gives more UTF-16 units than bytes, and the other
// encodings of a locale seldom do), its chunks a little more, and the blocks being
// read and decoded a few megabytes.
qint64 openLimit(qint64 memory);
// For tests: Open counts on this much memory instead of availableMemory(); nothing
// measures it again.
void setMemoryForOpen(std::optional<qint64> memory);

// New: empties the text, whatever it held and however it is locked.
void fileNew(platform::TextArea &text);

// Open: the user picks a file in dialog, and its whole content, decoded in the locale's
// encoding, replaces the text. Cancel, or a file that cannot be read, changes nothing
// and says nothing; a file too large for the memory available (openLimit) leaves the
// text and says so.
//
// The file is read on a worker thread and decoded a block at a time on others, straight
// into the text area's load, under progress: Cancel there leaves the text as it was,
// like a failed Open.
void fileOpen(platform::TextLoader &text, platform::FileDialog &dialog, platform::MessageBox &messages,
    platform::Progress &progress);

// Opens path as Open does once the user has picked it, with the same limits, messages
// and progress, and gives the system's reason when the file cannot be read, which
// Open itself does not tell. Nothing when it opened, or the user cancelled it.
std::optional<QString> fileOpenPath(
    platform::TextLoader &text, const QString &path, platform::MessageBox &messages, platform::Progress &progress);

// The same for what fd gives to its end, a pipe as well as a file (standard input);
// name stands for it in the messages.
std::optional<QString> fileOpenStream(platform::TextLoader &text, int fd, const QString &name,
    platform::MessageBox &messages, platform::Progress &progress);

enum class SaveOutcome { Saved, Cancelled, Failed };

// Save As: the user picks a name in dialog, and the whole text followed by CR LF is
// written there in the locale's encoding. Cancel writes nothing and says nothing; a
// failed write names the file and the system's reason in one message.
//
// The text is encoded and written on a worker thread under progress, whose Cancel is
// honoured only while the new file beside the old one is written: the old file is
// then untouched. A write in place cannot be cancelled.
SaveOutcome fileSaveAs(const platform::TextArea &text, platform::FileDialog &dialog, platform::MessageBox &messages,
    platform::Progress &progress);

} // namespace scribix::document
