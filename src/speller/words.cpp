// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "words.h"

#include <QTextBoundaryFinder>

namespace scribix::speller {

namespace {

// Finds the words to check in a text and the sentence to show around one. nextWord steps over
// spaces, addresses and runs with digits and returns a span; checkingForm and inStyleOf convert
// between typed punctuation and the dictionary's. sentenceAround cuts a window around a span,
// joins wrapped lines without changing its length and lets Qt find the sentence limits. Positions
// are UTF-16 units throughout, so the loops advance by a code point's width to keep surrogate
// pairs whole.
constexpr char16_t rightSingleQuote = u'\u2019';

// A character with the number of UTF-16 units it takes up, 1 or 2.
struct CodePoint {
    char32_t value;
    qsizetype width;
};

// U+1D400, stored as D835 DC00, comes back as one value of width 2. Half a pair on its own comes
// back as itself with width 1, so callers always move forward. The index must lie inside the text.
CodePoint codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(c, text[i + 1]), 2 };
    return { c.unicode(), 1 };
}

// Combining marks count, so an "e" followed by a separate accent does not split the word.
bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// These belong to a word only between word characters; nextWord checks what follows.
bool isJoiner(QChar c)
{
    switch (c.unicode()) {
    case u'\'':
    case rightSingleQuote:
    case u'-':
    case u'\u2010': // hyphen
    case u'\u2011': // non-breaking hyphen
        return true;
    default:
        return false;
    }
}

// The index may fall on the second half of a surrogate pair, as when nextWord looks one unit back;
// that half is not a space, so the answer still holds.
bool isSpaceAt(QStringView text, qsizetype i)
{
    return QChar::isSpace(codePointAt(text, i).value);
}

// A whitespace-delimited chunk that is an e-mail address or a URL, with any
// surrounding brackets, quotes and trailing punctuation.
bool isAddress(QStringView chunk)
{
    const auto wrapper = [](QChar c) { return QStringView(u"()[]<>{}\"'\u2018\u2019\u201C\u201D.,;:!?").contains(c); };
    while (!chunk.isEmpty() && wrapper(chunk.front()))
        chunk = chunk.sliced(1);
    while (!chunk.isEmpty() && wrapper(chunk.back()))
        chunk.chop(1);
    if (chunk.contains(u"://") || chunk.startsWith(u"www.", Qt::CaseInsensitive)
        || chunk.startsWith(u"mailto:", Qt::CaseInsensitive))
        return true;
    // Covers both no "@" (-1) and a leading one (0), so "@name" is still checked as a word.
    const qsizetype at = chunk.indexOf(u'@');
    if (at <= 0)
        return false;
    const QStringView domain = chunk.sliced(at + 1);
    const qsizetype dot = domain.indexOf(u'.');
    // The domain needs a dot with something before it, so "a@b" does not count as an address.
    return dot > 0 && !domain.endsWith(u'.') && !domain.contains(u'@');
}

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Inside a sentence a text file breaks lines wherever it likes: a single line break
// is a space. A blank line (two breaks or more) still ends the sentence.
QString joinWrappedLines(QStringView text)
{
    // Characters are overwritten one for one and never removed: sentenceAround relies on offsets
    // into the result matching those in the source.
    QString joined = text.toString();
    qsizetype i = 0;
    while (i < joined.size()) {
        if (!isLineBreak(joined[i])) {
            ++i;
            continue;
        }
        const qsizetype runStart = i;
        int breaks = 0;
        // Spaces and tabs after a break belong to the run, so a line holding nothing but blanks
        // still counts as a blank line.
        while (i < joined.size() && (isLineBreak(joined[i]) || joined[i] == u' ' || joined[i] == u'\t')) {
            // The CR of a CRLF is passed over and its LF counted: "one\r\ntwo" has one break and
            // both characters become spaces, while "one\n\ntwo" has two and stays.
            if (joined[i] == u'\n' || (joined[i] == u'\r' && (i + 1 == joined.size() || joined[i + 1] != u'\n')))
                ++breaks;
            ++i;
        }
        if (breaks == 1) {
            for (qsizetype j = runStart; j < i; ++j)
                joined[j] = u' ';
        }
    }
    return joined;
}

// A run of whitespace is written as one space when the next character arrives, or after the loop
// at the end. Leading and trailing runs therefore survive as one space, which keeps the gap beside
// the word in sentenceAround.
QString collapseSpaces(QStringView text)
{
    QString collapsed;
    collapsed.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        if (inSpace)
            collapsed += u' ';
        inSpace = false;
        collapsed += c;
    }
    if (inSpace)
        collapsed += u' ';
    return collapsed;
}

} // namespace

