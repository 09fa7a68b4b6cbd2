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

// The cut, within the last three bytes, where no well-formed sequence of a text that goes
// on after bytes spans it: a cut before a byte that continues no sequence, or after the
// last byte that could start one reaching it (a lead of n bytes is at most n - 1 before).
// What decodeUtf8 makes of the bytes before such a cut looks no further than the cut.
qsizetype utf8IndependentStart(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    const auto nothingReaches = [p](qsizetype cut) {
        return (cut < 1 || p[cut - 1] < 0xC0) && (cut < 2 || p[cut - 2] < 0xE0) && (cut < 3 || p[cut - 3] < 0xF0);
    };
    if (nothingReaches(size))
        return size;
    // One of the last three bytes continues no sequence, or else nothing reaches the end.
    qsizetype cut = size - 1;
    while (cut > 0 && (p[cut] & 0xC0) == 0x80 && !nothingReaches(cut))
        --cut;
    return cut;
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

// Any other encoding, through iconv. Text counts as decoded only when it encodes back to
// the very same bytes, so that a file always round-trips even in an encoding where two
// byte sequences map to one character.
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
            std::array<char32_t, maxRunChars> c {};
            const Run run = decodeRun(&byte, 1, c.data(), Flush::HeldBack);
            char back[maxStepLength];
            const bool one = run.produced == 1 && c[0] < 0x10000 && encodeOne(&c[0], 1, back) == 1 && back[0] == byte;
            if (one) {
                m_unit[b] = char16_t(c[0]);
                m_bmpByte[c[0]] = qint16(b);
            } else {
                m_unit[b] = char16_t(standInBase + b);
            }
            // A byte that starts a longer character, gives one beyond the BMP or several,
            // or a letter that the converter holds back to join it with a mark that may
            // follow, is decoded in runs.
            const bool heldBack = one && decodeRun(&byte, 1, c.data(), Flush::No).produced == 0;
            m_lead[b] = run.incomplete || (run.produced > 0 && !one) || heldBack;
        }
        m_bytewise = std::none_of(m_lead.begin(), m_lead.end(), [](bool lead) { return lead; });
    }
    ~Legacy()
    {
        iconv_close(m_toUcs4);
        iconv_close(m_fromUcs4);
    }
    Legacy(const Legacy &) = delete;
    Legacy &operator=(const Legacy &) = delete;

    // Whether every byte decodes on its own, so that a text may be cut anywhere.
    bool bytewise() const { return m_bytewise; }

    // Decodes bytes up to the first character boundary at or after stop, which is the
    // end of bytes or at least maxLookahead before it, and sets *consumed to it. Each
    // character is decoded from what the bytes up to maxLookahead after it hold; with
    // the whole of that at hand the text decodes here as it does within a longer one.
    QString decode(QByteArrayView bytes, qsizetype stop, qsizetype *consumed)
    {
        // One unit per byte, unless a run gives more.
        QString text(stop, Qt::Uninitialized);
        auto *out = reinterpret_cast<char16_t *>(text.data());
        const char *const data = bytes.data();
        const qsizetype size = bytes.size();
        std::array<char16_t, 2 * maxRunChars> units;
        qsizetype i = 0;
        while (i < stop) {
            const auto b = uchar(data[i]);
            const Piece piece = m_lead[b] ? decodePiece(data + i, size - i, units.data()) : Piece {};
            if (piece.bytes == 0) {
                // A held-back letter's unit is the letter, any other lead's its stand-in.
                *out++ = m_unit[b];
                ++i;
                continue;
            }
            const qsizetype length = out - reinterpret_cast<const char16_t *>(text.constData());
            if (const qsizetype needed = length + piece.units + std::max<qsizetype>(stop - i - piece.bytes, 0);
                needed > text.size()) {
                text.resize(std::max(needed, 2 * text.size()));
                out = reinterpret_cast<char16_t *>(text.data()) + length;
            }
            out = std::copy_n(units.data(), piece.units, out);
            i += piece.bytes;
        }
        text.truncate(out - reinterpret_cast<const char16_t *>(text.constData()));
        *consumed = i;
        return text;
    }

    QByteArray encode(QStringView text)
    {
        QByteArray bytes(text.size() + maxStepLength, Qt::Uninitialized);
        char *out = bytes.data();
        const char16_t *p = text.utf16();
        const char16_t *const end = p + text.size();
        while (p < end) {
            if (bytes.constData() + bytes.size() - out < maxStepLength) {
                const qsizetype length = out - bytes.constData();
                bytes.resize(bytes.size() * 2);
                out = bytes.data() + length;
            }
            // Most characters have a byte of their own, and no mark that needs them follows.
            if (m_bmpByte[*p] >= 0 && (p + 1 == end || m_bmpByte[p[1]] >= 0)) {
                *out++ = char(m_bmpByte[*p++]);
                continue;
            }
            qsizetype written = 0;
            p += encodeStep(p, end, out, &written);
            out += written;
        }
        bytes.truncate(out - bytes.constData());
        return bytes;
    }

