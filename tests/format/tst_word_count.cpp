// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "format/word_count.h"

#include "fake_text_area.h"
#include "scripted_message_box.h"
#include "word_count_by_splitting.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using scribix::format::wordCount;
using scribix::format::WordCounter;

class TestWordCount : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void agreesWithTheTwoSplits();
    void commandCountsOverTheChunks_data();
    void commandCountsOverTheChunks();
};

void TestWordCount::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("expected");
    QTest::newRow("empty") << "" << qsizetype(0);
    QTest::newRow("one word") << "hello" << qsizetype(1);
    QTest::newRow("two words") << "hello world" << qsizetype(2);
    QTest::newRow("runs of spaces, leading and trailing") << "  hello   world  " << qsizetype(2);
    QTest::newRow("a single space") << " " << qsizetype(0);
    QTest::newRow("two lines") << "one two\r\nthree four" << qsizetype(4);
    QTest::newRow("final line break") << "one\r\n" << qsizetype(1);
    QTest::newRow("two lines, final break") << "one\r\ntwo\r\n" << qsizetype(2);
    QTest::newRow("only a line break") << "\r\n" << qsizetype(1);
    QTest::newRow("blank line between") << "one\r\n\r\ntwo" << qsizetype(3);
    QTest::newRow("two line breaks") << "\r\n\r\n" << qsizetype(2);
    QTest::newRow("space before the line break") << "one \r\ntwo" << qsizetype(3);
    QTest::newRow("spaces on both sides of the break") << "one two \r\n three" << qsizetype(5);
    QTest::newRow("tabs do not separate") << "one\ttwo" << qsizetype(1);
    QTest::newRow("bare line feeds") << "a\nb\nc" << qsizetype(3);
}

void TestWordCount::counts()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, expected);
    QCOMPARE(wordCount(text), expected);
    QCOMPARE(countBySplitting(text), expected);
}

// Also counted in pieces cut anywhere, as a text area's chunks give it: a word or a CRLF
// across a piece's edge counts as in one string.
void TestWordCount::agreesWithTheTwoSplits()
{
    // Texts built from the characters that matter, runs and edges included: many short
    // ones, and long ones whose pieces straddle the blocks the count works in.
    const QString alphabet = QStringLiteral("  \r\n\n\tab");
    QRandomGenerator random(20001011);
    for (int run = 0; run < 5100; ++run) {
        QString text;
        const int length = run < 5000 ? random.bounded(16) : random.bounded(4000, 13000);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        const qsizetype expected = countBySplitting(text);
        WordCounter inPieces;
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype piece = random.bounded(run % 2 ? 3 : 5000);
            inPieces.add(QStringView(text).sliced(at, std::min(piece, text.size() - at)));
            at += piece;
        }
        QCOMPARE(inPieces.count(), expected);
        if (wordCount(text) != expected) {
            const QString shown = length < 100 ? QString(text).replace(u'\r', u'R').replace(u'\n', u'N')
                                               : QStringLiteral("%1 characters").arg(length);
            QFAIL(qPrintable(
                QStringLiteral("%1 for %2, splitting gives %3").arg(wordCount(text)).arg(shown).arg(expected)));
        }
    }
}

void TestWordCount::commandCountsOverTheChunks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("chunkLength");
    const QString small = QStringLiteral("one two\r\nthree  four\r\n\r\nfive");
    for (const qsizetype chunkLength : { 1, 2, 3, 5, 100 })
        QTest::addRow("small text, chunks of %lld", static_cast<long long>(chunkLength)) << small << chunkLength;
    // Long enough to be counted in runs on several threads, whose edges cut words too.
    const QString line = QStringLiteral("wo rd\r\n \n\nx  ");
    QTest::newRow("5 M characters in chunks of 8191") << line.repeated((5 << 20) / line.size()) << qsizetype(8191);
}

// The command reads the text area's chunks, whose edges cut words and CRLFs.
void TestWordCount::commandCountsOverTheChunks()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, chunkLength);
    FakeTextArea area;
    area.setText(text);
    area.chunkLength = chunkLength;
    ScriptedMessageBox messages;
    scribix::format::showWordCount(area, messages);
    QCOMPARE(messages.shown().size(), 1);
    QCOMPARE(messages.shown().constFirst().prompt, QStringLiteral("There are: %1 Words").arg(countBySplitting(text)));
}

QTEST_MAIN(TestWordCount)
#include "tst_word_count.moc"