std::optional<WordSpan> nextWord(QStringView text, qsizetype from)
{
    const qsizetype size = text.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i < size) {
        const CodePoint c = codePointAt(text, i);
        if (QChar::isSpace(c.value)) {
            i += c.width;
            continue;
        }
        // Tested at the first character of a chunk, before the word test, so that an address is
        // skipped whole even when it opens with a bracket. A search that starts inside a chunk
        // does not look back at its beginning.
        if (i == 0 || isSpaceAt(text, i - 1)) {
            qsizetype chunkEnd = i;
            while (chunkEnd < size && !isSpaceAt(text, chunkEnd))
                chunkEnd += codePointAt(text, chunkEnd).width;
            if (isAddress(text.sliced(i, chunkEnd - i))) {
                i = chunkEnd;
                continue;
            }
        }
        if (!isWordCharacter(c.value)) {
            i += c.width;
            continue;
        }
        const qsizetype start = i;
        // A digit does not end the run: the whole run is consumed first, so "MP3-player" is
        // skipped without "player" being offered as a word.
        bool holdsNumber = false;
        while (i < size) {
            const CodePoint w = codePointAt(text, i);
            if (isWordCharacter(w.value)) {
                holdsNumber = holdsNumber || QChar::isNumber(w.value);
                i += w.width;
            } else if (isJoiner(text[i]) && i + 1 < size && isWordCharacter(codePointAt(text, i + 1).value)) {
                // A joiner is taken only when a word character follows: "don't" is one word,
                // "dogs'" ends before the apostrophe, and "rock--roll" gives two words. One unit
                // is enough, as no joiner needs a surrogate pair.
                ++i;
            } else {
                break;
            }
        }
        if (!holdsNumber)
            return WordSpan { start, i - start };
    }
    return std::nullopt;
}

// Swaps single characters for single characters, so the result has the word's length.
QString checkingForm(QStringView word)
{
    QString form = word.toString();
    for (QChar &c : form) {
        if (c == rightSingleQuote)
            c = u'\'';
        else if (c == u'\u2010' || c == u'\u2011')
            c = u'-';
    }
    return form;
}

QString inStyleOf(QStringView word, const QString &suggestion)
{
    // The typed word decides: for a misspelling with a curly apostrophe, the suggestion "doesn't"
    // gets a curly one too. Typographic hyphens are not restored.
    if (!word.contains(rightSingleQuote))
        return suggestion;
    QString styled = suggestion;
    return styled.replace(u'\'', rightSingleQuote);
}

SentenceContext sentenceAround(QStringView text, WordSpan word)
{
    // Sentences are looked for in a window around the word, so that a text without
    // any sentence end costs no more than a short one.
    constexpr qsizetype reach = 400;
    qsizetype windowStart = std::max<qsizetype>(0, word.start - reach);
    qsizetype windowEnd = std::min(text.size(), word.end() + reach);
    // A window edge may fall inside a surrogate pair; both edges then move inwards, leaving out
    // the half character.
    if (windowStart > 0 && text[windowStart].isLowSurrogate())
        ++windowStart;
    if (windowEnd < text.size() && text[windowEnd - 1].isHighSurrogate())
        --windowEnd;

    const QString window = joinWrappedLines(text.sliced(windowStart, windowEnd - windowStart));
    // A plain shift is enough because joining lines kept the length: a word at 1000 has its window
    // start at 600 and stands at 400 in it.
    const qsizetype wordStart = word.start - windowStart;
    const qsizetype wordEnd = word.end() - windowStart;

    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, window);
    finder.setPosition(wordStart);
    // When the word opens its sentence, its start is already the boundary, and asking for the
    // previous one would bring in the sentence before. The end of the word is treated the same
    // way.
    qsizetype sentenceStart = finder.isAtBoundary() ? wordStart : finder.toPreviousBoundary();
    finder.setPosition(wordEnd);
    qsizetype sentenceEnd = finder.isAtBoundary() ? wordEnd : finder.toNextBoundary();
    // The finder answers -1 when it has no further boundary; the window's own edges then serve.
    sentenceStart = std::max<qsizetype>(sentenceStart, 0);
    if (sentenceEnd < 0)
        sentenceEnd = window.size();

    const QString ellipsis = QStringLiteral("…");
    SentenceContext context;
    // Spaces are collapsed after slicing, since that changes lengths and would shift the offsets.
    // The word itself is passed on unchanged.
    context.before = collapseSpaces(QStringView(window).sliced(sentenceStart, wordStart - sentenceStart));
    context.word = window.sliced(wordStart, wordEnd - wordStart);
    context.after = collapseSpaces(QStringView(window).sliced(wordEnd, sentenceEnd - wordEnd));
    // Trims the outer ends only; the space next to the word stays, so that the three parts can be
    // joined again.
    if (context.before.startsWith(u' '))
        context.before.remove(0, 1);
    if (context.after.endsWith(u' '))
        context.after.chop(1);
    // Marked as cut only if the sentence reaches the window's edge and the text goes on beyond it.
    // A sentence at the very start of the text gets no mark, because windowStart is 0 there.
    if (sentenceStart == 0 && windowStart > 0)
        context.before.prepend(ellipsis);
    if (sentenceEnd == window.size() && windowEnd < text.size())
        context.after.append(ellipsis);
    return context;
}

} // namespace scribix::speller
