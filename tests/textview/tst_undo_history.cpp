// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textview/undo_history.h"

#include "store_model.h"

#include <QTest>

using scribix::textview::EditKind;
using scribix::textview::TextStore;
using scribix::textview::UndoHistory;

namespace {

// One call to UndoHistory::edit held as data: length characters at position give way to text.
struct Edit {
    qsizetype position;
    qsizetype length;
    QString text;
    EditKind kind;
};
using Edits = QList<Edit>;

Edit typed(qsizetype position, const QString &text, qsizetype replacing = 0)
{
    return { position, replacing, text, EditKind::Typing };
}

// Backspace and Delete look alike here, since position is that of the removed character. Only the
// sequence tells them apart: Backspace counts down, Delete stays put.
Edit erased(qsizetype position)
{
    return { position, 1, QString(), EditKind::Erasing };
}

Edit other(qsizetype position, qsizetype length, const QString &text)
{
    return { position, length, text, EditKind::Other };
}

} // namespace

// Lets the test table carry Edits in a column. The macro specializes a template in the global
// namespace, so it has to stay outside the anonymous one.
Q_DECLARE_METATYPE(Edits)

class TestUndoHistory : public QObject
{
    Q_OBJECT
private slots:
    void groupsAsQtTextFieldsDo_data();
    void groupsAsQtTextFieldsDo();
    void anEditAfterUndoDropsTheRedo();
    void nextStepsSayWhatTheyReplace();
    void undoOfDeletingEverythingPutsTheSameChunksBack();
};

void TestUndoHistory::groupsAsQtTextFieldsDo_data()
{
    // The edits, then the text and the caret after each undo until none is left.
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QStringList>("texts");
    // The caret expected after an undo is the end of the text it put back: the step's position
    // plus the length restored, or just the position if the step only inserted.
    QTest::addColumn<QList<qsizetype>>("carets");

    QTest::newRow("a typed run is one step")
        << Edits { typed(0, "a"), typed(1, "b"), typed(2, "c") } << QStringList { "" } << QList<qsizetype> { 0 };
    QTest::newRow("typing elsewhere starts a step") << Edits { typed(0, "a"), typed(1, "b"), typed(0, "c") }
                                                    << QStringList { "ab", "" } << QList<qsizetype> { 0, 0 };
    QTest::newRow("typing before the run's last character starts a step") << Edits { typed(0, "a"), typed(1, "b"),
        typed(1, "c") } << QStringList { "ab", "" } << QList<qsizetype> { 1, 0 };
    // "\r\n" goes in as one edit of two characters, so "c" lands at 4. The "c" doesn't join "ab"
    // across the break, which gives four steps.
    QTest::newRow("a typed line break is a step of its own")
        << Edits { typed(0, "a"), typed(1, "b"), typed(2, "\r\n"), typed(4, "c"), typed(5, "\r") }
        << QStringList { "ab\r\nc", "ab\r\n", "ab", "" } << QList<qsizetype> { 5, 4, 2, 0 };
    // The "x" replaces "cd" and the "y" joins it, giving "abxy". One undo restores "abcd" with the
    // caret at 2 + 2 = 4.
    QTest::newRow("typing over a selection is one step with the typing after it") << Edits { other(0, 0, "abcd"),
        typed(2, "x", 2), typed(3, "y") } << QStringList { "abcd", "" } << QList<qsizetype> { 4, 0 };
    QTest::newRow("a run of Backspace is one step")
        << Edits { other(0, 0, "abc"), erased(2), erased(1) } << QStringList { "abc", "" } << QList<qsizetype> { 3, 0 };
    // Each erase takes a single character, so the run passes through texts where a "\r" has lost
    // its "\n". Those halves must neither split the step nor be lost on undo.
    QTest::newRow("a run of Backspace over line breaks is one step")
        << Edits { other(0, 0, "a\r\nb\r\n"), erased(5), erased(4), erased(3), erased(2), erased(1) }
        << QStringList { "a\r\nb\r\n", "" } << QList<qsizetype> { 6, 0 };
    QTest::newRow("a run of Delete is one step") << Edits { other(0, 0, "abcdef"), erased(0), erased(0) }
                                                 << QStringList { "abcdef", "" } << QList<qsizetype> { 2, 0 };
    QTest::newRow("a Backspace somewhere else starts a step") << Edits { other(0, 0, "abcdef"), erased(5),
        erased(1) } << QStringList { "abcde", "abcdef", "" } << QList<qsizetype> { 2, 6, 0 };
    QTest::newRow("erasing after typing, and typing after erasing, start steps")
        << Edits { typed(0, "a"), typed(1, "b"), typed(2, "c"), erased(2), typed(2, "d"), typed(3, "e") }
        << QStringList { "ab", "abc", "" } << QList<qsizetype> { 2, 3, 0 };
    QTest::newRow("a paste between typing is a step of its own") << Edits { typed(0, "a"), other(1, 0, "PP"),
        typed(3, "b") } << QStringList { "aPP", "a", "" } << QList<qsizetype> { 3, 1, 0 };
    // Both edits are at position 0, as in a run of Delete, but their kind is Other, so they stay
    // separate.
    QTest::newRow("each deleted selection is a step")
        << Edits { other(0, 0, "abcdef"), other(0, 2, ""), other(0, 2, "") } << QStringList { "cdef", "abcdef", "" }
        << QList<qsizetype> { 2, 2, 0 };
}

