// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_commands.h"

#include "block_decoder.h"
#include "text_codec.h"
#include "text_file.h"

#include "platform/busy_cursor.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/progress.h"
#include "platform/text_area.h"
#include "platform/text_loader.h"

#include <QFileInfo>
#include <QLocale>

#include <atomic>
#include <cerrno>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace scribix::document {

namespace {

using platform::MessageBox;

// Open also lists names whose extension only begins with "txt".
const QString openFilter = QStringLiteral("Text Files|*.txt*|All Files|*.*");
const QString saveFilter = QStringLiteral("Text Files|*.txt|All Files|*.*");

// Reading and decoding are nearly all of an Open: the text area gathers the parts as
// they come, and then takes its new text in at once.
constexpr double readShare = 0.9;

// What a file being opened takes beyond its text: the blocks in the decoders' hands and
// what the text area needs to take the text in.
constexpr qint64 openOverhead = qint64(32) << 20;

std::optional<qint64> memoryForOpen;

// The value of a "Name:  N kB" line of a /proc file, in bytes; -1 when it has none.
qint64 kilobytesField(const QByteArray &bytes, const QByteArray &name)
{
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith(name + ':')) {
            bool ok = false;
            const qint64 kilobytes = line.mid(name.size() + 1).trimmed().split(' ').constFirst().toLongLong(&ok);
            return ok ? kilobytes * 1024 : -1;
        }
    }
    return -1;
}

double share(qint64 done, qint64 total)
{
    return total > 0 ? double(std::min(done, total)) / double(total) : 0;
}

// Reads the file on a worker thread and decodes it on others, a block at a time,
// straight into the text area's load, which then puts the text in. Dropped unfinished,
// it stops the reading and undoes the load.
class OpenTask final : public platform::ProgressTask
{
public:
    enum class Outcome { Opened, Failed, TooLarge, NoMemory };

    using Reader = std::function<ReadResult(FileProgress &, const ByteSink &)>;

    OpenTask(Reader reader, platform::TextLoader &text)
        : m_load(text.load())
        , m_reading(std::async(std::launch::async, [this, reader = std::move(reader)] { read(reader); }))
    {
    }

    ~OpenTask() override { m_file.stopRequested = true; }

    bool step() override
    {
        try {
            if (!m_read) {
                if (m_reading.wait_for(platform::workerWaitSlice) != std::future_status::ready)
                    return false;
                m_read = true;
                if (m_outcome != Outcome::Opened)
                    return true;
            }
            return m_load->step();
        } catch (const std::bad_alloc &) {
            m_load.reset();
            m_outcome = Outcome::NoMemory;
            return true;
        }
    }

    double progress() const override
    {
        if (m_read && m_load)
            return readShare + (1 - readShare) * m_load->progress();
        return readShare * share(m_file.done, m_file.total);
    }

    bool cancellable() const override { return true; }

    Outcome outcome() const { return m_outcome; }
    qint64 size() const { return m_size; }
    // Why it Failed.
    const QString &reason() const { return m_reason; }

private:
    // On the worker thread.
    void read(const Reader &reader)
    {
        try {
            const TextCodec codec = TextCodec::forLocale();
            BlockDecoder decoder(codec, *m_load);
            const ReadResult file = reader(m_file, [&decoder](QByteArray block) { decoder.add(std::move(block)); });
            m_size = file.size;
            m_reason = file.reason;
            if (file.status == ReadResult::Status::TooLarge)
                m_outcome = Outcome::TooLarge;
            if (file.status != ReadResult::Status::Read)
                return;
            decoder.finish();
            m_outcome = Outcome::Opened;
        } catch (const std::bad_alloc &) {
            m_outcome = Outcome::NoMemory;
        }
    }

    std::unique_ptr<platform::TextLoad> m_load;
    FileProgress m_file;
    Outcome m_outcome = Outcome::Failed;
    qint64 m_size = 0;
    QString m_reason;
    bool m_read = false;
    // Last, so that it is destroyed first: its destructor waits for the worker.
    std::future<void> m_reading;
};

// Encodes the text's chunks and writes them on a worker thread, a block at a time.
class SaveTask final : public platform::ProgressTask
{
public:
    SaveTask(const QString &path, QList<QString> chunks, qsizetype length)
        : m_writing(std::async(
            std::launch::async, [this, path, chunks = std::move(chunks), length] { write(path, chunks, length); }))
    {
    }

    bool step() override { return m_writing.wait_for(platform::workerWaitSlice) == std::future_status::ready; }

    double progress() const override { return share(m_file.done, m_file.total); }

    bool cancellable() const override { return m_file.stoppable; }

