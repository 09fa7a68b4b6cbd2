// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "block_decoder.h"

#include "text_codec.h"

#include "platform/text_loader.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace scribix::document {

namespace {

// The reading thread and these decode at once; more add little on a file in the page
// cache, whose copy from the kernel is the reading thread's share of the work.
int workerCount()
{
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 4);
}

// A block shorter than this waits for more bytes, so that a cut looks only at its own.
constexpr qsizetype shortBlock = 64;

} // namespace

BlockDecoder::BlockDecoder(const TextCodec &codec, platform::TextLoad &load)
    : m_codec(codec)
    , m_load(load)
    , m_parallel(codec.independentStart(QByteArrayView()) >= 0)
{
}

BlockDecoder::~BlockDecoder()
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.clear();
    }
    stopWorkers();
}

void BlockDecoder::add(QByteArray block)
{
    rethrow();
    if (!m_parallel) {
        m_held.append(block);
        addInOrder(m_held, false);
        return;
    }
    if (m_held.size() + block.size() < shortBlock) {
        m_held.append(block);
        return;
    }
    if (block.size() < shortBlock) {
        block.prepend(m_held);
        m_held.clear();
    }
    // What follows the last cut in the block waits for the next one.
    const qsizetype end = m_codec.independentStart(block);
    Job job { m_parts++, std::exchange(m_held, block.sliced(end)), std::move(block), end };
    // A text of one block is decoded here, without starting a thread.
    if (!m_first) {
        m_first = std::move(job);
        return;
    }
    if (m_workers.empty()) {
        m_jobs.push_back(*std::exchange(m_first, std::nullopt));
        for (int i = workerCount(); i > 0; --i)
            m_workers.emplace_back([this] { work(); });
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_jobs.size() < m_workers.size() || m_error; });
    if (m_error)
        return; // the next call says so
    m_jobs.push_back(std::move(job));
    m_changed.notify_all();
}

void BlockDecoder::finish()
{
    rethrow();
    if (m_parallel) {
        if (m_first) {
            Job first = *std::exchange(m_first, std::nullopt);
            decodeJob(first);
        }
        if (!m_held.isEmpty())
            m_load.setPart(m_parts++, { m_codec.decode(m_held) });
        stopWorkers();
        rethrow();
    } else {
        addInOrder(m_held, true);
    }
    m_held.clear();
    m_load.complete(m_parts);
}

// Decodes the start of bytes as far as the encoding knows its characters, all of it when
// last, and keeps the rest; a piece each pieceBytes bytes or so.
void BlockDecoder::addInOrder(const QByteArray &bytes, bool last)
{
    const qsizetype window = pieceBytes + TextCodec::decodeLookahead;
    QList<QString> pieces;
    qsizetype at = 0;
    while (bytes.size() - at > window) {
        qsizetype consumed = 0;
        pieces.append(m_codec.decodeStart(QByteArrayView(bytes).sliced(at, window), false, &consumed));
        at += consumed;
    }
    if (last) {
        qsizetype consumed = 0;
        pieces.append(m_codec.decodeStart(QByteArrayView(bytes).sliced(at), true, &consumed));
        at += consumed;
    }
    if (!pieces.isEmpty())
        m_load.setPart(m_parts++, std::move(pieces));
    if (at > 0)
        m_held = bytes.sliced(at);
}

void BlockDecoder::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_jobs.empty() || m_closing; });
            if (m_jobs.empty() || m_error)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_changed.notify_all();
        }
        try {
            decodeJob(job);
        } catch (...) {
            const std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_changed.notify_all();
            return;
        }
    }
}

void BlockDecoder::decodeJob(Job &job)
{
    QByteArray joined;
    QByteArrayView bytes = QByteArrayView(job.block).first(job.end);
    if (!job.head.isEmpty()) {
        joined.reserve(job.head.size() + bytes.size());
        joined.append(job.head).append(bytes);
        bytes = joined;
    }
    QList<QString> pieces;
    pieces.reserve(bytes.size() / pieceBytes + 1);
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype length = std::min(pieceBytes, bytes.size() - at);
        if (at + length < bytes.size())
            length = std::max<qsizetype>(m_codec.independentStart(bytes.sliced(at, length)), 1);
        pieces.append(m_codec.decode(bytes.sliced(at, length)));
        at += length;
    }
    // The bytes go before the text is handed over.
    const qsizetype part = job.part;
    job = {};
    joined = {};
    m_load.setPart(part, std::move(pieces));
}

void BlockDecoder::stopWorkers()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        m_changed.notify_all();
    }
    for (std::thread &worker : m_workers)
        worker.join();
    m_workers.clear();
}

void BlockDecoder::rethrow()
{
    const std::lock_guard lock(m_mutex);
    if (m_error)
        std::rethrow_exception(m_error);
}

} // namespace scribix::document
