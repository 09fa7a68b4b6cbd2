// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"
#include "calculator/frm_calc.h"

#include "platform/text_area.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using scribix::calculator::frmcalc;
using scribix::platform::Form;
using scribix::platform::TextArea;

// The main window's View, Calculator and Format commands, as a user reaches them
// through the menu.
class TestCalculatorAndFormat : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls this before each test function and again before each data row, so the tests
    // share no window and may run in any order or alone.
    void init();
    void cleanup();
    void viewCalculatorTwiceLeavesOneWindow();
    void reopenedCalculatorStartsAfreshButKeepsTheFirstOperand();
    void closingTheMainWindowClosesTheCalculator();
    void schemeBeforeTheCalculatorWasOpened_data();
    void schemeBeforeTheCalculatorWasOpened();
    void reopenedCalculatorIsBlackOnWhiteAgain();
    void alignmentItems();
    void readOnlyTwiceLeavesTheTextEditable();

private:
    // Triggers the item's QAction directly, so no menu has to open and no shortcut is involved.
    // The result of menuItem() is dereferenced at once, so the name must belong to an existing
    // item.
    void choose(const char *item) const { m_window->main.menuItem(QString::fromLatin1(item))->trigger(); }
    // Takes button captions separated by single or repeated spaces, as in "8 X 5".
    void click(const QString &keys) const;
    QStringList checkedOf(std::initializer_list<const char *> items) const;
    // The colour is looked up through the widget's own foreground role, so the tests need not know
    // which palette entry the display paints with.
    static QColor foreOf(const QWidget &w) { return w.palette().color(w.foregroundRole()); }
    static QColor backOf(const QWidget &w) { return w.palette().color(w.backgroundRole()); }

    // Owns the main window and its test doubles. It is null between tests, so the helpers above
    // work only after init().
    std::unique_ptr<MainWindowFixture> m_window;
};

void TestCalculatorAndFormat::init()
{
    // Expected readouts such as "5." are written with a point, so the default locale is pinned
    // rather than taken from the machine.
    QLocale::setDefault(QLocale::c());
    // Assigning the result of make_unique would build the new fixture before destroying the old
    // one. Emptying the pointer first keeps two main windows from existing at once; after a normal
    // cleanup() it does nothing.
    cleanup();
    m_window = std::make_unique<MainWindowFixture>();
    // A failure here makes QTest skip the test function, so the tests can rely on an active
    // window.
    QVERIFY(m_window->showActive());
}

void TestCalculatorAndFormat::cleanup()
{
    m_window.reset();
}

// Presses the calculator's real buttons with the mouse, found by their captions among the children
// of its window. The calculator must have been opened first, since a click needs a visible button.
void TestCalculatorAndFormat::click(const QString &keys) const
{
    const QList<QPushButton *> buttons = m_window->main.frmcalc().window()->findChildren<QPushButton *>();
    for (const QString &caption : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto key
            = std::find_if(buttons.begin(), buttons.end(), [&](const QPushButton *b) { return b->text() == caption; });
        // QVERIFY returns only from this helper. The test is marked as failed but goes on running
        // in its caller, without the remaining keys.
        QVERIFY(key != buttons.end());
        QTest::mouseClick(*key, Qt::LeftButton);
    }
}

QStringList TestCalculatorAndFormat::checkedOf(std::initializer_list<const char *> items) const
{
    // Results keep the order of the argument list. Comparing with a list of one name therefore
    // checks two things: that item is marked and none of the others is.
    QStringList checked;
    for (const char *item : items)
        if (m_window->main.menuItem(QString::fromLatin1(item))->isChecked())
            checked << QString::fromLatin1(item);
    return checked;
}

void TestCalculatorAndFormat::viewCalculatorTwiceLeavesOneWindow()
{
    choose("mnuViewCalc");
    frmcalc &calc = m_window->main.frmcalc();
    QWidget *window = calc.window();
    // The window system activates windows asynchronously, so the test waits instead of asking
    // once.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Without a parent widget the calculator is an independent top-level window, not one tied to
    // the main window.
    QVERIFY(!window->parentWidget());
    // QIcon has no equality operator, so the two icons are compared as rendered images.
    QCOMPARE(window->windowIcon().pixmap(32).toImage(), m_window->main.window()->windowIcon().pixmap(32).toImage());
    // Leaves a half-finished sum: 5 on the display and the multiplication by 8 still pending.
    click(QStringLiteral("8 X 5"));

    // The main window is usable meanwhile; the second command brings the calculator back.
    m_window->main.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window->main.window()));
    QVERIFY(window->isVisible());
    // This time the command arrives through its F11 key, typed in the text area, not through
    // choose().
    QTest::keyClick(m_window->main.txtNotepad().widget(), Qt::Key_F11);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(&m_window->main.frmcalc(), &calc);
    QCOMPARE(calc.window(), window);
    // The parentheses keep the preprocessor from splitting the braced list at its comma into two
    // macro arguments.
    QCOMPARE(m_window->doubles.forms.loaded(), (QList<Form *> { &m_window->main, &calc }));
    QCOMPARE(calc.Readout().text(), QStringLiteral("5."));
    // Finishing the sum gives 8 X 5 = 40, which shows that the second command kept the operand and
    // operator entered before it.
    click(QStringLiteral("="));
    QCOMPARE(calc.Readout().text(), QStringLiteral("40"));
    // Nothing sets the Calculator item's mark.
    QVERIFY(!m_window->main.menuItem(QStringLiteral("mnuViewCalc"))->isChecked());
}