    // Waits for the write to end, after asking it to stop where it safely can when
    // stop is set, and says how it ended: the stop may have come too late.
    WriteResult finish(bool stop)
    {
        if (stop)
            m_file.stopRequested = true;
        m_writing.wait();
        return m_result;
    }

private:
    // Runs of chunks of about this many characters are encoded at once, as many runs as
    // there are lanes, each on a thread of its own, while the worker writes the runs
    // before them.
    static constexpr qsizetype runLength = qsizetype(4) << 20;
    static constexpr int lanes = 4;

    // The chunks [from, to) of a run; a run never starts with a character that the
    // encoder would take together with the one before it.
    struct Run {
        qsizetype from = 0;
        qsizetype to = 0;
    };

    static std::vector<Run> runsOf(const QList<QString> &chunks)
    {
        std::vector<Run> runs;
        qsizetype length = 0;
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            if (runs.empty() || (length >= runLength && TextCodec::canCutBefore(chunks[i].front()))) {
                runs.push_back({ i, i });
                length = 0;
            }
            runs.back().to = i + 1;
            length += chunks[i].size();
        }
        return runs;
    }

    // On the worker thread.
    void write(const QString &path, QList<QString> chunks, qsizetype length)
    {
        try {
            chunks.removeIf([](const QString &chunk) { return chunk.isEmpty(); });
            const std::vector<Run> runs = runsOf(chunks);
            // A codec for each lane: a legacy encoding's converter serves one thread.
            std::vector<TextCodec> codecs;
            codecs.reserve(lanes);
            for (int lane = 0; lane < lanes; ++lane)
                codecs.push_back(TextCodec::forLocale());
            // And its buffer, kept from run to run: fresh pages for every run cost as much
            // as the encoding.
            std::vector<QByteArray> buffers(lanes);
            const ByteSource source = [&](const std::function<bool(QByteArrayView)> &write) {
                std::deque<std::future<void>> encoding;
                std::size_t next = 0;
                const auto encodeNext = [&] {
                    const Run run = runs[next];
                    const TextCodec &codec = codecs[next % lanes];
                    QByteArray &bytes = buffers[next % lanes];
                    encoding.push_back(std::async(std::launch::async, [&chunks, run, &codec, &bytes] {
                        TextCodec::PieceEncoder encoder(codec);
                        bytes.resize(0);
                        for (qsizetype i = run.from; i < run.to; ++i)
                            encoder.add(chunks.at(i), bytes);
                        encoder.finish(bytes);
                    }));
                    ++next;
                };
                while (next < runs.size() && encoding.size() < lanes)
                    encodeNext();
                for (std::size_t written = 0; !encoding.empty(); ++written) {
                    encoding.front().get();
                    encoding.pop_front();
                    if (!write(buffers[written % lanes]))
                        return;
                    // The next run takes the lane just written.
                    if (next < runs.size())
                        encodeNext();
                }
                write("\r\n");
            };
            // About a byte a character: UTF-8 of most text, and every one-byte encoding.
            m_result = writeFile(path, source, length + 2, &m_file);
        } catch (const std::bad_alloc &) {
            m_result = { WriteResult::Status::Failed, qt_error_string(ENOMEM) };
        }
    }

    FileProgress m_file;
    WriteResult m_result;
    // Last, so that it is destroyed first: its destructor waits for the worker.
    std::future<void> m_writing;
};

void tooLarge(MessageBox &messages, const QString &path, qint64 size, qint64 limit)
{
    const QLocale locale;
    messages.show(QStringLiteral("\"%1\" is too large to open (%2): Scribix opens files of up to %3. "
                                 "The text in the window is unchanged.")
                      .arg(path, locale.formattedDataSize(size), locale.formattedDataSize(limit)),
        MessageBox::Buttons::Ok, MessageBox::Icon::Exclamation);
}

