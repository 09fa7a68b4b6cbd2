// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "word_count.h"

#include "platform/message_box.h"
#include "platform/text_area.h"

#include <QString>

namespace scribix::format {

namespace {

// A non-empty piece is one that some character starts: a non-separator at the start of
// the text or right after its separator. Counting those starts counts the pieces of
// both splits without building one.
int piecesStarted(char16_t before, char16_t c)
{
    return ((before == u' ') & (c != u' ')) + ((before == u'\n') & (c != u'\n'));
}

// A fixed-length block with a 16-bit tally (a character starts at most one piece) is a
// loop the compiler turns into vector instructions: the count then runs about as fast
// as a plain scan of the text for one character.
constexpr qsizetype blockSize = 4096;

int piecesStartedInBlock(const char16_t *before, const char16_t *chars)
{
    quint16 started = 0;
    for (qsizetype j = 0; j < blockSize; ++j)
        started += piecesStarted(before[j], chars[j]);
    return started;
}

} // namespace

void WordCounter::add(QStringView piece)
{
    if (piece.isEmpty())
        return;
    const char16_t *chars = piece.utf16();
    const qsizetype size = piece.size();
    m_pieces += m_started ? piecesStarted(m_last, chars[0]) : (chars[0] != u' ') + (chars[0] != u'\n');
    qsizetype i = 1;
    for (; i + blockSize <= size; i += blockSize)
        m_pieces += piecesStartedInBlock(chars + i - 1, chars + i);
    for (; i < size; ++i)
        m_pieces += piecesStarted(chars[i - 1], chars[i]);
    m_last = chars[size - 1];
    m_started = true;
}

qsizetype wordCount(QStringView text)
{
    WordCounter counter;
    counter.add(text);
    return counter.count();
}

void showWordCount(const platform::TextArea &text, platform::MessageBox &messageBox)
{
    WordCounter counter;
    text.forEachChunk([&counter](const QString &chunk) { counter.add(chunk); });
    const qsizetype count = counter.count();
    messageBox.show(QStringLiteral("There are: ") + QString::number(count) + QStringLiteral(" Words"),
        platform::MessageBox::Buttons::Ok, platform::MessageBox::Icon::None, QStringLiteral("WordCount"));
}

} // namespace scribix::format