void TestCalculatorAndFormat::reopenedCalculatorStartsAfreshButKeepsTheFirstOperand()
{
    choose("mnuViewCalc");
    frmcalc &calc = m_window->main.frmcalc();
    // 6 X 7 = gives 42, + takes 42 as the first operand, and 2 starts a second one. Closing now
    // interrupts a pending addition.
    click(QStringLiteral("6 X 7 = + 2"));
    QAction *item = m_window->main.menuItem(QStringLiteral("mnuViewCalc"));
    // The command leaves the mark alone, so it is set by hand to give the closing calculator
    // something to clear.
    item->setChecked(true);
    calc.window()->close();
    QVERIFY(!calc.isLoaded());
    QVERIFY(!item->isChecked());
    QCOMPARE(m_window->doubles.forms.loaded(), QList<Form *> { &m_window->main });

    choose("mnuViewCalc");
    // Closing unloads the form but keeps the object, which is how the first operand can outlive
    // the window.
    QCOMPARE(&m_window->main.frmcalc(), &calc);
    QCOMPARE(calc.Readout().text(), QStringLiteral("0."));
    QCOMPARE(calc.engine().state().PendingOperator, QLatin1Char(' '));
    // std::get throws if the variant holds another type, so this line also checks that the operand
    // is kept as text.
    QCOMPARE(std::get<QString>(calc.engine().state().FirstOperand), QStringLiteral("42"));
    // With no operator pending, = leaves the 3 as entered. Had the addition survived the
    // reopening, the result would be 42 + 3 = 45.
    click(QStringLiteral("3 ="));
    QCOMPARE(calc.Readout().text(), QStringLiteral("3."));
}

void TestCalculatorAndFormat::closingTheMainWindowClosesTheCalculator()
{
    choose("mnuViewCalc");
    frmcalc &calc = m_window->main.frmcalc();
    QAction *item = m_window->main.menuItem(QStringLiteral("mnuViewCalc"));
    item->setChecked(true);
    // The calculator goes while the main window is still unloading: its mark is cleared
    // on the menu that still exists then.
    bool checkedWhenCalculatorWent = true;
    // Both flags start with the value the test rejects, so it also fails if the signal never
    // comes.
    bool mainLoadedWhenCalculatorWent = false;
    // Sender and receiver live in the same thread, so the lambda runs inside the close() call
    // below and sees the state at the moment of unloading, not afterwards.
    connect(&calc, &Form::unloaded, this, [&] {
        mainLoadedWhenCalculatorWent = m_window->main.isLoaded();
        checkedWhenCalculatorWent = item->isChecked();
    });
    m_window->main.window()->close();
    QVERIFY(!m_window->main.isLoaded());
    QVERIFY(!calc.isLoaded());
    QVERIFY(mainLoadedWhenCalculatorWent);
    QVERIFY(!checkedWhenCalculatorWent);
    QVERIFY(m_window->doubles.forms.loaded().isEmpty());
}

// Each row names a Format item with the text and background colours expected on the calculator's
// display.
void TestCalculatorAndFormat::schemeBeforeTheCalculatorWasOpened_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<QColor>("back");
    QTest::newRow("purple and yellow") << "mnuFormatColorspy" << QColor(128, 128, 255) << QColor(255, 255, 128);
    QTest::newRow("blue and white") << "mnuFormatColorsbw" << QColor(255, 255, 255) << QColor(0, 0, 192);
    QTest::newRow("black and silver") << "mnuFormatColorsBS" << QColor(128, 128, 128) << QColor(0, 0, 0);
    // This foreground follows the desktop's palette, so the expected value is read from it when
    // the rows are built instead of being written as a number.
    QTest::newRow("white and black") << "mnuFormatColorswb" << QApplication::palette().color(QPalette::ButtonText)
                                     << QColor(255, 255, 255);
}

