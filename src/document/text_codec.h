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
    // A character that the encoding cannot represent is written as '?', one per character.
    QByteArray encode(QStringView text) const;

private:
    class Legacy;
    std::unique_ptr<Legacy> m_legacy; // null for UTF-8
};

} // namespace scribix::document
