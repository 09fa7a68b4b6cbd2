// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "platform/status_bar.h"
#include "platform/text_area.h"
#include "platform/tool_bar.h"

#include "test_desktop.h"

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

using scribix::app::frmMain;

class TestFrmMain : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windowAsDesigned();
    void textAreaHasFocusAndIsEmpty();
    void menuItems_data();
    void menuItems();
    void menuTreeOrder();
    void toolbarButtons();
    void statusBarPanels();
    void hiddenControlsNeverShow();
    void textAreaStaysClearOfTheStatusBar();
    void reservedKeysRunTheirItems_data();
    void reservedKeysRunTheirItems();

private:
    std::unique_ptr<TestDesktop> m_desktop;
    std::unique_ptr<frmMain> m_main;
};

void TestFrmMain::init()
{
    m_desktop = std::make_unique<TestDesktop>();
    m_main = std::make_unique<frmMain>(m_desktop->desktop);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main->window()));
}

void TestFrmMain::cleanup()
{
    m_main.reset();
    m_desktop.reset();
}

void TestFrmMain::windowAsDesigned()
{
    QWidget *window = m_main->window();
    QCOMPARE(window->windowTitle(), QStringLiteral("Scribix"));
    QCOMPARE(window->objectName(), QStringLiteral("frmMain"));
    auto *mainWindow = qobject_cast<QMainWindow *>(window);
    QVERIFY(mainWindow);
    QCOMPARE(mainWindow->centralWidget()->size(), QSize(633, 560));
    // Fixed border: the window cannot grow or shrink, and has no maximize button.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->height(), 560 + mainWindow->menuBar()->height());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!window->windowIcon().isNull());
    // Centred on the screen.
    const QPoint screenCentre = window->screen()->availableGeometry().center();
    QVERIFY2((window->frameGeometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2")
                            .arg(window->frameGeometry().center().x())
                            .arg(window->frameGeometry().center().y())));
}

void TestFrmMain::textAreaHasFocusAndIsEmpty()
{
    QCOMPARE(QApplication::focusWidget(), m_main->txtNotepad().widget());
    QCOMPARE(m_main->txtNotepad().widget()->objectName(), QStringLiteral("txtNotepad"));
    QCOMPARE(m_main->txtNotepad().text(), QString());
    QVERIFY(!m_main->txtNotepad().locked());
    QCOMPARE(m_main->txtNotepad().alignment(), scribix::platform::TextArea::Left);
    QTest::keyClicks(m_main->txtNotepad().widget(), QStringLiteral("Hello"));
    QCOMPARE(m_main->txtNotepad().text(), QStringLiteral("Hello"));
}

