// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speller/words.h"

#include <QTest>

using namespace scribix::speller;

// Checks how the speller finds words in a text, how it converts a word's apostrophes and hyphens,
// and which sentence it cuts out around a word. Qt Test pairs each slot ending in _data with the
// slot of the same name without the suffix and runs that slot once per row, fetching columns by
// name and type. The slots share no state, so a row can be added or dropped alone.
class TestWords : public QObject
{
    Q_OBJECT
private slots:
    void wordsToCheck_data();
    void wordsToCheck();
    void checkingFormAndStyle();
    void sentenceAroundWord_data();
    void sentenceAroundWord();
};

void TestWords::wordsToCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain words and punctuation") << "The cat, the hat." << QStringList { "The", "cat", "the", "hat" };
    QTest::newRow("straight and curly apostrophes inside words")
        << "don't won’t rock'n'roll" << QStringList { "don't", "won’t", "rock'n'roll" };
    QTest::newRow("quotes around words are not part of them")
        << "'quoted' ‘curly’ dogs' \"double\"" << QStringList { "quoted", "curly", "dogs", "double" };
    QTest::newRow("hyphens inside words")
        << "well-known -dash- non‑breaking x--y" << QStringList { "well-known", "dash", "non‑breaking", "x", "y" };
    // A digit rules out the whole hyphenated run: v2-beta yields neither v2 nor beta.
    QTest::newRow("numbers and words holding digits are skipped")
        << "42 3rd MP3 1,000.50 v2-beta ok" << QStringList { "ok" };
    QTest::newRow("URLs are skipped whole")
        << "see https://exampel.org/teh-page, (www.exampel.com/x) or file:///tmp/teh now"
        << QStringList { "see", "or", "now" };
    QTest::newRow("e-mail addresses are skipped whole")
        << "mail <jon.doe@exampel.org>, or jon@exampel.org. Then" << QStringList { "mail", "or", "Then" };
    QTest::newRow("an at sign without a domain is no address") << "me@home" << QStringList { "me", "home" };
    QTest::newRow("line breaks of every kind separate words")
        << "one\r\ntwo\nthree\rfour\tfive" << QStringList { "one", "two", "three", "four", "five" };
    // The combining mark must not end a word, and U+1D400 is a surrogate pair, so looking at
    // single QChars would not recognise it as a letter.
    QTest::newRow("letters beyond ASCII and combining marks") << QStringLiteral(
        "café nai\u0308ve Straße \U0001D400bc") << QStringList { "café", "nai\u0308ve", "Straße", "\U0001D400bc" };
    QTest::newRow("no words at all") << " \r\n 12 -- ... " << QStringList {};
}

void TestWords::wordsToCheck()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    // Each search resumes at the end of the word before and the loop stops at the first empty
    // result. Positions count from the start of text, not from where the search resumed.
    for (auto w = nextWord(text, 0); w; w = nextWord(text, w->end()))
        found.append(text.sliced(w->start, w->length));
    QCOMPARE(found, words);
}

void TestWords::checkingFormAndStyle()
{
    QCOMPARE(checkingForm(u"won’t non‑stop re‐do"), QStringLiteral("won't non-stop re-do"));
    // The apostrophe follows the first argument: curly there makes it curly in the result, while a
    // word without one leaves it straight.
    QCOMPARE(inStyleOf(u"dont’", QStringLiteral("don't")), QStringLiteral("don’t"));
    QCOMPARE(inStyleOf(u"dont", QStringLiteral("don't")), QStringLiteral("don't"));
}

void TestWords::sentenceAroundWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("sentence"); // the word marked [..]
    QTest::newRow("middle sentence") << "First one. The teh cat sat! Last one?"
                                     << "teh"
                                     << "The [teh] cat sat!";
    QTest::newRow("first word of the text") << "Teh start. Next."
                                            << "Teh"
                                            << "[Teh] start.";
    // CRLF, LF and CR each come back as one space, so a CRLF must not give two.
    QTest::newRow("a wrapped line is one sentence") << "Intro.\r\nThis line is\r\nwrapped teh\nhere and\rthere. Done."
                                                    << "teh"
                                                    << "This line is wrapped [teh] here and there.";
    QTest::newRow("a blank line ends a sentence") << "Heading teh\r\n\r\nBody text."
                                                  << "teh"
                                                  << "Heading [teh]";
}

void TestWords::sentenceAroundWord()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(QString, sentence);
    // Finds the first occurrence, so a row's word must not appear earlier in its text.
    const qsizetype at = text.indexOf(word);
    const SentenceContext context = sentenceAround(text, { at, word.size() });
    // The brackets also catch a sentence that is right as a whole but split at the wrong place.
    QCOMPARE(context.before + u'[' + context.word + u']' + context.after, sentence);
}

QTEST_APPLESS_MAIN(TestWords)
#include "tst_words.moc"