private:
    // No encoding that a locale may use has longer characters.
    static constexpr qsizetype maxCharLength = 16;
    // A character and the mark it carries.
    static constexpr qsizetype maxStepLength = 2 * maxCharLength;
    // Bytes decoded at once: long enough for any run of joined characters, short enough
    // that a run cut at its first character that does not encode back costs little to
    // decode again from there.
    static constexpr qsizetype runLength = 64;

public:
    // A character is decoded from at most this many bytes from its start on.
    static constexpr qsizetype maxLookahead = runLength + 1;

private:
    static constexpr qsizetype maxRunChars = 4 * runLength + 8;

    enum class Flush { No, HeldBack };
    struct Run {
        qsizetype consumed = 0;
        qsizetype produced = 0;
        bool incomplete = false; // the bytes end inside a character
        bool invalid = false; // stopped at bytes that are no character
    };
    struct Piece {
        qsizetype bytes = 0;
        qsizetype units = 0;
    };

    // Decodes from the initial state up to the first byte that is no character. Some
    // converters hold a letter back until the next character shows whether a mark joins
    // it: flushed, the letter comes out at the end.
    Run decodeRun(const char *p, qsizetype available, char32_t *out, Flush flush)
    {
        iconv(m_toUcs4, nullptr, nullptr, nullptr, nullptr);
        char *in = const_cast<char *>(p);
        size_t inLeft = size_t(available);
        char *o = reinterpret_cast<char *>(out);
        size_t outLeft = maxRunChars * sizeof(char32_t);
        Run run;
        if (iconv(m_toUcs4, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
            run.incomplete = errno == EINVAL;
            run.invalid = errno == EILSEQ;
        }
        if (flush == Flush::HeldBack)
            iconv(m_toUcs4, nullptr, nullptr, &o, &outLeft);
        run.consumed = in - p;
        run.produced = (o - reinterpret_cast<char *>(out)) / qsizetype(sizeof(char32_t));
        for (qsizetype k = 0; k < run.produced; ++k)
            out[k] = qFromLittleEndian(out[k]);
        return run;
    }

    // The text, in UTF-16 at units, of the characters that the bytes at p decode to as a
    // run, as far as they encode back to those very bytes; an empty piece when the first
    // byte starts no character.
    Piece decodePiece(const char *p, qsizetype available, char16_t *units)
    {
        const qsizetype chunk = std::min(available, runLength);
        std::array<char32_t, maxRunChars> chars;
        Run run = decodeRun(p, chunk, chars.data(), Flush::HeldBack);
        Piece piece = verified(p, run, chars.data(), units, chunk < available);
        if (piece.bytes > 0)
            return piece;
        // The first character decoded joins bytes that do not come back as they are (a
        // letter and a mark that the encoding also has as one character): the shortest
        // start that decodes to characters of its own.
        for (qsizetype length = 1; length <= std::min(available, maxCharLength); ++length) {
            run = decodeRun(p, length, chars.data(), Flush::HeldBack);
            if (run.invalid || (run.produced > 0 && run.consumed < length))
                break;
            if (run.produced == 0)
                continue;
            piece = verified(p, run, chars.data(), units, false);
            return piece.bytes == length ? piece : Piece {};
        }
        return {};
    }

    // The characters decoded from p, as far as they encode back to p's bytes step by
    // step as encode() writes them. When the run was cut short, its last character may
    // be one held back from what follows: it is decoded again with that.
    Piece verified(const char *p, const Run &run, const char32_t *chars, char16_t *units, bool cut)
    {
        qsizetype length = 0;
        for (qsizetype k = 0; k < run.produced; ++k) {
            if (QChar::requiresSurrogates(chars[k])) {
                units[length++] = QChar::highSurrogate(chars[k]);
                units[length++] = QChar::lowSurrogate(chars[k]);
            } else {
                units[length++] = char16_t(chars[k]);
            }
        }
        Piece piece;
        Piece beforeLast;
        const char16_t *u = units;
        const char16_t *const end = units + length;
        char back[maxStepLength];
        while (u < end) {
            qsizetype written = 0;
            const qsizetype taken = encodeStep(u, end, back, &written);
            if (piece.bytes + written > run.consumed || memcmp(back, p + piece.bytes, size_t(written)) != 0)
                break;
            beforeLast = piece;
            u += taken;
            piece = { piece.bytes + written, u - units };
        }
        return cut && beforeLast.bytes > 0 ? beforeLast : piece;
    }

    // Writes the bytes of the character at p to out (room for maxStepLength) and returns
    // the units it took: a stand-in is its byte, a character the encoding lacks '?', and a
    // mark that has no code of its own goes with the character before it where the
    // encoding has one for the two together.
    qsizetype encodeStep(const char16_t *p, const char16_t *end, char *out, qsizetype *written)
    {
        const char16_t unit = *p;
        *written = 1;
        if (isStandIn(unit)) {
            *out = char(unit - standInBase);
            return 1;
        }
        if (QChar::isHighSurrogate(unit) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            const char32_t c = QChar::surrogateToUcs4(unit, p[1]);
            *written = encodeOne(&c, 1, out);
            if (*written == 0) {
                *out = replacement;
                *written = 1;
            }
            return 2;
        }
        if (QChar::isSurrogate(unit)) {
            *out = replacement;
            return 1;
        }
        if (p + 1 < end && m_bmpByte[p[1]] < 0 && QChar::isMark(p[1]) && !QChar::isSurrogate(p[1])) {
            const char32_t mark = p[1];
            if (encodeOne(&mark, 1, out) == 0) {
                const char32_t pair[] = { unit, mark };
                if ((*written = encodeOne(pair, 2, out)) > 0)
                    return 2;
            }
        }
        if (m_bmpByte[unit] >= 0) {
            *out = char(m_bmpByte[unit]);
            *written = 1;
            return 1;
        }
        const char32_t c = unit;
        *written = encodeOne(&c, 1, out);
        if (*written == 0) {
            *out = replacement;
            *written = 1;
        }
        return 1;
    }

    // Writes the bytes of the characters to out (room for maxStepLength) and returns their
    // number, or 0 when the encoding has no such characters.
    qsizetype encodeOne(const char32_t *chars, qsizetype count, char *out)
    {
        iconv(m_fromUcs4, nullptr, nullptr, nullptr, nullptr);
        std::array<char32_t, 2> ucs4 {};
        for (qsizetype k = 0; k < count; ++k)
            ucs4[k] = qToLittleEndian(chars[k]);
        char *in = reinterpret_cast<char *>(ucs4.data());
        size_t inLeft = size_t(count) * sizeof(char32_t);
        char *const start = out;
        size_t outLeft = maxStepLength;
        if (iconv(m_fromUcs4, &in, &inLeft, &out, &outLeft) == size_t(-1))
            return 0;
        // A stateful encoding returns to its initial shift state after each step, and a
        // converter that holds a character back gives it now.
        if (iconv(m_fromUcs4, nullptr, nullptr, &out, &outLeft) == size_t(-1))
            return 0;
        return out - start;
    }

    iconv_t m_toUcs4;
    iconv_t m_fromUcs4;
    // Per byte: whether it is decoded in runs, and else its UTF-16 unit (its stand-in
    // when it is no character).
    std::array<bool, 256> m_lead {};
    bool m_bytewise = false;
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
    // iconv_open says it failed with the descriptor (iconv_t)-1.
    const iconv_t failed = iconv_t(-1); // NOLINT(performance-no-int-to-ptr): iconv's own value
    iconv_t toUcs4 = iconv_open("UTF-32LE", codeset.constData());
    iconv_t fromUcs4 = iconv_open(codeset.constData(), "UTF-32LE");
    if (toUcs4 == failed || fromUcs4 == failed) {
        qWarning("The encoding %s is unknown to iconv: reading and writing UTF-8", codeset.constData());
        if (toUcs4 != failed)
            iconv_close(toUcs4);
        if (fromUcs4 != failed)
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
    qsizetype consumed = 0;
    return m_legacy ? m_legacy->decode(bytes, bytes.size(), &consumed) : decodeUtf8(bytes);
}

qsizetype TextCodec::independentStart(QByteArrayView bytes) const
{
    if (m_legacy)
        return m_legacy->bytewise() ? bytes.size() : -1;
    return utf8IndependentStart(bytes);
}

QString TextCodec::decodeStart(QByteArrayView bytes, bool last, qsizetype *consumed) const
{
    static_assert(decodeLookahead >= Legacy::maxLookahead);
    if (!m_legacy || m_legacy->bytewise()) {
        *consumed = last ? bytes.size() : independentStart(bytes);
        return decode(bytes.first(*consumed));
    }
    const qsizetype stop = last ? bytes.size() : std::max<qsizetype>(bytes.size() - decodeLookahead, 0);
    return m_legacy->decode(bytes, stop, consumed);
}

QByteArray TextCodec::encode(QStringView text) const
{
    return m_legacy ? m_legacy->encode(text) : encodeUtf8(text);
}

bool TextCodec::canCutBefore(QChar unit)
{
    return !unit.isLowSurrogate() && (unit.isSurrogate() || !unit.isMark());
}

void TextCodec::PieceEncoder::add(QStringView piece, QByteArray &bytes)
{
    if (piece.isEmpty())
        return;
    qsizetype cut = piece.size() - 1;
    while (cut > 0 && !canCutBefore(piece[cut]))
        --cut;
    if (!canCutBefore(piece[0])) {
        // What waits goes with the start of this piece.
        if (cut == 0) {
            m_held.append(piece);
            return;
        }
        m_held.append(piece.first(cut));
        bytes += m_codec.encode(m_held);
    } else {
        if (!m_held.isEmpty())
            bytes += m_codec.encode(m_held);
        bytes += m_codec.encode(piece.first(cut));
    }
    m_held = piece.sliced(cut).toString();
}

void TextCodec::PieceEncoder::finish(QByteArray &bytes)
{
    bytes += m_codec.encode(std::exchange(m_held, QString()));
}

} // namespace scribix::document
