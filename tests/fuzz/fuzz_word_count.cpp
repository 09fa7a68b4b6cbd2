// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the one-pass word count equals the count by the two splits of its
// definition, for any text, whole or given in pieces.
#include "format/word_count.h"

#include "word_count_by_splitting.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each byte is a run: its low three bits pick a character among those the count
    // treats differently (and a few it must treat as any other), its high five bits
    // repeat it up to 32 times, so that short inputs reach past the count's blocks.
    static constexpr char16_t alphabet[] = { u' ', u'\n', u'\r', u'a', u' ', u'\t', 0x00A0, 0x2028 };
    QString text;
    for (size_t i = 0; i < size; ++i)
        text += QString(1 + (data[i] >> 3), QChar(alphabet[data[i] & 7]));
    const qsizetype counted = scribix::format::wordCount(text);
    const qsizetype expected = countBySplitting(text);
    if (counted != expected)
        qFatal("%lld words counted, %lld by splitting, in %lld characters", static_cast<long long>(counted),
            static_cast<long long>(expected), static_cast<long long>(text.size()));
    // The pieces are as long as the input's bytes say, in turn (empty ones too), then one longer.
    scribix::format::WordCounter inPieces;
    for (qsizetype at = 0, i = 0; at < text.size(); ++i) {
        const qsizetype piece = std::min<qsizetype>(data[size_t(i) % size] + (i >= qsizetype(size)), text.size() - at);
        inPieces.add(QStringView(text).sliced(at, piece));
        at += piece;
    }
    if (inPieces.count() != expected)
        qFatal("%lld words counted in pieces, %lld by splitting, in %lld characters",
            static_cast<long long>(inPieces.count()), static_cast<long long>(expected),
            static_cast<long long>(text.size()));
    return 0;
}