void TestUndoHistory::groupsAsQtTextFieldsDo()
{
    QFETCH(Edits, edits);
    QFETCH(QStringList, texts);
    QFETCH(QList<qsizetype>, carets);
    // Chunks smaller than the edits, and chunks that take the removed text back whole.
    for (const qsizetype maxChunk : { 2, 16 }) {
        TextStore store(maxChunk);
        UndoHistory history(store);
        for (const Edit &edit : edits)
            history.edit(edit.position, edit.length, edit.text, edit.kind);
        // Index i holds the text after i undos, with the final text at 0. That is why the caret
        // for seen[i] is carets[i - 1].
        QStringList seen { store.text() };
        seen.append(texts);

        for (qsizetype i = 1; i < seen.size(); ++i) {
            QCOMPARE(history.undo(), carets[i - 1]);
            QCOMPARE(storeDifference(store, seen[i], maxChunk), QString());
        }
        QVERIFY(!history.canUndo());
        QCOMPARE(history.undo(), std::nullopt);
        // Redo walks the same list backwards. It starts at size - 2 because the last entry is the
        // text the store already holds.
        for (qsizetype i = seen.size() - 2; i >= 0; --i) {
            QVERIFY(history.redo());
            QCOMPARE(storeDifference(store, seen[i], maxChunk), QString());
        }
        QVERIFY(!history.canRedo());
    }
}

void TestUndoHistory::anEditAfterUndoDropsTheRedo()
{
    TextStore store;
    UndoHistory history(store);
    history.edit(0, 0, u"ab", EditKind::Other);
    history.edit(2, 0, u"cd", EditKind::Other);
    history.undo();
    history.edit(0, 0, u"x", EditKind::Typing);
    QVERIFY(!history.canRedo());
    QCOMPARE(history.redo(), std::nullopt);
    QCOMPARE(store.text(), QStringLiteral("xab"));
    // Two undos, one for "x" and one for "ab", must reach the empty text. A leftover "cd" step
    // would show up here.
    history.undo();
    history.undo();
    QCOMPARE(store.text(), QString());
}

void TestUndoHistory::nextStepsSayWhatTheyReplace()
{
    TextStore store;
    // Appended straight to the store before the history exists, so these digits are not a step and
    // nextUndo() starts out empty.
    store.append(QStringLiteral("0123456789"));
    UndoHistory history(store);
    QVERIFY(!history.nextUndo());
    history.edit(2, 3, u"ab", EditKind::Other); // "01ab56789"
    // The range is in the text as it stands now: undo would replace the two characters "ab",
    // whereas the redo checked below would replace the three of "234".
    QCOMPARE(history.nextUndo()->position, 2);
    QCOMPARE(history.nextUndo()->length, 2);
    QVERIFY(!history.nextRedo());
    history.undo();
    QCOMPARE(history.nextRedo()->position, 2);
    QCOMPARE(history.nextRedo()->length, 3);
    QVERIFY(!history.nextUndo());
}

void TestUndoHistory::undoOfDeletingEverythingPutsTheSameChunksBack()
{
    // The deleted text is kept as the chunks that held it and comes back as them: no
    // copy of the document, however large, on delete, undo or redo.
    TextStore store(16);
    // Holding the strings here keeps their buffers alive, so the address comparison below can't be
    // met by a freed and reused buffer.
    QList<QString> parts;
    for (int i = 0; i < 200; ++i)
        parts.append(QStringLiteral("line %1 of text\r\n").arg(i, 3, 10, QLatin1Char('0')).left(16));
    for (const QString &part : parts)
        store.append(part);
    const QString before = store.text();
    UndoHistory history(store);

    // The second round deletes the chunks that the first round's last undo put back, so a copy
    // made by redo or by that undo would fail its address check.
    for (int round = 0; round < 2; ++round) {
        history.edit(0, store.length(), {}, EditKind::Other);
        QVERIFY(store.isEmpty());
        QCOMPARE(history.undo(), before.size());
        QCOMPARE(store.text(), before);
        // Compares addresses, not contents: an equal copy of the text would fail.
        for (qsizetype i = 0; i < parts.size(); ++i)
            QCOMPARE(store.chunkAt(i * 16).text.data(), parts[i].constData());
        QVERIFY(history.redo());
        QVERIFY(store.isEmpty());
        // The text has to be back before clear() drops the steps, as the next round needs a full
        // store and could no longer undo to get it.
        history.undo();
        history.clear();
    }
}

QTEST_MAIN(TestUndoHistory)
#include "tst_undo_history.moc"
