// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "desktop/status_bar.h"
#include "desktop/tool_bar.h"
#include "platform/text_area.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Builds a fresh main window for each test and checks the state it starts in: frame, menus,
// toolbars, status bar, focus and shortcut keys. Qt Test calls init before and cleanup after each
// test function, once per data row, so text typed or a bar hidden in one case cannot reach the
// next. The tests read the window through the fixture's main object and drive it with simulated
// keys or direct calls on its widgets. A function ending in _data supplies the rows for the test
// that shares its name.
class TestFrmMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowAsDesigned();
    void textAreaHasFocusAndIsEmpty();
    void menus_data();
    void menus();
    void toolbarButtons();
    void statusBarPanels();
    void hiddenControlsNeverShow();
    void textAreaStaysClearOfTheStatusBar();
    void reservedKeysRunTheirItems_data();
    void reservedKeysRunTheirItems();

private:
    // Held by pointer so that the window can be built and destroyed once per test row instead of
    // living as long as the test object.
    std::unique_ptr<MainWindowFixture> m_window;
};

void TestFrmMain::init()
{
    m_window = std::make_unique<MainWindowFixture>();
    // A failure here makes Qt Test skip the test function itself, so the tests may rely on an
    // active window, which the focus checks need.
    QVERIFY(m_window->showActive());
}

void TestFrmMain::cleanup()
{
    m_window.reset();
}

void TestFrmMain::windowAsDesigned()
{
    QWidget *window = m_window->main.window();
    QCOMPARE(window->windowTitle(), QStringLiteral("Scribix"));
    QCOMPARE(window->objectName(), QStringLiteral("frmMain"));
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    QVERIFY(mainWindow);
    QCOMPARE(mainWindow->centralWidget()->size(), QSize(633, 560));
    // Fixed border: the window cannot grow or shrink, and has no maximize button.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // The menu bar comes on top of the 560 pixels of content. Its height varies with style and
    // font, so it is measured rather than written as a number.
    QCOMPARE(window->height(), 560 + mainWindow->menuBar()->height());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!window->windowIcon().isNull());
    // Centred on the screen.
    const QPoint screenCentre = window->screen()->availableGeometry().center();
    // Manhattan length adds the horizontal and vertical distances: an offset of 1,1 passes and 2,1
    // fails. The slack is needed because QRect::center works in whole pixels and falls half a
    // pixel off the middle for even sizes.
    QVERIFY2((window->frameGeometry().center() - screenCentre).manhattanLength() <= 2,
        qPrintable(QStringLiteral("window centre %1,%2")
                       .arg(window->frameGeometry().center().x())
                       .arg(window->frameGeometry().center().y())));
}

void TestFrmMain::textAreaHasFocusAndIsEmpty()
{
    QCOMPARE(QApplication::focusWidget(), m_window->main.txtNotepad().widget());
    QCOMPARE(m_window->main.txtNotepad().widget()->objectName(), QStringLiteral("txtNotepad"));
    QCOMPARE(m_window->main.txtNotepad().text(), QString());
    QVERIFY(!m_window->main.txtNotepad().locked());
    QCOMPARE(m_window->main.txtNotepad().alignment(), scribix::platform::TextArea::Left);
    // The keys are sent straight to the widget, so this shows that the unlocked area accepts
    // typing; the focus was checked separately above.
    QTest::keyClicks(m_window->main.txtNotepad().widget(), QStringLiteral("Hello"));
    QCOMPARE(m_window->main.txtNotepad().text(), QStringLiteral("Hello"));
}