void TestFrmMain::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checked");
    const QKeySequence none;
    const auto ctrl = [](Qt::Key k) { return QKeySequence(Qt::CTRL | k); };
    const struct {
        const char *name, *caption;
        QKeySequence shortcut;
        bool checked;
    } rows[] = {
        {"mnuFile", "&File", none, false},
        {"mnuFileNew", "&New", ctrl(Qt::Key_N), false},
        {"mnuFileOpen", "&Open...", ctrl(Qt::Key_O), false},
        {"mnuFileSaveAs", "Save &as...", ctrl(Qt::Key_A), false},
        {"mnuFilePrint", "&Print", ctrl(Qt::Key_P), false},
        {"mnuFileExit", "E&xit", none, false},
        {"mnuEdit", "&Edit", none, false},
        {"mnuEditCut", "C&ut", ctrl(Qt::Key_X), false},
        {"mnuEditCopy", "&Copy", ctrl(Qt::Key_C), false},
        {"mnuEditPaste", "&Paste", ctrl(Qt::Key_V), false},
        {"mnuEditDelete", "&Delete", none, false},
        {"mnuEditSelectAll", "Select &All", none, false},
        {"mnuEditSpellCheck", "&Spell Check", none, false},
        {"mnuEditdat", "&Insert Date and Time", none, false},
        {"mnuView", "&View", none, false},
        {"mnuViewStatusBar", "Status &Bar", none, true},
        {"mnuViewToolbar", "&Toolbar", none, true},
        {"mnuViewCalc", "&Calculator", QKeySequence(Qt::Key_F11), false},
        {"mnuViewClock", "Cloc&k", QKeySequence(Qt::Key_F12), false},
        {"mnuFormat", "Fo&rmat", none, false},
        {"mnuFormatLeft", "&Left Justified text", none, true},
        {"mnuFormatCenter", "&Center Justified Text", none, false},
        {"mnuFormatRight", "&Right Justified Text", none, false},
        {"mnuFormatRead", "R&ead only", none, false},
        {"mnuFormatwc", "W&ord Count", none, false},
        {"mnuFormatColors", "Colo&rs", none, false},
        {"mnuFormatColorswb", "Use &White and Black", none, true},
        {"mnuFormatColorspy", "Use &Purple and Yellow", none, false},
        {"mnuFormatColorsbw", "Use &Blue and White", none, false},
        {"mnuFormatColorsBS", "Use B&lack and Silver", none, false},
        {"mnuHelp", "&Help", none, false},
        {"mnuHelpHelp", "&Help Topics", QKeySequence(Qt::Key_F1), false},
        {"mnuHelpAbout", "&About  Scribix", none, false},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << QString::fromLatin1(r.caption) << r.shortcut
                              << r.checked;
}

void TestFrmMain::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, checked);
    QAction *item = m_main->menuItem(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), shortcut);
    QCOMPARE(item->isChecked(), checked);
    QVERIFY(item->isEnabled());
    QVERIFY(item->isVisible());
}

