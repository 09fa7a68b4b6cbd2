// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "format/color_schemes.h"
#include "format/format_commands.h"

#include "fake_text_area.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

using scribix::format::Scheme;
using scribix::platform::TextArea;

// Checks that the format commands keep a text area and its menu items in step: alignment, the
// read-only flag and the four colour schemes. Each command gets a fake text area and real QAction
// objects, and the test then reads back both the area's state and the check marks. The colour
// commands also paint a second widget, for which a label stands in. One check changes the
// application's palette for a moment to see which of its colours a scheme picks up.
class TestFormatCommands : public QObject
{
    Q_OBJECT
private slots:
    void alignment_data();
    void alignment();
    void readOnlyFollowsTheLockedFlag();
    void colorSchemes_data();
    void colorSchemes();
    void whiteAndBlackUsesTheSystemButtonText();
};

void TestFormatCommands::alignment_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Object name of the one item that should carry the mark afterwards.
    QTest::addColumn<QString>("checked");
    QTest::newRow("left to centre") << int(TextArea::Left) << int(TextArea::Center) << "center";
    QTest::newRow("centre to right") << int(TextArea::Center) << int(TextArea::Right) << "right";
    QTest::newRow("right to left") << int(TextArea::Right) << int(TextArea::Left) << "left";
    // Choosing the item that is already marked must not clear its mark, as a plain toggle would.
    QTest::newRow("the checked item again") << int(TextArea::Center) << int(TextArea::Center) << "center";
}

void TestFormatCommands::alignment()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, checked);
    FakeTextArea text;
    // The actions belong to no QActionGroup, so Qt does not make them exclusive; clearing the old
    // mark is up to alignText.
    QAction left, center, right;
    for (QAction *item : { &left, &center, &right })
        item->setCheckable(true);
    left.setObjectName(QStringLiteral("left"));
    center.setObjectName(QStringLiteral("center"));
    right.setObjectName(QStringLiteral("right"));
    const scribix::format::AlignmentItems items { left, center, right };
    // The first call only sets up the starting alignment and its mark; the second is the change
    // being tested.
    scribix::format::alignText(text, TextArea::Alignment(from), items);
    scribix::format::alignText(text, TextArea::Alignment(to), items);
    QCOMPARE(int(text.alignment()), to);
    QStringList marks;
    for (QAction *item : { &left, &center, &right })
        if (item->isChecked())
            marks << item->objectName();
    // Comparing the whole list catches a mark left behind as well as a missing one.
    QCOMPARE(marks, QStringList { checked });
}

void TestFormatCommands::readOnlyFollowsTheLockedFlag()
{
    FakeTextArea text;
    QAction item;
    item.setCheckable(true);
    scribix::format::toggleReadOnly(text, item);
    QVERIFY(text.locked());
    QVERIFY(item.isChecked());
    scribix::format::toggleReadOnly(text, item);
    QVERIFY(!text.locked());
    QVERIFY(!item.isChecked());
    // The locked flag decides, not a stale check mark.
    item.setChecked(true);
    scribix::format::toggleReadOnly(text, item);
    QVERIFY(text.locked());
    QVERIFY(item.isChecked());
    // The opposite mismatch: locked but unmarked. The command has to unlock, where going by the
    // mark would lock again.
    text.setLocked(true);
    item.setChecked(false);
    scribix::format::toggleReadOnly(text, item);
    QVERIFY(!text.locked());
    QVERIFY(!item.isChecked());
}

void TestFormatCommands::colorSchemes_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");
    QTest::newRow("purple and yellow") << int(Scheme::PurpleAndYellow) << QColor(128, 128, 255)
                                       << QColor(255, 255, 128);
    QTest::newRow("blue and white") << int(Scheme::BlueAndWhite) << QColor(255, 255, 255) << QColor(0, 0, 192);
    QTest::newRow("black and silver") << int(Scheme::BlackAndSilver) << QColor(128, 128, 128) << QColor(0, 0, 0);
    // The text colour comes from the running application's palette, so the expected value is read
    // from there and not written as numbers.
    QTest::newRow("white and black") << int(Scheme::WhiteAndBlack)
                                     << QGuiApplication::palette().color(QPalette::ButtonText) << QColor(255, 255, 255);
}

void TestFormatCommands::colorSchemes()
{
    QFETCH(int, scheme);
    QFETCH(QColor, fore);
    QFETCH(QColor, back);
    FakeTextArea text;
    QLabel readout;
    // The return type has to be spelled out: a deduced one would try to copy the label, and
    // widgets cannot be copied.
    const auto display = [&]() -> QWidget & { return readout; };
    std::array<QAction, 4> actions;
    std::array<QAction *, 4> items {};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = &actions[i];
        actions[i].setCheckable(true);
    }
    // Start from another scheme so that every mark has to move.
    const Scheme other = Scheme(scheme) == Scheme::BlueAndWhite ? Scheme::BlackAndSilver : Scheme::BlueAndWhite;
    // For BlueAndWhite the start is BlackAndSilver, for the other three it is BlueAndWhite, so
    // colours and marks both have to change in the second call.
    scribix::format::applyColorScheme(other, text, display, items);
    scribix::format::applyColorScheme(Scheme(scheme), text, display, items);

    QCOMPARE(text.foreColor, fore);
    QCOMPARE(text.backColor, back);
    QCOMPARE(readout.palette().color(readout.foregroundRole()), fore);
    QCOMPARE(readout.palette().color(readout.backgroundRole()), back);
    // A child widget does not paint its palette's background by itself, so without this flag the
    // new back colour would not show.
    QVERIFY(readout.autoFillBackground());
    for (std::size_t i = 0; i < items.size(); ++i)
        QCOMPARE(items[i]->isChecked(), int(i) == scheme);
}

void TestFormatCommands::whiteAndBlackUsesTheSystemButtonText()
{
    // Under the usual colours button text is black like the design's default: give it
    // a colour of its own to see where the scheme takes it from.
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::ButtonText, QColor(10, 20, 30));
    QApplication::setPalette(palette);
    FakeTextArea text;
    QLabel readout;
    std::array<QAction, 4> actions;
    std::array<QAction *, 4> items { &actions[0], &actions[1], &actions[2], &actions[3] };
    scribix::format::applyColorScheme(
        Scheme::WhiteAndBlack, text, [&]() -> QWidget & { return readout; }, items);
    // The palette is shared by the whole application and QCOMPARE returns from the function when
    // it fails, so it is put back before the comparisons.
    QApplication::setPalette(saved);
    QCOMPARE(text.foreColor, QColor(10, 20, 30));
    QCOMPARE(readout.palette().color(readout.foregroundRole()), QColor(10, 20, 30));
}

QTEST_MAIN(TestFormatCommands)
#include "tst_format_commands.moc"
