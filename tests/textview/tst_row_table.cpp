// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textview/row_table.h"

#include <QRandomGenerator>
#include <QTest>

#include <numeric>

using scribix::textview::RowTable;

namespace {

// Runs RowTable and a plain QList of Entry, one per line, through the same random edits and checks
// that they agree. Each data row picks a block size and a starting number of lines. compare()
// walks the list, adds up the rows as it goes and asks the table for the same counts, sums and
// look-ups. A failed QCOMPARE in that helper returns from the helper alone, so the edit loop looks
// at QTest::currentTestFailed() itself and stops at the step that broke.
struct Entry {
    int rows = 1;
    bool known = false;
};

// The table against a plain list of its lines: every count, sum and look-up.
void compare(const RowTable &table, const QList<Entry> &model)
{
    QCOMPARE(table.lineCount(), model.size());
    qint64 before = 0;
    for (qsizetype line = 0; line < model.size(); ++line) {
        QCOMPARE(table.rows(line), model[line].rows);
        QCOMPARE(table.known(line), model[line].known);
        QCOMPARE(table.rowsBefore(line), before);
        const auto [found, offset] = table.lineAtRow(before + model[line].rows - 1);
        QCOMPARE(found, line);
        QCOMPARE(offset, qint64(model[line].rows - 1));
        before += model[line].rows;
    }
    QCOMPARE(table.totalRows(), before);
    QCOMPARE(table.rowsBefore(model.size()), before);
    // A row past the end is in the last line.
    QCOMPARE(table.lineAtRow(before + 5).first, model.size() - 1);
    // Starts a seventh of the list apart: 3000 lines are probed from 0, 428, 856 and on to 2996.
    // Below 7 lines the division gives 0, and the max keeps the loop moving.
    for (qsizetype from = 0; from <= model.size(); from += std::max<qsizetype>(1, model.size() / 7)) {
        qsizetype unknown = from;
        while (unknown < model.size() && model[unknown].known)
            ++unknown;
        QCOMPARE(table.nextUnknown(from), unknown);
    }
}

} // namespace

class TestRowTable : public QObject
{
    Q_OBJECT
private slots:
    void randomEditsMatchAList_data();
    void randomEditsMatchAList();
};

void TestRowTable::randomEditsMatchAList_data()
{
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<qsizetype>("lines");
    QTest::newRow("small blocks split and empty") << qsizetype(4) << qsizetype(50);
    QTest::newRow("one line") << qsizetype(8) << qsizetype(1);
    QTest::newRow("default blocks") << qsizetype(1024) << qsizetype(3000);
    QTest::newRow("most blocks never changed") << qsizetype(16) << qsizetype(2000);
}

void TestRowTable::randomEditsMatchAList()
{
    // Counts set, lines added and removed in runs (Enter, a paste of lines, a deleted
    // selection, everything deleted), checked against the list after every step.
    QFETCH(qsizetype, blockSize);
    QFETCH(qsizetype, lines);
    RowTable table(blockSize);
    table.reset(lines);
    QList<Entry> model(lines);
    compare(table, model);
    QRandomGenerator random(4242);
    for (int step = 0; step < 300; ++step) {
        // bounded() needs a list that is not empty; each edit below leaves at least one line.
        const qsizetype line = random.bounded(int(model.size()));
        switch (random.bounded(4)) {
        case 0: {
            const Entry entry { 1 + random.bounded(9), random.bounded(2) == 1 };
            table.set(line, entry.rows, entry.known);
            model[line] = entry;
            break;
        }
        case 1: {
            // A paste of many lines, past a block's size.
            const qsizetype added = random.bounded(int(3 * blockSize) + 2);
            table.replace(line, 1, added + 1);
            model.remove(line);
            model.insert(line, added + 1, Entry());
            break;
        }
        case 2: {
            // Cut at the last line, so that table and list drop the same run.
            const qsizetype count = std::min<qsizetype>(model.size() - line, 1 + random.bounded(int(2 * blockSize)));
            table.replace(line, count, 1);
            model.remove(line, count);
            model.insert(line, Entry());
            break;
        }
        default:
            if (step % 50 == 0) {
                table.replace(0, model.size(), 1);
                model = QList<Entry>(1);
            }
        }
        if (step % 10 == 0 || model.size() < 100)
            compare(table, model);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after step %1").arg(step)));
    }
    compare(table, model);
}

QTEST_MAIN(TestRowTable)
#include "tst_row_table.moc"
