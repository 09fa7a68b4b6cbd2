// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "word_count.h"

#include "platform/message_box.h"
#include "platform/text_area.h"

#include <QString>

#include <algorithm>
#include <array>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace scribix::format {

namespace {

// A non-empty piece is one that some character starts: a non-separator at the start of
// the text or right after its separator. Counting those starts counts the pieces of
// both splits without building one.
int piecesStarted(char16_t before, char16_t c)
{
    return ((before == u' ') & (c != u' ')) + ((before == u'\n') & (c != u'\n'));
}

// The first character of a text starts a piece of the split at anything else.
int piecesStartedFirst(char16_t c)
{
    return (c != u' ') + (c != u'\n');
}

// A text this long or longer is counted in runs on threads of their own, as many as
// there are cores to spare, up to countRuns.
constexpr qsizetype parallelLength = qsizetype(4) << 20;
constexpr int countRuns = 4;

// A fixed-length block with a 16-bit tally (a character starts at most one piece) is a
// loop the compiler turns into vector instructions: the count then runs about as fast
// as a plain scan of the text for one character. A text area's chunks are some
// thousands of characters: short blocks leave a short rest.
constexpr qsizetype blockSize = 1024;

int piecesStartedInBlock(const char16_t *before, const char16_t *chars)
{
    quint16 started = 0;
    for (qsizetype j = 0; j < blockSize; ++j)
        started += piecesStarted(before[j], chars[j]);
    return started;
}

// The same for the length < blockSize characters at chars, in a block whose other
// places follow a letter, which starts nothing.
int piecesStartedInRest(const char16_t *before, const char16_t *chars, qsizetype length)
{
    std::array<char16_t, blockSize> restBefore;
    std::array<char16_t, blockSize> rest;
    restBefore.fill(u'a');
    rest.fill(u'a');
    std::copy_n(before, length, restBefore.begin());
    std::copy_n(chars, length, rest.begin());
    return piecesStartedInBlock(restBefore.data(), rest.data());
}

} // namespace

void WordCounter::add(QStringView piece)
{
    if (piece.isEmpty())
        return;
    const char16_t *chars = piece.utf16();
    const qsizetype size = piece.size();
    if (m_started) {
        m_pieces += piecesStarted(m_last, chars[0]);
    } else {
        m_pieces += piecesStartedFirst(chars[0]);
        m_first = chars[0];
    }
    qsizetype i = 1;
    for (; i + blockSize <= size; i += blockSize)
        m_pieces += piecesStartedInBlock(chars + i - 1, chars + i);
    if (i < size)
        m_pieces += piecesStartedInRest(chars + i - 1, chars + i, size - i);
    m_last = chars[size - 1];
    m_started = true;
}

void WordCounter::append(const WordCounter &after)
{
    if (!after.m_started)
        return;
    if (!m_started) {
        *this = after;
        return;
    }
    m_pieces += after.m_pieces - piecesStartedFirst(after.m_first) + piecesStarted(m_last, after.m_first);
    m_last = after.m_last;
}

qsizetype wordCount(QStringView text)
{
    WordCounter counter;
    counter.add(text);
    return counter.count();
}

void showWordCount(const platform::TextArea &text, platform::MessageBox &messageBox)
{
    // Shared copies: the text area's own chunks, or the one it builds.
    QList<QString> chunks;
    qsizetype length = 0;
    text.forEachChunk([&](const QString &chunk) {
        chunks.append(chunk);
        length += chunk.size();
    });
    const int runs = length < parallelLength ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, countRuns);
    // Read through a const reference: the threads must never detach the list.
    const auto countRun = [&chunks = std::as_const(chunks), runs](int run) {
        WordCounter counter;
        const qsizetype from = chunks.size() * run / runs;
        const qsizetype to = chunks.size() * (run + 1) / runs;
        for (qsizetype i = from; i < to; ++i)
            counter.add(chunks[i]);
        return counter;
    };
    std::vector<std::future<WordCounter>> others;
    for (int run = 1; run < runs; ++run)
        others.push_back(std::async(std::launch::async, countRun, run));
    WordCounter counter = countRun(0);
    for (std::future<WordCounter> &other : others)
        counter.append(other.get());
    messageBox.show(QStringLiteral("There are: ") + QString::number(counter.count()) + QStringLiteral(" Words"),
        platform::MessageBox::Buttons::Ok, platform::MessageBox::Icon::None, QStringLiteral("WordCount"));
}

} // namespace scribix::format
