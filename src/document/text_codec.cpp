// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <vector>

namespace scribix::document {

namespace {

constexpr char16_t standInBase = 0xDC00;
constexpr char replacement = '?';

bool isStandIn(char16_t unit)
{
    return unit >= standInBase && unit <= standInBase + 0xFF;
}

// Length of the well-formed UTF-8 sequence at p (Unicode table 3-7), or 0 when the byte
// at p starts none: a stray continuation byte, an overlong form, a surrogate, a value
// beyond U+10FFFF, or a sequence cut short.
qsizetype wellFormedLength(const uchar *p, const uchar *end)
{
    const uchar b0 = p[0];
    if (b0 < 0x80)
        return 1;
    const auto continuation
        = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) { return p + i < end && p[i] >= low && p[i] <= high; };
    if (b0 < 0xC2)
        return 0;
    if (b0 < 0xE0)
        return continuation(1) ? 2 : 0;
    if (b0 < 0xF0) {
        const uchar low = b0 == 0xE0 ? 0xA0 : 0x80;
        const uchar high = b0 == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (b0 < 0xF5) {
        const uchar low = b0 == 0xF0 ? 0x90 : 0x80;
        const uchar high = b0 == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// Qt's decoder, keeping a leading byte-order mark as the character it is.
QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
}

QString decodeUtf8(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return utf8Decoder().decode(bytes);

    // Well-formed runs go through Qt's decoder; each byte between them becomes its
    // stand-in. UTF-8 never gives more UTF-16 units than it has bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        const uchar *run = p;
        while (p < end) {
            const qsizetype length = wellFormedLength(p, end);
            if (length == 0)
                break;
            p += length;
        }
        if (p > run)
            out = utf8Decoder().appendToBuffer(out, QByteArrayView(run, p - run));
        if (p < end)
            *out++ = QChar(char16_t(standInBase + *p++));
    }
    text.truncate(out - text.constData());
    return text;
}

// The first surrogate in [p, end), or end. Whole blocks are tested with a loop that the
// compiler turns into vector instructions: most texts have no surrogate at all, and
// this scan would otherwise cost half as much as the encoding itself.
const char16_t *findSurrogate(const char16_t *p, const char16_t *end)
{
    constexpr int block = 64;
    for (; end - p >= block; p += block) {
        unsigned found = 0;
        for (int i = 0; i < block; ++i)
            found |= unsigned((p[i] & 0xF800) == 0xD800);
        if (found)
            break;
    }
    while (p < end && !QChar::isSurrogate(*p))
        ++p;
    return p;
}

QByteArray encodeUtf8(QStringView text)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *p = findSurrogate(begin, end);
    if (p == end)
        return text.toUtf8();

    // Runs between stand-ins go through Qt's encoder, which also writes any other lone
    // surrogate as '?'.
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 2);
    const char16_t *run = begin;
    while (p < end) {
        if (QChar::isHighSurrogate(*p) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            p += 2;
        } else if (isStandIn(*p)) {
            bytes += QStringView(run, p).toUtf8();
            bytes += char(*p - standInBase);
            run = ++p;
        } else {
            ++p;
        }
    }
    bytes += QStringView(run, end).toUtf8();
    return bytes;
}

bool namesUtf8(QByteArray codeset)
{
    codeset = codeset.toUpper().replace('-', "").replace('_', "");
    return codeset.isEmpty() || codeset == "UTF8" || codeset == "ANSIX3.41968" || codeset == "ASCII"
        || codeset == "USASCII";
}

} // namespace

// Any other encoding, through iconv. A sequence counts as a character only when it
// encodes back to the very same bytes, so that a file always round-trips even in an
// encoding where two byte sequences map to one character.
class TextCodec::Legacy
{
public:
    Legacy(iconv_t toUcs4, iconv_t fromUcs4)
        : m_toUcs4(toUcs4)
        , m_fromUcs4(fromUcs4)
    {
        m_bmpByte.assign(0x10000, -1);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            char32_t c = 0;
            const Decoded decoded = decodeOne(&byte, 1, &c);
            m_lead[b] = decoded.status == Decoded::Incomplete;
            if (decoded.status == Decoded::Char && c < 0x10000) {
                m_unit[b] = char16_t(c);
                m_bmpByte[c] = qint16(b);
            } else {
                // A character beyond the BMP from one byte goes the long way, as a lead.
                m_lead[b] = m_lead[b] || decoded.status == Decoded::Char;
                m_unit[b] = char16_t(standInBase + b);
            }
        }
    }
    ~Legacy()
    {
        iconv_close(m_toUcs4);
        iconv_close(m_fromUcs4);
    }
    Legacy(const Legacy &) = delete;
    Legacy &operator=(const Legacy &) = delete;

    // No byte gives more than one UTF-16 unit, nor any longer sequence more units than bytes.
    QString decode(QByteArrayView bytes)
    {
        QString text(bytes.size(), Qt::Uninitialized);
        auto *out = reinterpret_cast<char16_t *>(text.data());
        const char *const data = bytes.data();
        const qsizetype size = bytes.size();
        for (qsizetype i = 0; i < size;) {
            const auto b = uchar(data[i]);
            char32_t c = 0;
            if (m_lead[b]) {
                if (const Decoded decoded = decodeOne(data + i, size - i, &c); decoded.status == Decoded::Char) {
                    if (QChar::requiresSurrogates(c)) {
                        *out++ = QChar::highSurrogate(c);
                        *out++ = QChar::lowSurrogate(c);
                    } else {
                        *out++ = char16_t(c);
                    }
                    i += decoded.length;
                    continue;
                }
            }
            *out++ = m_unit[b];
            ++i;
        }
        text.truncate(out - reinterpret_cast<const char16_t *>(text.constData()));
        return text;
    }

    QByteArray encode(QStringView text)
    {
        QByteArray bytes(text.size() + maxCharLength, Qt::Uninitialized);
        qsizetype length = 0;
        const auto room = [&](qsizetype needed) {
            if (bytes.size() - length < needed)
                bytes.resize(std::max(bytes.size() * 2, length + needed));
        };
        const auto put = [&](char byte) {
            room(1);
            bytes[length++] = byte;
        };
        const auto putEncoded = [&](char32_t c) {
            room(maxCharLength);
            const qsizetype written = encodeOne(c, bytes.data() + length);
            if (written > 0)
                length += written;
            else
                bytes[length++] = replacement;
        };
        const char16_t *p = text.utf16();
        const char16_t *const end = p + text.size();
        while (p < end) {
            const char16_t unit = *p++;
            if (QChar::isHighSurrogate(unit) && p < end && QChar::isLowSurrogate(*p))
                putEncoded(QChar::surrogateToUcs4(unit, *p++));
            else if (isStandIn(unit))
                put(char(unit - standInBase));
            else if (QChar::isSurrogate(unit))
                put(replacement);
            else if (m_bmpByte[unit] >= 0)
                put(char(m_bmpByte[unit]));
            else
                putEncoded(unit);
        }
        bytes.truncate(length);
        return bytes;
    }

