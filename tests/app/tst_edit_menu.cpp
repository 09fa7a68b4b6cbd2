// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "desktop/keystrokes.h"
#include "desktop/tool_bar.h"
#include "platform/text_area.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Placed on the clipboard before each test. Finding it there afterwards means that the command
// copied nothing, and finding it in the text means that a paste took place.
const QString untouched = QStringLiteral("clipboard before");

} // namespace

// The Edit commands typing real keys at the real text area, with the desktop's own
// clipboard.
class TestEditMenu : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row, so every case starts with a new window and
    // a known clipboard.
    void init();
    void cleanup();
    void clipboardCommands_data();
    void clipboardCommands();
    void clipboardKeysRunNoMenuItem_data();
    void clipboardKeysRunNoMenuItem();
    void deleteRemovesOnlyTheSelection_data();
    void deleteRemovesOnlyTheSelection();
    void selectAllCountsEveryCharacter_data();
    void selectAllCountsEveryCharacter();
    void insertDateAndTime_data();
    void insertDateAndTime();

private:
    // Prepares the text area: the selection starts at the given position and covers the given
    // length, where 0 means just a caret.
    void setUpText(const QString &text, qsizetype start, qsizetype length, bool locked);
    // Runs the command and lets the keys it typed arrive.
    void run(const QString &item);

    // Declared before the window because the fixture receives a bare pointer to it. Members are
    // destroyed in reverse order, so the window goes first and never outlives its key source.
    std::unique_ptr<scribix::platform::QtKeystrokes> m_keys;
    std::unique_ptr<MainWindowFixture> m_window;
};

void TestEditMenu::init()
{
    // Real keystrokes replace whatever the fixture would use by default, so the commands' keys
    // travel through Qt's event handling.
    m_keys = std::make_unique<scribix::platform::QtKeystrokes>();
    m_window = std::make_unique<MainWindowFixture>(m_keys.get());
    QVERIFY(m_window->showActive());
    QApplication::clipboard()->setText(untouched);
    // The clipboard may belong to the desktop and take the new text with a delay, so the test
    // waits until it can be read back.
    QTRY_COMPARE(QApplication::clipboard()->text(), untouched);
}

void TestEditMenu::cleanup()
{
    // insertDateAndTime() changes the default locale. Restoring it here works even when that test
    // stops early at a failed check.
    QLocale::setDefault(QLocale::system());
    // The window must go before the keystrokes object that it was given.
    m_window.reset();
    m_keys.reset();
}

void TestEditMenu::setUpText(const QString &text, qsizetype start, qsizetype length, bool locked)
{
    auto &area = m_window->main.txtNotepad();
    // Start and length count within the new text, so the text has to be in place before the
    // selection is made.
    area.setText(text);
    area.setSelStart(start);
    area.setSelLength(length);
    area.setLocked(locked);
    // A selection cut short, for instance by a range past the end, would otherwise make a later
    // comparison misleading.
    QCOMPARE(area.selLength(), length);
}

void TestEditMenu::run(const QString &item)
{
    // The two toolbar names are not menu items. They lead to a mouse click on the button itself,
    // so the toolbar's own path to the command is tested.
    if (item == QLatin1String("toolbar Copy") || item == QLatin1String("toolbar Paste")) {
        // The buttons are addressed by position: 6 is Copy and 7 is Paste. Rearranging the toolbar
        // means changing these numbers.
        const int button = item.endsWith(QLatin1String("Copy")) ? 6 : 7;
        QTest::mouseClick(m_window->main.Toolbar1()->buttonWidget(button), Qt::LeftButton);
    } else {
        m_window->main.menuItem(item)->trigger();
    }
    // Keys typed by the command arrive once it has returned to the event loop.
    QCoreApplication::processEvents();
    // A second pass picks up events that were posted while the first one was handling the keys.
    QCoreApplication::processEvents();
}