void TestCalculatorAndFormat::schemeBeforeTheCalculatorWasOpened()
{
    QFETCH(QString, item);
    QFETCH(QColor, fore);
    QFETCH(QColor, back);
    // The item comes from the row as a QString, while choose() takes a C string, so it is
    // triggered directly.
    m_window->main.menuItem(item)->trigger();
    // The empty text area shows the scheme's background.
    QCOMPARE(m_window->main.txtNotepad().widget()->grab().toImage().pixelColor(100, 100), back);
    // The scheme reached the display: the calculator is loaded, hidden.
    frmcalc &calc = m_window->main.frmcalc();
    QVERIFY(calc.isLoaded());
    QVERIFY(!calc.window()->isVisible());
    QCOMPARE(m_window->doubles.forms.loaded(), (QList<Form *> { &m_window->main, &calc }));
    QCOMPARE(foreOf(calc.Readout()), fore);
    QCOMPARE(backOf(calc.Readout()), back);
    QCOMPARE(checkedOf({ "mnuFormatColorswb", "mnuFormatColorspy", "mnuFormatColorsbw", "mnuFormatColorsBS" }),
        QStringList { item });

    // Opening it shows those colours and does not load it again.
    QSignalSpy loaded(&calc, &Form::loaded);
    choose("mnuViewCalc");
    QVERIFY(QTest::qWaitForWindowExposed(calc.window()));
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(foreOf(calc.Readout()), fore);
    QCOMPARE(backOf(calc.Readout()), back);
    // The palette tells only which colour is set; the grabbed pixel shows that it is really
    // painted.
    QCOMPARE(calc.Readout().grab().toImage().pixelColor(calc.Readout().rect().center()), back);
}

// Loading the form again resets the display's colours, but the Format menu keeps its mark. Until a
// scheme is chosen again the two disagree, and this test pins that down.
void TestCalculatorAndFormat::reopenedCalculatorIsBlackOnWhiteAgain()
{
    choose("mnuViewCalc");
    frmcalc &calc = m_window->main.frmcalc();
    choose("mnuFormatColorsbw");
    QCOMPARE(backOf(calc.Readout()), QColor(0, 0, 192));
    calc.window()->close();
    choose("mnuViewCalc");
    QCOMPARE(foreOf(calc.Readout()), QColor(Qt::black));
    QCOMPARE(backOf(calc.Readout()), QColor(Qt::white));
    QVERIFY(m_window->main.menuItem(QStringLiteral("mnuFormatColorsbw"))->isChecked());
    // Choosing the item that is already marked must still apply its colours; treating it as no
    // change would leave the display black on white.
    choose("mnuFormatColorsbw");
    QCOMPARE(foreOf(calc.Readout()), QColor(Qt::white));
    QCOMPARE(backOf(calc.Readout()), QColor(0, 0, 192));
    QCOMPARE(checkedOf({ "mnuFormatColorswb", "mnuFormatColorspy", "mnuFormatColorsbw", "mnuFormatColorsBS" }),
        QStringList { "mnuFormatColorsbw" });
}

void TestCalculatorAndFormat::alignmentItems()
{
    // Collects the marks of the three alignment items afresh on each call, so every comparison
    // below sees the state after the latest command.
    const auto marks = [this] { return checkedOf({ "mnuFormatLeft", "mnuFormatCenter", "mnuFormatRight" }); };
    TextArea &text = m_window->main.txtNotepad();
    text.setText(QStringLiteral("a short line\r\nand a much longer second line of text"));
    choose("mnuFormatCenter");
    QCOMPARE(marks(), QStringList { "mnuFormatCenter" });
    QCOMPARE(text.alignment(), TextArea::Center);
    choose("mnuFormatRight");
    QCOMPARE(marks(), QStringList { "mnuFormatRight" });
    QCOMPARE(text.alignment(), TextArea::Right);
    choose("mnuFormatLeft");
    QCOMPARE(marks(), QStringList { "mnuFormatLeft" });
    QCOMPARE(text.alignment(), TextArea::Left);
    // The checked item again repeats the same settings.
    choose("mnuFormatLeft");
    QCOMPARE(marks(), QStringList { "mnuFormatLeft" });
    QCOMPARE(text.alignment(), TextArea::Left);
}

void TestCalculatorAndFormat::readOnlyTwiceLeavesTheTextEditable()
{
    TextArea &text = m_window->main.txtNotepad();
    QAction *item = m_window->main.menuItem(QStringLiteral("mnuFormatRead"));
    // This text must survive the typing below while the area is locked.
    text.setText(QStringLiteral("kept"));
    text.setFocus();
    choose("mnuFormatRead");
    QVERIFY(text.locked());
    QVERIFY(item->isChecked());
    QTest::keyClicks(text.widget(), QStringLiteral("typed"));
    QCOMPARE(text.text(), QStringLiteral("kept"));
    // Commands that set the text still do.
    text.setText(QStringLiteral("replaced"));
    QCOMPARE(text.text(), QStringLiteral("replaced"));
    choose("mnuFormatRead");
    QVERIFY(!text.locked());
    QVERIFY(!item->isChecked());
    // Puts the caret after the last character, so the typed mark lands at the end whatever
    // position setText() left behind.
    text.setSelStart(text.text().size());
    QTest::keyClicks(text.widget(), QStringLiteral("!"));
    QCOMPARE(text.text(), QStringLiteral("replaced!"));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file, not in a header.
QTEST_MAIN(TestCalculatorAndFormat)
#include "tst_calculator_and_format.moc"
