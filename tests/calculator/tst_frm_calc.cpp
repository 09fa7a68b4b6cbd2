// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calculator/frm_calc.h"

#include "platform/units.h"

#include "test_desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using scribix::calculator::frmcalc;
using scribix::platform::twipsRect;

// Drives the calculator window the way a user does, through its real buttons, key events and
// window calls, and reads the outcome from the readout label, the accessibility interface and the
// engine's state. Qt Test runs init() and cleanup() around each test and each data row, so nothing
// computed in one case reaches the next. A test loads or shows the form first; click() then splits
// a string of captions and has key() find the button for each one. The functions ending in _data
// only fill the table that the test of the same name fetches row by row.
class TestFrmCalc : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowAsDesigned();
    void keysAsDesigned_data();
    void keysAsDesigned();
    void tabOrderStartsAtZero();
    void clickedKeysCompute_data();
    void clickedKeysCompute();
    void keyboardActivatesTheFocusedKeyOnly();
    void divideByZeroAsksTheMessageBox();
    void unloadKeepsTheFirstOperandOnly();
    void readoutLoadsTheWindowHidden();
    void eachLoadStartsBlackOnWhite();
    void unloadAndEndClearTheMainCheckMark();
    void showingAgainKeepsTheState();
    void longNumbersShowTheirNewestDigits();

private:
    QPushButton *key(const QString &caption) const;
    void click(const QString &keys) const;

    // Declared before m_calc so that implicit destruction, which runs in reverse, also ends the
    // calculator before the desktop it was built on.
    std::unique_ptr<TestDesktop> m_desktop;
    std::unique_ptr<frmcalc> m_calc;
    QIcon m_icon;
};

// The default locale is process-wide; pinning it to C keeps the machine's regional settings out of
// the expected texts. The desktop must exist before the calculator, whose constructor takes it.
void TestFrmCalc::init()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::darkCyan);
    m_icon = QIcon(picture);
    QLocale::setDefault(QLocale::c());
    m_desktop = std::make_unique<TestDesktop>();
    m_calc = std::make_unique<frmcalc>(m_desktop->desktop, m_icon);
}

// The calculator goes first because it was constructed on the desktop. Resetting an empty pointer
// does nothing, so a test may already have destroyed m_calc itself.
void TestFrmCalc::cleanup()
{
    m_calc.reset();
    m_desktop.reset();
}

// Finds a key by its exact caption, so "C" does not match "CE". The search is made anew for each
// press because an unload replaces the buttons. An unknown caption aborts the whole program
// through qFatal, which does not return, hence no return value after it.
QPushButton *TestFrmCalc::key(const QString &caption) const
{
    for (QPushButton *button : m_calc->window()->findChildren<QPushButton *>())
        if (button->text() == caption)
            return button;
    qFatal("no key %s", qPrintable(caption));
}