void TestFrmMain::menus_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    // Each menu as the user opens it, in order: name, caption, shortcut and check mark
    // of each item, separators as "-".
    // clang-format off
    QTest::newRow("menu bar") << QString() << QStringList{
        "mnuFile &File", "mnuEdit &Edit", "mnuView &View", "mnuFormat Fo&rmat", "mnuHelp &Help"};
    QTest::newRow("File") << "mnuFile" << QStringList{
        "mnuFileNew &New Ctrl+N",
        "mnuFileOpen &Open... Ctrl+O",
        "mnuFileSaveAs Save &as... Ctrl+A",
        "-",
        "mnuFilePrint &Print Ctrl+P",
        "-",
        "mnuFileExit E&xit"};
    // Select All has no shortcut here because Ctrl+A belongs to Save as in the File menu.
    QTest::newRow("Edit") << "mnuEdit" << QStringList{
        "mnuEditCut C&ut Ctrl+X",
        "mnuEditCopy &Copy Ctrl+C",
        "mnuEditPaste &Paste Ctrl+V",
        "mnuEditDelete &Delete",
        "-",
        "mnuEditSelectAll Select &All",
        "mnuEditSpellCheck &Spell Check",
        "-",
        "mnuEditdat &Insert Date and Time"};
    QTest::newRow("View") << "mnuView" << QStringList{
        "mnuViewStatusBar Status &Bar checked",
        "mnuViewToolbar &Toolbar checked",
        "-",
        "mnuViewCalc &Calculator F11",
        "mnuViewClock Cloc&k F12"};
    // Colors is listed as a plain entry, since the test reads one level of a menu at a time; its
    // submenu has a row of its own.
    QTest::newRow("Format") << "mnuFormat" << QStringList{
        "mnuFormatLeft &Left Justified text checked",
        "mnuFormatCenter &Center Justified Text",
        "mnuFormatRight &Right Justified Text",
        "-",
        "mnuFormatRead R&ead only",
        "-",
        "mnuFormatwc W&ord Count",
        "-",
        "mnuFormatColors Colo&rs"};
    QTest::newRow("Colors") << "mnuFormatColors" << QStringList{
        "mnuFormatColorswb Use &White and Black checked",
        "mnuFormatColorspy Use &Purple and Yellow",
        "mnuFormatColorsbw Use &Blue and White",
        "mnuFormatColorsBS Use B&lack and Silver"};
    QTest::newRow("Help") << "mnuHelp" << QStringList{
        "mnuHelpHelp &Help Topics F1",
        "mnuHelpAbout &About  Scribix"};
    // clang-format on
}

// Every item as the window builds it, found under its name, enabled and visible.
void TestFrmMain::menus()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    // An empty name selects the menu bar itself. Any other name must belong to an item that owns a
    // submenu, because the result of menu() is used at once.
    const QList<QAction *> actions = menu.isEmpty()
        ? qobject_cast<QMainWindow *>(m_window->main.window())->menuBar()->actions()
        : m_window->main.menuItem(menu)->menu()->actions();
    QStringList seen;
    for (QAction *a : actions) {
        if (a->isSeparator()) {
            seen << QStringLiteral("-");
            continue;
        }
        // For New this collects mnuFileNew, &New and Ctrl+N, joined below to "mnuFileNew &New
        // Ctrl+N". The words for disabled and hidden are added only when they apply, so an item in
        // the wrong state shows up as a readable difference.
        QStringList entry { a->objectName(), a->text() };
        if (!a->shortcut().isEmpty())
            entry << a->shortcut().toString(QKeySequence::PortableText);
        if (a->isChecked())
            entry << QStringLiteral("checked");
        if (!a->isEnabled())
            entry << QStringLiteral("disabled");
        if (!a->isVisible())
            entry << QStringLiteral("hidden");
        seen << entry.join(QLatin1Char(' '));
        // Compares addresses, so the lookup by name has to return this very action and not another
        // with the same caption.
        QCOMPARE(m_window->main.menuItem(a->objectName()), a);
    }
    QCOMPARE(seen, entries);
}

