// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textview/text_store.h"

#include "store_model.h"

#include <QRandomGenerator>
#include <QTest>

using scribix::textview::TextPieces;
using scribix::textview::TextStore;

namespace {

// Checks TextStore against a QString that holds the same text. storeOf() appends the parts one at
// a time, so where chunks end depends on the parts as well as on maxChunk. The tests look at line
// starts, at single edits and their undoing, at whether buffers are shared, and at long runs of
// random edits. storeDifference() does the comparing after an edit: it gives an empty string when
// store and string agree, and otherwise a text for the failure message.
TextStore storeOf(const QStringList &parts, qsizetype maxChunk)
{
    TextStore store(maxChunk);
    for (const QString &part : parts)
        store.append(part);
    return store;
}

} // namespace

class TestTextStore : public QObject
{
    Q_OBJECT
private slots:
    void linesOfMixedBreaks_data();
    void linesOfMixedBreaks();
    void edits_data();
    void edits();
    void partsAndChunksAreNotCopied();
    void randomEditsAgreeWithTheString();
};

void TestTextStore::linesOfMixedBreaks_data()
{
    QTest::addColumn<qsizetype>("maxChunk");
    QTest::newRow("chunks of two") << qsizetype(2);
    QTest::newRow("chunks of three") << qsizetype(3);
    QTest::newRow("one chunk") << TextStore::defaultMaxChunk;
}

void TestTextStore::linesOfMixedBreaks()
{
    // CRLF, CR, LF, CR LF apart by a NUL, a final CR: appended one unit at a time, so
    // every CRLF also arrives in two parts.
    QFETCH(qsizetype, maxChunk);
    const QString text = QStringLiteral("a\r\nb\rc\nd\r") + QChar(0) + QStringLiteral("\ne\r");
    QStringList parts;
    for (const QChar c : text)
        parts.append(QString(c));
    const TextStore store = storeOf(parts, maxChunk);
    QCOMPARE(store.text(), text);
    QCOMPARE(store.lineCount(), qsizetype(7));
    const qsizetype starts[] = { 0, 3, 5, 7, 9, 11, 13 };
    for (qsizetype line = 0; line < 7; ++line)
        QCOMPARE(store.lineStart(line), starts[line]);
    QCOMPARE(store.lineStart(7), text.size());
    QCOMPARE(store.lineOfPosition(2), qsizetype(0)); // between CR and LF
    QCOMPARE(store.lineOfPosition(3), qsizetype(1));
    QCOMPARE(store.lineOfPosition(9), qsizetype(4)); // the NUL
    QCOMPARE(store.lineOfPosition(text.size()), qsizetype(6));
}

void TestTextStore::edits_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<qsizetype>("maxChunk");
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QString>("text");

    // Unpaired low surrogates and a NUL are plain 16-bit units to a QString, but would not survive
    // a conversion to UTF-8 and back.
    const QString standIns = QString(QChar(0xDC80)) + QChar(0xDCFF) + QChar(0);
    const QString pair = QStringLiteral("\U0001F600");
    QTest::newRow("insert into an empty store")
        << QStringList() << qsizetype(4) << qsizetype(0) << qsizetype(0) << "ab\r\ncd";
    QTest::newRow("a CR typed before an LF makes one break")
        << QStringList { "ab\ncd" } << qsizetype(4) << qsizetype(2) << qsizetype(0) << "\r";
    QTest::newRow("an LF typed after a CR makes one break")
        << QStringList { "ab\r", "cd" } << qsizetype(3) << qsizetype(3) << qsizetype(0) << "\n";
    // The CR is at 1 and the LF at 4; with units 2 and 3 gone they become one CRLF, and three
    // lines become two.
    QTest::newRow("deleting what lies between CR and LF joins them")
        << QStringList { "a\rxy\nb" } << qsizetype(2) << qsizetype(2) << qsizetype(2) << "";
    QTest::newRow("typing between CR and LF parts them")
        << QStringList { "a\r\nb" } << qsizetype(3) << qsizetype(2) << qsizetype(0) << "x";
    QTest::newRow("deleting the LF of a CRLF leaves a CR")
        << QStringList { "a\r", "\nb\r\n" } << qsizetype(2) << qsizetype(2) << qsizetype(1) << "";
    QTest::newRow("stand-ins and NUL kept")
        << QStringList { standIns, "x\r\n", standIns } << qsizetype(3) << qsizetype(4) << qsizetype(1) << standIns;
    QTest::newRow("a surrogate pair stays in one chunk")
        << QStringList { "ab" + pair + "cd" } << qsizetype(3) << qsizetype(1) << qsizetype(1) << pair + pair;
    QTest::newRow("deleting between the halves of a pair joins them")
        << QStringList { QStringLiteral("a") + pair[0], "xx", pair[1] + QStringLiteral("b") } << qsizetype(2)
        << qsizetype(2) << qsizetype(2) << "";
    // Takes out units 2 to 18, which leaves "on" in front and a CRLF behind, so the new text has
    // breaks on both of its edges.
    QTest::newRow("replace across many chunks") << QStringList { "one\r\ntwo\nthree\rfour\r\n", "five\n" }
                                                << qsizetype(3) << qsizetype(2) << qsizetype(17) << "\n\r\r\n";
    QTest::newRow("delete everything") << QStringList { "a\r\n", "b\r", "\nc" } << qsizetype(2) << qsizetype(0)
                                       << qsizetype(8) << "";
    QTest::newRow("insert longer than a chunk at the end")
        << QStringList { "ab\r" } << qsizetype(4) << qsizetype(3) << qsizetype(0) << "\ncdefgh\r\nij\rk";
    // Of the 100 units asked for just the LF at 3 exists. QString cuts the range the same way, so
    // the model below needs no clamping.
    QTest::newRow("a range past the end is cut to the text")
        << QStringList { "ab\r\n" } << qsizetype(4) << qsizetype(3) << qsizetype(100) << "x";
}