// Presses one key per space-separated caption: "4 + 3 CE 1 =" makes six clicks, CE being one key.
// Empty parts are skipped so that a trailing space does not send an empty caption to key() and
// abort the run.
void TestFrmCalc::click(const QString &keys) const
{
    for (const QString &caption : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QTest::mouseClick(key(caption), Qt::LeftButton);
}

void TestFrmCalc::windowAsDesigned()
{
    m_calc->showModeless();
    QWidget *window = m_calc->window();
    // Showing is asynchronous on many platforms, so the geometry is only read once the window has
    // been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->objectName(), QStringLiteral("frmcalc"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tallymax"));
    QCOMPARE(window->windowType(), Qt::Tool);
    QVERIFY(!window->parentWidget());
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(window->size(), QSize(218, 198));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // The position is measured from the corner of the window's own screen, so the check also holds
    // where that screen does not begin at (0, 0).
    QCOMPARE(window->geometry().topLeft(), window->screen()->geometry().topLeft() + QPoint(172, 94));
    // Copies of a QIcon share their cache key, so this proves the window carries the very icon
    // passed in, not one that merely looks alike.
    QCOMPARE(window->windowIcon().cacheKey(), m_icon.cacheKey());
    // QFont::family() gives the family asked for, not the one matched, so this passes on a machine
    // without that font.
    QCOMPARE(window->font().family(), QStringLiteral("System"));
    QCOMPARE(window->font().pointSizeF(), 9.75);
    QVERIFY(window->font().bold());

    QLabel &readout = m_calc->Readout();
    QCOMPARE(readout.objectName(), QStringLiteral("Readout"));
    QCOMPARE(readout.geometry(), twipsRect(120, 105, 3000, 375));
    QCOMPARE(readout.alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(readout.frameShape() != QFrame::NoFrame);
    QCOMPARE(readout.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(readout.font().pointSizeF(), 12.0);
    QVERIFY(readout.font().bold());
    QCOMPARE(readout.focusPolicy(), Qt::NoFocus);
    QCOMPARE(readout.text(), QStringLiteral("0."));
}

// Positions and widths are in twips, and the height is 480 in each row. Keys sit 600 apart with a
// gap of 120; the "0" key spans two columns, 480 + 120 + 480 = 1080. The operator indexes follow
// neither the layout nor the tab order: 0 is "/" and 4 is "=".
void TestFrmCalc::keysAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("spoken");
    const struct {
        const char *name, *caption;
        int left, top, width;
        const char *spoken;
    } keys[] = {
        { "Number(7)", "7", 120, 600, 480, "7" },
        { "Number(8)", "8", 720, 600, 480, "8" },
        { "Number(9)", "9", 1320, 600, 480, "9" },
        { "Cancel", "C", 2040, 600, 480, "clear" },
        { "CancelEntry", "CE", 2640, 600, 480, "clear entry" },
        { "Number(4)", "4", 120, 1200, 480, "4" },
        { "Number(5)", "5", 720, 1200, 480, "5" },
        { "Number(6)", "6", 1320, 1200, 480, "6" },
        { "Operator(1)", "+", 2040, 1200, 480, "plus" },
        { "Operator(3)", "-", 2640, 1200, 480, "minus" },
        { "Number(1)", "1", 120, 1800, 480, "1" },
        { "Number(2)", "2", 720, 1800, 480, "2" },
        { "Number(3)", "3", 1320, 1800, 480, "3" },
        { "Operator(2)", "X", 2040, 1800, 480, "multiply" },
        { "Operator(0)", "/", 2640, 1800, 480, "divide" },
        { "Number(0)", "0", 120, 2400, 1080, "0" },
        { "Decimal", ".", 1320, 2400, 480, "decimal point" },
        { "Operator(4)", "=", 2040, 2400, 480, "equals" },
        { "Percent", "%", 2640, 2400, 480, "percent" },
    };
    for (const auto &k : keys)
        QTest::newRow(k.name) << QString::fromLatin1(k.name) << QString::fromLatin1(k.caption)
                              << twipsRect(k.left, k.top, k.width, 480) << QString::fromLatin1(k.spoken);
}

void TestFrmCalc::keysAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, rect);
    QFETCH(QString, spoken);
    // Loading is enough here: the keys have their geometry, fonts and names before the window is
    // ever shown.
    m_calc->load();
    auto *button = m_calc->window()->findChild<QPushButton *>(name);
    // findChild gives null for a missing name or another widget type; stopping here keeps the next
    // lines from dereferencing it.
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    // What a screen reader says for the key: a word, not the caption's sign.
    QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), spoken);
    QCOMPARE(button->geometry(), rect);
    QCOMPARE(button->font(), m_calc->window()->font());
}

// The focus chain is a ring through the window and its children, so the walk ends when it comes
// back to Number(0). The loop tests at its end because it starts on that same widget. The cast
// requires that only push buttons accept Tab; a new control of another kind with Tab focus would
// break it.
void TestFrmCalc::tabOrderStartsAtZero()
{
    m_calc->load();
    QStringList order;
    QWidget *w = m_calc->Number(0);
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << static_cast<QPushButton *>(w)->text();
        w = w->nextInFocusChain();
    } while (w != m_calc->Number(0));
    QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("0 1 2 3 4 5 6 7 8 9 C CE + - X / = % ."));
}