// Reads with reader and puts the text in under progress: what Open does once it knows
// its file. The reason when the file could not be read, which Open does not show.
std::optional<QString> openWith(const std::function<ReadResult(qint64 limit, FileProgress &, const ByteSink &)> &read,
    const QString &name, platform::TextLoader &text, MessageBox &messages, platform::Progress &progress)
{
    const qint64 limit = openLimit(memoryForOpen ? *memoryForOpen : availableMemory());
    const OpenTask::Reader reader
        = [&read, limit](FileProgress &file, const ByteSink &sink) { return read(limit, file, sink); };
    OpenTask::Outcome outcome;
    qint64 size = 0;
    QString reason;
    {
        const platform::BusyCursor busy;
        OpenTask task(reader, text);
        // Cancelled, the task's end brings the previous text back.
        if (!progress.run(QStringLiteral("Opening \"%1\"...").arg(QFileInfo(name).fileName()), task))
            return std::nullopt;
        outcome = task.outcome();
        size = task.size();
        reason = task.reason();
    }
    switch (outcome) {
    case OpenTask::Outcome::Opened:
        break;
    case OpenTask::Outcome::Failed:
        return reason;
    case OpenTask::Outcome::TooLarge:
        tooLarge(messages, name, size, limit);
        break;
    case OpenTask::Outcome::NoMemory:
        messages.show(QStringLiteral("\"%1\" could not be opened: there is not enough free memory for it. "
                                     "The text in the window is unchanged.")
                          .arg(name),
            MessageBox::Buttons::Ok, MessageBox::Icon::Exclamation);
        break;
    }
    return std::nullopt;
}

} // namespace

qint64 availableMemory()
{
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const ReadResult meminfo = readFile(QStringLiteral("/proc/meminfo"), qint64(1) << 20);
    qint64 available = meminfo.status == ReadResult::Status::Read ? kilobytesField(meminfo.bytes, "MemAvailable") : -1;
    if (available < 0)
        available = qint64(::sysconf(_SC_AVPHYS_PAGES)) * page;
    struct rlimit limit = {};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const ReadResult status = readFile(QStringLiteral("/proc/self/status"), qint64(1) << 20);
        const qint64 used = status.status == ReadResult::Status::Read ? kilobytesField(status.bytes, "VmSize") : 0;
        available = std::min(available, qint64(limit.rlim_cur) - std::max<qint64>(used, 0));
    }
    return std::max<qint64>(available, 0);
}

qint64 openLimit(qint64 memory)
{
    // 2 bytes a byte, and 1/64 more for the chunks' nodes and headers.
    return std::max<qint64>(memory - openOverhead, 0) / 129 * 64;
}

void setMemoryForOpen(std::optional<qint64> memory)
{
    memoryForOpen = memory;
}

void fileNew(platform::TextArea &text)
{
    text.setText(QString());
}

void fileOpen(
    platform::TextLoader &text, platform::FileDialog &dialog, MessageBox &messages, platform::Progress &progress)
{
    dialog.cancelError = true;
    dialog.filter = openFilter;
    try {
        if (!dialog.showOpen())
            return;
    } catch (const platform::DialogCancelled &) {
        return;
    }
    // A file that cannot be read says nothing here.
    fileOpenPath(text, dialog.fileName, messages, progress);
}

std::optional<QString> fileOpenPath(
    platform::TextLoader &text, const QString &path, MessageBox &messages, platform::Progress &progress)
{
    return openWith(
        [path](qint64 limit, FileProgress &file, const ByteSink &sink) { return readFile(path, limit, &file, sink); },
        path, text, messages, progress);
}

std::optional<QString> fileOpenStream(
    platform::TextLoader &text, int fd, const QString &name, MessageBox &messages, platform::Progress &progress)
{
    return openWith(
        [fd](qint64 limit, FileProgress &file, const ByteSink &sink) { return readStream(fd, limit, &file, sink); },
        name, text, messages, progress);
}

SaveOutcome fileSaveAs(
    const platform::TextArea &text, platform::FileDialog &dialog, MessageBox &messages, platform::Progress &progress)
{
    dialog.cancelError = true;
    dialog.filter = saveFilter;
    try {
        if (!dialog.showSave())
            return SaveOutcome::Cancelled;
    } catch (const platform::DialogCancelled &) {
        return SaveOutcome::Cancelled;
    }
    const QString path = dialog.fileName;
    WriteResult result;
    {
        const platform::BusyCursor busy;
        // The chunks are shared, not copied: the text may change meanwhile, they do not.
        QList<QString> chunks;
        text.forEachChunk([&chunks](const QString &chunk) { chunks.append(chunk); });
        SaveTask task(path, std::move(chunks), text.length());
        const bool completed = progress.run(QStringLiteral("Saving \"%1\"...").arg(QFileInfo(path).fileName()), task);
        result = task.finish(!completed);
    }
    switch (result.status) {
    case WriteResult::Status::Written:
        return SaveOutcome::Saved;
    case WriteResult::Status::Stopped:
        return SaveOutcome::Cancelled;
    case WriteResult::Status::Failed:
        break;
    }
    messages.show(QStringLiteral("\"%1\" could not be saved: %2.").arg(path, result.reason), MessageBox::Buttons::Ok,
        MessageBox::Icon::Exclamation);
    return SaveOutcome::Failed;
}

} // namespace scribix::document
