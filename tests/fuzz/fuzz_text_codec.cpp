// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: any bytes decoded and encoded again are the same bytes, in UTF-8,
// in single-byte encodings, in multi-byte ones and in ones that join characters; no
// decoded text is longer than its bytes; valid UTF-8 decodes as Qt decodes it, with no
// stand-in for a byte.
#include "document/text_codec.h"

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <iterator>

using scribix::document::TextCodec;

namespace {

[[noreturn]] void fail(const char *what, const char *codeset, QByteArrayView bytes)
{
    qFatal("%s: %s: %s", codeset, what, bytes.toByteArray().toHex(' ').constData());
}

// A stand-in is a lone low surrogate; the same unit after a high one is half a pair.
bool holdsStandIn(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !text[i - 1].isHighSurrogate()))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // ISO-8859-1 gives every byte a character; CP1252 leaves five bytes without one;
    // EUC-JP has characters of one to three bytes; CP1258 joins a letter and a mark into
    // one character; BIG5-HKSCS gives two characters for some codes.
    static const char *const codesets[] = { "UTF-8", "ISO-8859-1", "CP1252", "EUC-JP", "CP1258", "BIG5-HKSCS" };
    static const TextCodec codecs[] = { TextCodec(codesets[0]), TextCodec(codesets[1]), TextCodec(codesets[2]),
        TextCodec(codesets[3]), TextCodec(codesets[4]), TextCodec(codesets[5]) };
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int i = 0; i < int(std::size(codecs)); ++i) {
        const QString text = codecs[i].decode(bytes);
        if (text.size() > bytes.size())
            fail("more characters than bytes", codesets[i], bytes);
        if (codecs[i].encode(text) != bytes)
            fail("the bytes do not come back", codesets[i], bytes);
        if (i == 1 && (text.size() != bytes.size() || holdsStandIn(text)))
            fail("not one character per byte", codesets[i], bytes);
    }
    if (bytes.isValidUtf8()) {
        // QString::fromUtf8 drops a leading byte-order mark, which the text keeps: a
        // letter in front keeps it from being leading.
        const QString expected = QString::fromUtf8("a" + bytes.toByteArray()).sliced(1);
        const QString text = codecs[0].decode(bytes);
        if (holdsStandIn(text) || text != expected)
            fail("valid UTF-8 decoded otherwise than by Qt", codesets[0], bytes);
    }
    return 0;
}