// Does one replacement in store and model, then undoes it in the store by putting the returned
// pieces where the new text stands. parts is left alone, so it can give the original text again at
// the end.
void TestTextStore::edits()
{
    QFETCH(QStringList, parts);
    QFETCH(qsizetype, maxChunk);
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, length);
    QFETCH(QString, text);
    TextStore store = storeOf(parts, maxChunk);
    QString model = parts.join(QString());
    QCOMPARE(storeDifference(store, model, maxChunk), QString());

    const TextPieces removed = store.replace(position, length, text);
    QCOMPARE(removed.text(), model.mid(position, length));
    QCOMPARE(removed.length(), model.mid(position, length).size());
    model.replace(position, length, text);
    QCOMPARE(storeDifference(store, model, maxChunk), QString());

    // The removed chunks put back give the text as it was.
    store.replace(position, text.size(), removed);
    QCOMPARE(storeDifference(store, parts.join(QString()), maxChunk), QString());
}

void TestTextStore::partsAndChunksAreNotCopied()
{
    // A loader's part that fits a chunk becomes that chunk; a chunk that an edit removes
    // whole comes back as itself; the chunks that come back from an undo are those.
    const QString first(8, u'a');
    const QString second = QStringLiteral("bbbb\r\nbb");
    // Both parts are 8 units long, exactly maxChunk, so each can be a chunk without being cut.
    TextStore store(8);
    store.append(first);
    store.append(second);
    // Equal addresses mean that chunk and part share one buffer. The strings are const, so reading
    // them here does not detach them.
    QCOMPARE(store.chunkAt(0).text.data(), first.constData());
    QCOMPARE(store.chunkAt(8).text.data(), second.constData());

    const TextPieces removed = store.replace(0, 16, QStringView());
    QVERIFY(store.isEmpty());

    store.replace(0, 0, removed);
    QCOMPARE(store.chunkAt(0).text.data(), first.constData());
    // Position 15 is the last unit of the second chunk, 8 to 15, so this look-up is also one from
    // inside a chunk.
    QCOMPARE(store.chunkAt(15).text.data(), second.constData());
    QCOMPARE(store.lineCount(), qsizetype(2));
}

void TestTextStore::randomEditsAgreeWithTheString()
{
    // Small chunks, so that edits split, join and pack chunks all the time, on texts of
    // the units that matter to lines and chunk edges.
    const QString alphabet = QStringLiteral("ab\r\n\r\n") + QChar(0) + QChar(0xDC80) + QChar(0xD83D) + QChar(0xDE00);
    // A fixed seed gives the same edits on every run, so the step named in a failure can be run
    // again.
    QRandomGenerator random(20261225);
    for (const qsizetype maxChunk : { 2, 5, 64 }) {
        TextStore store(maxChunk);
        QString model;
        for (int step = 0; step < 600; ++step) {
            QString text;
            // Up to 5 units as a rule, but up to 299 on every 50th step, far more than the largest
            // chunk of 64.
            for (int i = random.bounded(step % 50 == 0 ? 300 : 6); i > 0; --i)
                text += alphabet[random.bounded(alphabet.size())];
            const qsizetype position = random.bounded(model.size() + 1);
            // At most 12 units go, and no more than there are after position; at the end of the
            // text this is 0.
            const qsizetype length = random.bounded(std::min<qsizetype>(model.size() - position, 12) + 1);
            store.replace(position, length, text);
            model.replace(position, length, text);
            const QString difference = storeDifference(store, model, maxChunk);
            if (!difference.isEmpty())
                QFAIL(qPrintable(QStringLiteral("chunks of %1, step %2: %3").arg(maxChunk).arg(step).arg(difference)));
        }
    }
}

QTEST_MAIN(TestTextStore)
#include "tst_text_store.moc"
