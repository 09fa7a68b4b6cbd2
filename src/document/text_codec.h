// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

namespace scribix::document {

// Turns a file's bytes into text and back in one character encoding of the system, and
// loses no byte doing so. A byte that does not decode stands in the text as the lone low
// surrogate U+DC00 + byte (U+DC80..U+DCFF for the bytes that UTF-8 rejects); valid text
// never holds one, the text area treats each as one character, and encoding turns it
// back into its byte. Line breaks, NUL and a byte-order mark are characters like any other.
class TextCodec
{
public:
    // The encoding of the current LC_CTYPE locale, nl_langinfo(CODESET). The ASCII of the
    // C locale is read as UTF-8, its superset, as Qt itself does.
    static TextCodec forLocale();
    // codeset: an encoding name that iconv knows, such as "UTF-8", "ISO-8859-1", "EUC-JP".
    // An unknown name gives UTF-8.
    explicit TextCodec(const QByteArray &codeset);
    ~TextCodec();
    TextCodec(TextCodec &&) noexcept;
    TextCodec &operator=(TextCodec &&) noexcept;

    QString decode(QByteArrayView bytes) const;

    // Decoding a long text a block at a time. independentStart: how much of the start of
    // bytes, a text that goes on after them, decodes on its own exactly as it does within
    // the whole text, so that decode() of that start and decode() of what follows it
    // give the whole text's characters; so blocks cut there decode apart, on threads of
    // their own. For UTF-8 and the encodings of one byte a character it is all of bytes
    // but at most their last three; -1 for the others, which decode only in order from
    // the start, through decodeStart.
    qsizetype independentStart(QByteArrayView bytes) const;
    // The characters of the start of bytes, decoded as within a text that goes on after
    // them (that ends with them, when last), and in *consumed the bytes that they took:
    // the rest is decoded with what follows. Without last, bytes shorter than
    // decodeLookahead give nothing yet.
    QString decodeStart(QByteArrayView bytes, bool last, qsizetype *consumed) const;
    static constexpr qsizetype decodeLookahead = 256;
    // A character that the encoding cannot represent is written as '?', one per character.
    QByteArray encode(QStringView text) const;

    // Whether a text cut before unit encodes as its two sides apart: unless unit is the
    // second half of a surrogate pair, or a mark that an encoding may have as one with
    // the letter before it.
    static bool canCutBefore(QChar unit);

    // Encodes a text given in pieces, in order, exactly as encode() encodes the pieces
    // joined: where a mark that may join the character before it could start the next
    // piece, that character waits for it.
    class PieceEncoder
    {
    public:
        explicit PieceEncoder(const TextCodec &codec)
            : m_codec(codec)
        {
        }
        // Adds the bytes of the text so far to bytes, but for what waits.
        void add(QStringView piece, QByteArray &bytes);
        // Adds the bytes of what waits, once there are no more pieces.
        void finish(QByteArray &bytes);

    private:
        const TextCodec &m_codec;
        QString m_held;
    };

private:
    class Legacy;
    std::unique_ptr<Legacy> m_legacy; // null for UTF-8
};

} // namespace scribix::document