// Start and length refer to "hello world"; the last two columns give the text and the clipboard
// expected after the command.
void TestEditMenu::clipboardCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    const QString hello = QStringLiteral("hello world");
    // Position 5 with length 6 covers the space and "world", so "hello" remains and " world" goes
    // to the clipboard.
    QTest::newRow("cut moves the selection") << "mnuEditCut" << false << 5 << 6 << "hello"
                                             << " world";
    // With nothing selected, the clipboard must keep its old content and not be overwritten with
    // an empty text.
    QTest::newRow("cut without a selection does nothing") << "mnuEditCut" << false << 5 << 0 << hello << untouched;
    QTest::newRow("copy copies the selection") << "mnuEditCopy" << false << 0 << 5 << hello << "hello";
    QTest::newRow("copy without a selection does nothing") << "mnuEditCopy" << false << 3 << 0 << hello << untouched;
    QTest::newRow("paste at the caret") << "mnuEditPaste" << false << 5 << 0 << "hello" + untouched + " world"
                                        << untouched;
    QTest::newRow("paste replaces the selection")
        << "mnuEditPaste" << false << 0 << 5 << untouched + " world" << untouched;
    // Position 6 with length 5 selects "world" without the space before it.
    QTest::newRow("toolbar copy") << "toolbar Copy" << false << 6 << 5 << hello << "world";
    QTest::newRow("toolbar paste") << "toolbar Paste" << false << 6 << 5 << "hello " + untouched << untouched;
    // Cutting from a locked text does not even copy: the clipboard keeps its earlier content,
    // unlike in the next row.
    QTest::newRow("locked: cut changes nothing") << "mnuEditCut" << true << 5 << 6 << hello << untouched;
    QTest::newRow("locked: copy still copies") << "mnuEditCopy" << true << 0 << 5 << hello << "hello";
    QTest::newRow("locked: paste changes nothing") << "mnuEditPaste" << true << 0 << 5 << hello << untouched;
    QTest::newRow("locked: toolbar copy still copies") << "toolbar Copy" << true << 6 << 5 << hello << "world";
    QTest::newRow("locked: toolbar paste changes nothing") << "toolbar Paste" << true << 6 << 5 << hello << untouched;
}

void TestEditMenu::clipboardCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, locked);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    setUpText(QStringLiteral("hello world"), start, length, locked);
    // The commands give the text area the focus before they type.
    m_window->main.txtNotepad().widget()->clearFocus();
    // Makes sure that the focus found at the end was set by the command and not left over from the
    // setup.
    QVERIFY(!m_window->main.txtNotepad().hasFocus());
    run(command);
    // The keys and the clipboard may take effect late, so both comparisons are retried until they
    // hold or time runs out.
    QTRY_COMPARE(m_window->main.txtNotepad().text(), text);
    QTRY_COMPARE(QApplication::clipboard()->text(), clipboard);
    QVERIFY(m_window->main.txtNotepad().hasFocus());
}

void TestEditMenu::clipboardKeysRunNoMenuItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("injected");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("text");
    // Three commands, each run from the menu and typed by hand, in both lock states, make twelve
    // rows.
    for (const bool locked : { false, true }) {
        const char *state = locked ? "locked" : "unlocked";
        // The test selects " two" in "one two". Cutting leaves "one", and pasting puts the
        // clipboard's text in its place; a locked text stays whole in both cases.
        const QString cutText = locked ? QStringLiteral("one two") : QStringLiteral("one");
        const QString pasteText = locked ? QStringLiteral("one two") : QStringLiteral("one") + untouched;
        QTest::addRow("Cut's Ctrl+X, %s", state) << "mnuEditCut" << true << locked << cutText;
        QTest::addRow("Paste's Ctrl+V, %s", state) << "mnuEditPaste" << true << locked << pasteText;
        QTest::addRow("Copy's Ctrl+C, %s", state) << "mnuEditCopy" << true << locked << "one two";
        QTest::addRow("typed Ctrl+X, %s", state) << "mnuEditCut" << false << locked << cutText;
        QTest::addRow("typed Ctrl+C, %s", state) << "mnuEditCopy" << false << locked << "one two";
        QTest::addRow("typed Ctrl+V, %s", state) << "mnuEditPaste" << false << locked << pasteText;
    }
}

void TestEditMenu::clipboardKeysRunNoMenuItem()
{
    // Ctrl+X/C/V belong to the text area's own editing: whether the user types them or
    // a command does, the menu item's handler never runs because of them.
    QFETCH(QString, item);
    QFETCH(bool, injected);
    QFETCH(bool, locked);
    QFETCH(QString, text);
    setUpText(QStringLiteral("one two"), 3, 4, locked);
    QAction *action = m_window->main.menuItem(item);
    // Counts how often the item's handler is set off, whether by the test's own trigger() or by a
    // shortcut.
    QSignalSpy triggered(action, &QAction::triggered);
    if (injected) {
        run(item);
    } else {
        // The keys are read from the menu item, so the test types the very shortcut the menu
        // shows. The item must have one, since its first combination is used unchecked.
        const QKeyCombination keys = action->shortcut()[0];
        QTest::keyClick(m_window->main.txtNotepad().widget(), keys.key(), keys.keyboardModifiers());
    }
    QTRY_COMPARE(m_window->main.txtNotepad().text(), text);
    // Give a key that would come back round as a shortcut every chance to do so.
    QTest::qWait(50);
    // The one count in the injected case is the trigger() made by run(). A second would mean that
    // the typed keys had come back as a shortcut and started the command again.
    QCOMPARE(triggered.count(), injected ? 1 : 0);
    QCOMPARE(m_window->main.txtNotepad().text(), text);
}