void TestFrmMain::menuTreeOrder()
{
    // What the user sees when opening each menu, separators as "-".
    const auto captions = [](const QMenu *menu) {
        QStringList list;
        for (const QAction *a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    };
    auto *bar = qobject_cast<QMainWindow *>(m_main->window())->menuBar();
    QStringList top;
    for (const QAction *a : bar->actions())
        top << a->text();
    QCOMPARE(top, (QStringList{"&File", "&Edit", "&View", "Fo&rmat", "&Help"}));
    QCOMPARE(captions(m_main->menuItem("mnuFile")->menu()),
             (QStringList{"&New", "&Open...", "Save &as...", "-", "&Print", "-", "E&xit"}));
    QCOMPARE(captions(m_main->menuItem("mnuEdit")->menu()),
             (QStringList{"C&ut", "&Copy", "&Paste", "&Delete", "-", "Select &All", "&Spell Check", "-",
                          "&Insert Date and Time"}));
    QCOMPARE(captions(m_main->menuItem("mnuView")->menu()),
             (QStringList{"Status &Bar", "&Toolbar", "-", "&Calculator", "Cloc&k"}));
    QCOMPARE(captions(m_main->menuItem("mnuFormat")->menu()),
             (QStringList{"&Left Justified text", "&Center Justified Text", "&Right Justified Text", "-",
                          "R&ead only", "-", "W&ord Count", "-", "Colo&rs"}));
    QCOMPARE(captions(m_main->menuItem("mnuFormatColors")->menu()),
             (QStringList{"Use &White and Black", "Use &Purple and Yellow", "Use &Blue and White",
                          "Use B&lack and Silver"}));
    QCOMPARE(captions(m_main->menuItem("mnuHelp")->menu()), (QStringList{"&Help Topics", "&About  Scribix"}));
}

void TestFrmMain::toolbarButtons()
{
    QStringList seen;
    for (const auto &b : m_main->Toolbar1()->buttons())
        seen << (b.separator ? QStringLiteral("|") : b.key + QLatin1Char('=') + b.toolTip);
    QCOMPARE(seen, (QStringList{"New=New File", "Open=Open File", "Save=Save File", "Print=Print File", "|",
                                "Copy=Copy", "Paste=Paste"}));
    for (int i : {1, 2, 3, 4, 6, 7}) {
        QToolButton *button = m_main->Toolbar1()->buttonWidget(i);
        QVERIFY(button->isVisible());
        QCOMPARE(button->size(), QSize(23, 22));
        QVERIFY(!button->icon().pixmap(16, 16).isNull());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(m_main->Toolbar1()->geometry(), QRect(0, 0, 633, 28));
}

void TestFrmMain::statusBarPanels()
{
    auto *bar = m_main->sbStatusBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry(), QRect(0, 542, 633, 18));
    QCOMPARE(bar->panelText(1), QStringLiteral("Status"));
    QCOMPARE(bar->panelText(2), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    QVERIFY(!bar->panelText(3).isEmpty());
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
}

void TestFrmMain::hiddenControlsNeverShow()
{
    for (QPushButton *button : {m_main->cmdOpen(), m_main->cmdSave()}) {
        QVERIFY(button->isHidden());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(m_main->cmdOpen()->text(), QStringLiteral("Open"));
    QCOMPARE(m_main->cmdSave()->text(), QStringLiteral("Save"));
    // The second toolbar sits wholly below the first one's lower edge: clipped away.
    auto *toolbar2 = m_main->Toolbar2();
    QCOMPARE(toolbar2->parentWidget(), m_main->Toolbar1());
    QVERIFY(!m_main->Toolbar1()->rect().intersects(toolbar2->geometry()));
    QVERIFY(!toolbar2->isVisible());
    QStringList keys;
    for (const auto &b : toolbar2->buttons())
        keys << b.key + QLatin1Char('=') + b.toolTip;
    QCOMPARE(keys, (QStringList{"Left=Left Justified Text", "Center=Centered Text", "Right=Right Justified Text"}));
    // Tabbing never leaves the text area: nothing else takes the focus.
    QWidget *text = m_main->txtNotepad().widget();
    QCOMPARE(text->nextInFocusChain()->focusPolicy() & Qt::TabFocus, 0);
}

void TestFrmMain::textAreaStaysClearOfTheStatusBar()
{
    QWidget *text = m_main->txtNotepad().widget();
    auto *bar = m_main->sbStatusBar();
    QCOMPARE(text->geometry().top(), 32);
    QCOMPARE(text->geometry().bottom() + 1, bar->geometry().top());
    bar->hide();
    QCOMPARE(text->geometry().bottom() + 1, 560);
    bar->show();
    QCOMPARE(text->geometry().bottom() + 1, bar->geometry().top());
}

void TestFrmMain::reservedKeysRunTheirItems_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("textAfter");
    const QString unchanged = QStringLiteral("abc\r\ndef");
    QTest::newRow("Ctrl+A saves, never selects")
        << int(Qt::Key_A) << int(Qt::ControlModifier) << "mnuFileSaveAs" << unchanged;
    QTest::newRow("F1 help") << int(Qt::Key_F1) << 0 << "mnuHelpHelp" << unchanged;
    QTest::newRow("F11 calculator") << int(Qt::Key_F11) << 0 << "mnuViewCalc" << unchanged;
    QTest::newRow("F12 clock") << int(Qt::Key_F12) << 0 << "mnuViewClock" << unchanged;
    QTest::newRow("Ctrl+N new") << int(Qt::Key_N) << int(Qt::ControlModifier) << "mnuFileNew" << QString();
}

void TestFrmMain::reservedKeysRunTheirItems()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, item);
    QFETCH(QString, textAfter);
    auto &text = m_main->txtNotepad();
    text.setText(QStringLiteral("abc\r\ndef"));
    text.setSelStart(1);
    QSignalSpy triggered(m_main->menuItem(item), &QAction::triggered);
    QTest::keyClick(text.widget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(text.selLength(), 0);
    QCOMPARE(text.text(), textAfter);
}

QTEST_MAIN(TestFrmMain)
#include "tst_frm_main.moc"
