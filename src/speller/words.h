// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace scribix::speller {

// Where a word stands in a text, in characters of that text.
struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    friend bool operator==(const WordSpan &, const WordSpan &) = default;
};

// The next word to check that starts at or after from. A word is a run of letters
// that may hold apostrophes (straight or curly) and hyphens between its letters.
// Runs holding a digit (numbers, "3rd", "MP3"), e-mail addresses and URLs are not
// words to check and are stepped over whole.
std::optional<WordSpan> nextWord(QStringView text, qsizetype from);

// The word as the dictionary knows it: curly apostrophes and typographic hyphens
// become their plain forms.
QString checkingForm(QStringView word);

// A suggestion in the same punctuation as the word it replaces (curly apostrophes
// stay curly).
QString inStyleOf(QStringView word, const QString &suggestion);

// The sentence around a word, split at the word, with line breaks and runs of spaces
// shown as one space. Very long sentences are cut short around the word, marked "…".
struct SentenceContext {
    QString before;
    QString word;
    QString after;
};
SentenceContext sentenceAround(QStringView text, WordSpan word);

} // namespace scribix::speller