void TestEditMenu::deleteRemovesOnlyTheSelection_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    // Position 1 with length 3 covers "bcd" in "abcdo", which leaves "ao".
    QTest::newRow("selection removed") << false << 1 << 3 << "ao";
    // A plain Delete key would remove the "c" after the caret here; the menu command must not.
    QTest::newRow("no selection: the character after the caret stays") << false << 2 << 0 << "abcdo";
    QTest::newRow("locked: nothing removed") << true << 1 << 3 << "abcdo";
}

void TestEditMenu::deleteRemovesOnlyTheSelection()
{
    QFETCH(bool, locked);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    setUpText(QStringLiteral("abcdo"), start, length, locked);
    run(QStringLiteral("mnuEditDelete"));
    // Nothing retries the comparison below, so this pause gives a late keystroke time to arrive.
    // It matters most in the rows where the text must stay the same.
    QTest::qWait(20);
    QCOMPARE(m_window->main.txtNotepad().text(), expected);
}

void TestEditMenu::selectAllCountsEveryCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("locked");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one line") << "abc def" << false;
    // Both characters of a break count: two letters and two breaks make a length of 6, not 4.
    QTest::newRow("CRLF counts two") << "a\r\nb\r\n" << false;
    // Three kinds of break in one text must be kept as they are: 1 + 1 + 2 characters of breaks
    // and three letters give 7.
    QTest::newRow("mixed breaks") << "a\nb\rc\r\n" << false;
    QTest::newRow("locked") << "abc\r\ndef" << true;
}

void TestEditMenu::selectAllCountsEveryCharacter()
{
    QFETCH(QString, text);
    QFETCH(bool, locked);
    // The caret starts in the middle, so a command that selected only from the caret onwards would
    // fail. For "abc def" that is 7 / 2 = 3.
    setUpText(text, text.size() / 2, 0, locked);
    run(QStringLiteral("mnuEditSelectAll"));
    auto &area = m_window->main.txtNotepad();
    QCOMPARE(area.selStart(), qsizetype(0));
    // The length is compared with the size of the original string, so a break stored as a single
    // character inside the text area would show up here.
    QCOMPARE(area.selLength(), text.size());
    QCOMPARE(area.selText(), text);
    QCOMPARE(area.text(), text);
}

void TestEditMenu::insertDateAndTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    // An evening hour tells the two clock styles apart: 7:54:00 PM in one locale, 19:54:00 in the
    // other.
    const QTime evening(19, 54, 0);
    // The caret at 2 splits "abcd" into "ab" and "cd", and the stamp goes between them. The day,
    // 11 October, differs from the month, so a swapped order would be noticed.
    QTest::newRow("en_US at the caret") << "en_US" << evening << false << 2 << 0 << "ab10/11/00 7:54:00 PMcd";
    QTest::newRow("en_US replaces the selection") << "en_US" << evening << false << 1 << 2 << "a10/11/00 7:54:00 PMd";
    QTest::newRow("de_DE at the caret") << "de_DE" << evening << false << 4 << 0 << "abcd11.10.00 19:54:00";
    QTest::newRow("de_DE replaces the selection") << "de_DE" << evening << false << 0 << 4 << "11.10.00 19:54:00";
    // At exactly midnight the time part is left out and only the date is inserted.
    QTest::newRow("en_US midnight: date alone") << "en_US" << QTime(0, 0) << false << 2 << 0 << "ab10/11/00cd";
    QTest::newRow("de_DE midnight: date alone") << "de_DE" << QTime(0, 0) << false << 0 << 4 << "11.10.00";
    QTest::newRow("locked: nothing typed") << "en_US" << evening << true << 1 << 2 << "abcd";
}

void TestEditMenu::insertDateAndTime()
{
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(bool, locked);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    // Set before the command runs, because the stamp is formatted for the default locale;
    // cleanup() puts the system's locale back.
    QLocale::setDefault(QLocale(locale));
    // The window reads the time from the fixture's clock, which makes the expected text
    // independent of the real date.
    m_window->doubles.clock.time = QDateTime(QDate(2000, 10, 11), time);
    setUpText(QStringLiteral("abcd"), start, length, locked);
    run(QStringLiteral("mnuEditdat"));
    // Lets any remaining typed characters arrive, since the comparison below is made only once.
    QTest::qWait(20);
    QCOMPARE(m_window->main.txtNotepad().text(), expected);
}

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc output is
// included below because the class is defined in this source file.
QTEST_MAIN(TestEditMenu)
#include "tst_edit_menu.moc"
