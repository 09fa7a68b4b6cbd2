// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace scribix::platform {
class TextLoad;
} // namespace scribix::platform

namespace scribix::document {

class TextCodec;

// Decodes a text's bytes, given a block at a time in order, into the parts of a text
// load, each part a list of pieces decoded from at most pieceBytes bytes. Where the
// encoding lets a text be cut (TextCodec::independentStart), worker threads decode
// several blocks at once; otherwise the blocks are decoded in order as they come. A
// block is dropped once decoded, and a block is only taken while the workers have room
// for it, so that a few blocks at most are held at a time, however long the text.
class BlockDecoder
{
public:
    // The text view keeps its text in chunks of 8 Ki units, and these bytes decode to
    // at most that many: the pieces become its chunks as they are.
    static constexpr qsizetype pieceBytes = 8192;

    BlockDecoder(const TextCodec &codec, platform::TextLoad &load);
    // Stops the workers: a load not finished stays unfinished.
    ~BlockDecoder();
    BlockDecoder(const BlockDecoder &) = delete;
    BlockDecoder &operator=(const BlockDecoder &) = delete;

    // The next block of the text; waits while the workers are behind. Throws what a
    // worker threw (std::bad_alloc).
    void add(QByteArray block);
    // After the last block: decodes what is left, waits for the workers and completes
    // the load. Throws what a worker or the load threw.
    void finish();

private:
    struct Job {
        qsizetype part = 0;
        QByteArray head; // the bytes held back from the block before
        QByteArray block;
        qsizetype end = 0; // of block
    };

    void addInOrder(const QByteArray &block, bool last);
    void work();
    void decodeJob(Job &job);
    void stopWorkers();
    void rethrow();

    const TextCodec &m_codec;
    platform::TextLoad &m_load;
    const bool m_parallel;
    // The bytes of the blocks so far that are not decoded yet.
    QByteArray m_held;
    qsizetype m_parts = 0;
    // The first block's job, until there is a second one.
    std::optional<Job> m_first;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_closing = false;
    std::exception_ptr m_error;
    std::vector<std::thread> m_workers;
};

} // namespace scribix::document
