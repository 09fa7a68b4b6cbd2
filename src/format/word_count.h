// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

namespace scribix::platform {
class MessageBox;
class TextArea;
} // namespace scribix::platform

namespace scribix::format {

// The number of words in text, as the word count defines it: split the text once at
// spaces and once at line feeds, and add the non-empty pieces of both splits, less 1
// (P + L - 1); the empty text counts 0. Carriage returns stay inside the pieces and
// tabs separate nothing, so blank lines and spaces beside a line break count too.
// One pass over the text; no piece is built.
qsizetype wordCount(QStringView text);

// The same count over a text given in pieces, in order: a word that a piece's edge
// cuts counts once.
class WordCounter
{
public:
    void add(QStringView piece);
    // Counts on as if the text that after counted came next.
    void append(const WordCounter &after);
    qsizetype count() const { return m_started ? m_pieces - 1 : 0; }

private:
    qsizetype m_pieces = 0;
    char16_t m_first = 0;
    char16_t m_last = 0;
    bool m_started = false;
};

// Tells the user the count of the text area's words in a message box, counted over its
// chunks; those of a long text in a few runs at once, on threads of their own.
void showWordCount(const platform::TextArea &text, platform::MessageBox &messageBox);

} // namespace scribix::format