void TestFrmMain::toolbarButtons()
{
    QStringList seen;
    for (const auto &b : m_window->main.Toolbar1()->buttons())
        seen << (b.separator ? QStringLiteral("|") : b.key + QLatin1Char('=') + b.toolTip);
    QCOMPARE(seen,
        (QStringList {
            "New=New File", "Open=Open File", "Save=Save File", "Print=Print File", "|", "Copy=Copy", "Paste=Paste" }));
    // Buttons are numbered from 1 and the separator takes number 5, as the list above shows, so 5
    // is left out.
    for (int i : { 1, 2, 3, 4, 6, 7 }) {
        QToolButton *button = m_window->main.Toolbar1()->buttonWidget(i);
        QVERIFY(button->isVisible());
        QCOMPARE(button->size(), QSize(23, 22));
        // An icon object can exist without a picture, so a pixmap is requested to prove that there
        // is something to draw.
        QVERIFY(!button->icon().pixmap(16, 16).isNull());
        // Without a focus policy a click on the button leaves the keyboard focus in the text area.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(m_window->main.Toolbar1()->geometry(), QRect(0, 0, 633, 28));
}

void TestFrmMain::statusBarPanels()
{
    auto *bar = m_window->main.sbStatusBar();
    QVERIFY(bar->isVisible());
    // 542 plus the height of 18 gives 560, so the bar ends exactly at the lower edge of the
    // content.
    QCOMPARE(bar->geometry(), QRect(0, 542, 633, 18));
    QCOMPARE(bar->panelText(1), QStringLiteral("Status"));
    // The expected date is formatted with the default locale, so the test holds whatever the
    // regional settings are.
    QCOMPARE(bar->panelText(2), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    QVERIFY(!bar->panelText(3).isEmpty());
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
}

void TestFrmMain::hiddenControlsNeverShow()
{
    for (QPushButton *button : { m_window->main.cmdOpen(), m_window->main.cmdSave() }) {
        // isHidden reports the button's own state, whereas isVisible would also be false when
        // merely a parent is hidden.
        QVERIFY(button->isHidden());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(m_window->main.cmdOpen()->text(), QStringLiteral("Open"));
    QCOMPARE(m_window->main.cmdSave()->text(), QStringLiteral("Save"));
    // The second toolbar sits wholly below the first one's lower edge: clipped away.
    auto *toolbar2 = m_window->main.Toolbar2();
    QCOMPARE(toolbar2->parentWidget(), m_window->main.Toolbar1());
    // The second toolbar is a child of the first, so its geometry is in the first one's
    // coordinates and must be compared with rect(), which starts at 0,0, not with geometry().
    QVERIFY(!m_window->main.Toolbar1()->rect().intersects(toolbar2->geometry()));
    QVERIFY(!toolbar2->isVisible());
    QStringList keys;
    for (const auto &b : toolbar2->buttons())
        keys << b.key + QLatin1Char('=') + b.toolTip;
    QCOMPARE(keys, (QStringList { "Left=Left Justified Text", "Center=Centered Text", "Right=Right Justified Text" }));
    // Tabbing never leaves the text area: nothing else takes the focus.
    QWidget *text = m_window->main.txtNotepad().widget();
    // Masking the next widget's policy with TabFocus gives zero when Tab does not stop on it.
    QCOMPARE(text->nextInFocusChain()->focusPolicy() & Qt::TabFocus, 0);
}

void TestFrmMain::textAreaStaysClearOfTheStatusBar()
{
    QWidget *text = m_window->main.txtNotepad().widget();
    auto *bar = m_window->main.sbStatusBar();
    QCOMPARE(text->geometry().top(), 32);
    // QRect::bottom is the last row inside the rectangle, hence the 1: a bottom of 541 meets the
    // bar's top at 542.
    QCOMPARE(text->geometry().bottom() + 1, bar->geometry().top());
    bar->hide();
    // No events are processed after hide, so the text area has to take over the freed 18 pixels
    // within that call.
    QCOMPARE(text->geometry().bottom() + 1, 560);
    bar->show();
    QCOMPARE(text->geometry().bottom() + 1, bar->geometry().top());
}

void TestFrmMain::reservedKeysRunTheirItems_data()
{
    QTest::addColumn<int>("key");
    // Key and modifiers travel through the table as plain int and are cast back to their Qt types
    // in the test.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("textAfter");
    const QString unchanged = QStringLiteral("abc\r\ndef");
    QTest::newRow("Ctrl+A saves, never selects")
        << int(Qt::Key_A) << int(Qt::ControlModifier) << "mnuFileSaveAs" << unchanged;
    QTest::newRow("F1 help") << int(Qt::Key_F1) << 0 << "mnuHelpHelp" << unchanged;
    QTest::newRow("F11 calculator") << int(Qt::Key_F11) << 0 << "mnuViewCalc" << unchanged;
    QTest::newRow("F12 clock") << int(Qt::Key_F12) << 0 << "mnuViewClock" << unchanged;
    // New is the one row whose command changes the text, so it expects an empty one.
    QTest::newRow("Ctrl+N new") << int(Qt::Key_N) << int(Qt::ControlModifier) << "mnuFileNew" << QString();
}

void TestFrmMain::reservedKeysRunTheirItems()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, item);
    QFETCH(QString, textAfter);
    auto &text = m_window->main.txtNotepad();
    text.setText(QStringLiteral("abc\r\ndef"));
    // Starts from a bare cursor inside the text, so a key that selected everything would show as a
    // selection length other than 0.
    text.setSelStart(1);
    // The spy records only what is emitted after it is connected, so it has to exist before the
    // key is pressed.
    QSignalSpy triggered(m_window->main.menuItem(item), &QAction::triggered);
    QTest::keyClick(text.widget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Zero would mean that the text widget swallowed the key, two that both a shortcut and another
    // path ran the item.
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(text.selLength(), 0);
    QCOMPARE(text.text(), textAfter);
}

QTEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