// An entry shows a trailing point ("0."), a computed result does not ("15"). Percent works without
// "=": 50 becomes 0.5 at once. CE drops only the number being typed, so 4 + 3 CE 1 gives 4 + 1 =
// 5, while C returns the readout to its starting text.
void TestFrmCalc::clickedKeysCompute_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::newRow("add") << "1 2 + 3 ="
                         << "15";
    QTest::newRow("subtract") << "9 - 4 ="
                              << "5";
    QTest::newRow("multiply") << "6 X 7 ="
                              << "42";
    QTest::newRow("divide") << "8 / 0 . 5 ="
                            << "16";
    QTest::newRow("percent") << "5 0 %"
                             << "0.5";
    QTest::newRow("clear entry") << "4 + 3 CE 1 ="
                                 << "5";
    QTest::newRow("clear") << "7 + 6 C"
                           << "0.";
}

void TestFrmCalc::clickedKeysCompute()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    m_calc->showModeless();
    click(keys);
    QCOMPARE(m_calc->Readout().text(), display);
    // A screen reader names the display and reads the number beside the name.
    QAccessibleInterface *readout = QAccessible::queryAccessibleInterface(&m_calc->Readout());
    QCOMPARE(readout->text(QAccessible::Name), QStringLiteral("Display"));
    QCOMPARE(readout->text(QAccessible::Description), display);
}

// The expected texts follow the focus: Tab moves from 0 to 1 and Space gives "1."; Tab moves to 2
// and Return gives "12."; the keypad's Enter, a key code of its own in Qt, presses 2 again for
// "122.".
void TestFrmCalc::keyboardActivatesTheFocusedKeyOnly()
{
    m_calc->showModeless();
    QWidget *window = m_calc->window();
    // Until the window is active the application has no focus widget to send keys to.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), m_calc->Number(0));
    // Digits typed on the keyboard are no key presses.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("57+"));
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("0."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("1."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("12."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("122."));
}

void TestFrmCalc::divideByZeroAsksTheMessageBox()
{
    m_calc->showModeless();
    click(QStringLiteral("5 / 0 ="));
    // Checked before first() is called, which must not be used on an empty list; a failing
    // QCOMPARE leaves the function.
    QCOMPARE(m_desktop->messageBox.shown().size(), 1);
    const ScriptedMessageBox::Shown &box = m_desktop->messageBox.shown().first();
    QCOMPARE(box.prompt, QStringLiteral("Can't divide by zero"));
    QCOMPARE(box.title, QStringLiteral("Calculator"));
    QCOMPARE(box.icon, scribix::platform::MessageBox::Icon::Exclamation);
    QCOMPARE(box.buttons, scribix::platform::MessageBox::Buttons::Ok);
    // The readout goes back to the first operand rather than keeping the 0 that was typed as
    // divisor.
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("5."));
}

// 6 X 7 = gives 42, which "+" takes as the first operand, and 2 is then being typed. After the
// unload the readout, the pending operator (a blank means none) and the operand count start
// afresh, but the 42 is still there.
void TestFrmCalc::unloadKeepsTheFirstOperandOnly()
{
    m_calc->showModeless();
    click(QStringLiteral("6 X 7 = + 2"));
    QVERIFY(m_calc->unload());
    QVERIFY(!m_calc->isLoaded());
    m_calc->showModeless();
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("0."));
    QCOMPARE(m_calc->engine().state().PendingOperator, QLatin1Char(' '));
    QCOMPARE(m_calc->engine().state().OperandCount, qint16(0));
    // std::get throws if the variant holds another type, so this also checks that the operand is
    // kept as text.
    QCOMPARE(std::get<QString>(m_calc->engine().state().FirstOperand), QStringLiteral("42"));
}

void TestFrmCalc::readoutLoadsTheWindowHidden()
{
    // The spy has to exist before Readout() is called, since that call alone triggers the load.
    QSignalSpy loaded(m_calc.get(), &frmcalc::loaded);
    QLabel &readout = m_calc->Readout();
    QVERIFY(m_calc->isLoaded());
    QCOMPARE(loaded.count(), 1);
    QVERIFY(!m_calc->window()->isVisible());
    QCOMPARE(readout.text(), QStringLiteral("0."));
    QCOMPARE(m_desktop->forms.loaded(), QList<scribix::platform::Form *> { m_calc.get() });
    // Showing it afterwards does not load it again.
    m_calc->showModeless();
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(&m_calc->Readout(), &readout);
}