private:
    struct Decoded {
        enum Status { Char, Incomplete, Invalid } status;
        qsizetype length = 0;
    };
    // No encoding that a locale may use has longer characters.
    static constexpr qsizetype maxCharLength = 16;

    Decoded decodeOne(const char *p, qsizetype available, char32_t *c)
    {
        iconv(m_toUcs4, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(p);
        size_t inLeft = size_t(std::min(available, maxCharLength));
        char32_t ucs4 = 0;
        char *out = reinterpret_cast<char *>(&ucs4);
        size_t outLeft = sizeof ucs4;
        // Room for one character only: iconv stops after it with E2BIG.
        if (iconv(m_toUcs4, &in, &inLeft, &out, &outLeft) == size_t(-1) && outLeft != 0)
            return { errno == EINVAL ? Decoded::Incomplete : Decoded::Invalid };
        if (outLeft != 0)
            return { Decoded::Invalid };
        const qsizetype length = in - p;
        *c = qFromLittleEndian(ucs4);
        char back[maxCharLength];
        if (encodeOne(*c, back) != length || memcmp(back, p, size_t(length)) != 0)
            return { Decoded::Invalid };
        return { Decoded::Char, length };
    }

    // Writes the bytes of c to out (room for maxCharLength) and returns their number,
    // or 0 when the encoding has no such character.
    qsizetype encodeOne(char32_t c, char *out)
    {
        iconv(m_fromUcs4, nullptr, nullptr, nullptr, nullptr);
        const char32_t ucs4 = qToLittleEndian(c);
        char *in = const_cast<char *>(reinterpret_cast<const char *>(&ucs4));
        size_t inLeft = sizeof ucs4;
        char *const start = out;
        size_t outLeft = maxCharLength;
        if (iconv(m_fromUcs4, &in, &inLeft, &out, &outLeft) == size_t(-1))
            return 0;
        // A stateful encoding returns to its initial shift state after each character.
        if (iconv(m_fromUcs4, nullptr, nullptr, &out, &outLeft) == size_t(-1))
            return 0;
        return out - start;
    }

    iconv_t m_toUcs4;
    iconv_t m_fromUcs4;
    // Per byte: whether it starts a longer character, and else its UTF-16 unit (its
    // stand-in when it is no character).
    std::array<bool, 256> m_lead {};
    std::array<char16_t, 256> m_unit {};
    // Per BMP character: the one byte that encodes it, or -1.
    std::vector<qint16> m_bmpByte;
};

TextCodec TextCodec::forLocale()
{
    return TextCodec(QByteArray(nl_langinfo(CODESET)));
}

TextCodec::TextCodec(const QByteArray &codeset)
{
    if (namesUtf8(codeset))
        return;
    iconv_t toUcs4 = iconv_open("UTF-32LE", codeset.constData());
    iconv_t fromUcs4 = iconv_open(codeset.constData(), "UTF-32LE");
    if (toUcs4 == iconv_t(-1) || fromUcs4 == iconv_t(-1)) {
        qWarning("The encoding %s is unknown to iconv: reading and writing UTF-8", codeset.constData());
        if (toUcs4 != iconv_t(-1))
            iconv_close(toUcs4);
        if (fromUcs4 != iconv_t(-1))
            iconv_close(fromUcs4);
        return;
    }
    m_legacy = std::make_unique<Legacy>(toUcs4, fromUcs4);
}

TextCodec::~TextCodec() = default;
TextCodec::TextCodec(TextCodec &&) noexcept = default;
TextCodec &TextCodec::operator=(TextCodec &&) noexcept = default;

QString TextCodec::decode(QByteArrayView bytes) const
{
    return m_legacy ? m_legacy->decode(bytes) : decodeUtf8(bytes);
}

QByteArray TextCodec::encode(QStringView text) const
{
    return m_legacy ? m_legacy->encode(text) : encodeUtf8(text);
}

} // namespace scribix::document