void TestFrmCalc::eachLoadStartsBlackOnWhite()
{
    QLabel *readout = &m_calc->Readout();
    QCOMPARE(readout->palette().color(readout->foregroundRole()), QColor(Qt::black));
    QCOMPARE(readout->palette().color(readout->backgroundRole()), QColor(Qt::white));
    // Without this flag the label would not fill itself with its palette's background, and the
    // white checked above would not be painted.
    QVERIFY(readout->autoFillBackground());
    QPalette blue = readout->palette();
    blue.setColor(readout->backgroundRole(), Qt::blue);
    readout->setPalette(blue);
    QVERIFY(m_calc->unload());
    // The unload gave up the old label, so the pointer must be fetched again; this call also loads
    // the form for the second time.
    readout = &m_calc->Readout();
    QCOMPARE(readout->palette().color(readout->backgroundRole()), QColor(Qt::white));
}

// The signal comes once when closing unloads the form and once more when the form object is
// destroyed, even though it is no longer loaded by then. The spy's count stays readable after its
// sender is gone.
void TestFrmCalc::unloadAndEndClearTheMainCheckMark()
{
    QSignalSpy uncheck(m_calc.get(), &frmcalc::uncheckViewCalc);
    m_calc->showModeless();
    QCOMPARE(uncheck.count(), 0);
    m_calc->window()->close();
    QVERIFY(!m_calc->isLoaded());
    QCOMPARE(uncheck.count(), 1);
    m_calc.reset();
    QCOMPARE(uncheck.count(), 2);
}

void TestFrmCalc::showingAgainKeepsTheState()
{
    m_calc->showModeless();
    click(QStringLiteral("3 +"));
    QWidget *window = m_calc->window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // A second window takes the activation away, so the later showModeless() has to bring the
    // calculator back to the front by itself.
    auto other = std::make_unique<QWidget>();
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other.get()));
    m_calc->showModeless();
    QCOMPARE(m_calc->window(), window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("3."));
    // The sum is still open: the pending "+" and the 3 survive the second showing, so 4 =
    // completes 3 + 4 = 7.
    QCOMPARE(m_calc->engine().state().PendingOperator, QLatin1Char('+'));
    click(QStringLiteral("4 ="));
    QCOMPARE(m_calc->Readout().text(), QStringLiteral("7"));
}

// Compares pixels, because text() holds all the digits whether or not they fit. Both numbers end
// in "123.", so the right end of the two pictures must be identical while the pictures as a whole
// differ.
void TestFrmCalc::longNumbersShowTheirNewestDigits()
{
    m_calc->showModeless();
    QLabel &readout = m_calc->Readout();
    click(QStringLiteral("8 1 2 3"));
    const QImage shortNumber = readout.grab().toImage();
    // Forty digits are far wider than the display.
    click(QStringLiteral("4 5 6 7 8 9 ").repeated(6) + QStringLiteral("1 2 3"));
    QCOMPARE(readout.text(), QStringLiteral("8123") + QStringLiteral("456789").repeated(6) + QStringLiteral("123."));
    const QImage longNumber = readout.grab().toImage();
    // The right end, "123.", is drawn where it was for the short number.
    const QRect inside = readout.contentsRect();
    // Truncated to whole pixels so that the strip does not reach into the digit before it, which
    // is 8 in the short number and 9 in the long one.
    const int tail = int(QFontMetricsF(readout.font()).horizontalAdvance(QStringLiteral("123.")));
    // QRect::right() is the last column inside, hence the + 1: with right() at 199 and a tail of
    // 40 the strip starts at 160 and covers 160 to 199.
    const QRect end(inside.right() + 1 - tail, inside.top(), tail, inside.height());
    QCOMPARE(longNumber.copy(end), shortNumber.copy(end));
    QVERIFY(longNumber != shortNumber);
}

QTEST_MAIN(TestFrmCalc)
#include "tst_frm_calc.moc"
