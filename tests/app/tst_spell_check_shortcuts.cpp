// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "desktop/message_box.h"
#include "platform/text_area.h"
#include "speller/enchant_dictionaries.h"
#include "speller/spelling_dialog.h"
#include "speller/spelling_server.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

// The main window's shortcuts after a spelling session in the real spelling dialog and
// boxes, on an X server without a window manager, where every focus change is the
// program's own request to the server.
class TestSpellCheckShortcuts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shortcutsWorkAfterEverySession();
    void keysAtTheWindowMakeItActive();

private:
    // Ctrl+A (Save As, cancelled), F12 and Alt+F, each through the window as the X
    // server delivers them.
    void checkShortcuts();

    QTemporaryDir m_config;
    std::unique_ptr<MainWindowFixture> m_window;
};

void TestSpellCheckShortcuts::initTestCase()
{
    // The words added to the dictionary go to a personal list of this run's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestSpellCheckShortcuts::init()
{
    m_window = std::make_unique<MainWindowFixture>();
    QVERIFY(m_window->showActive());
}

void TestSpellCheckShortcuts::cleanup()
{
    m_window.reset();
}

void TestSpellCheckShortcuts::checkShortcuts()
{
    QWindow *window = m_window->main.window()->windowHandle();
    scribix::platform::TextArea &text = m_window->main.txtNotepad();
    const QString before = text.text();

    const qsizetype dialogs = m_window->doubles.fileChooser.shown().size();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_window->doubles.fileChooser.shown().size(), dialogs + 1);

    const qsizetype boxes = m_window->doubles.messageBox.shown().size();
    QTest::keyClick(window, Qt::Key_F12);
    QCOMPARE(m_window->doubles.messageBox.shown().size(), boxes + 1);

    QTest::keyClick(window, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("mnuFile"));
    QApplication::activePopupWidget()->close();
    QCOMPARE(text.text(), before);
}

// Change, Change, Ignore, Change, Add to Dictionary, then OK on "The spelling check is
// complete.", clicked as fast as the boxes come up; the keys follow without waiting for
// the window to come back.
void TestSpellCheckShortcuts::shortcutsWorkAfterEverySession()
{
    scribix::speller::EnchantDictionaries dictionaries;
    if (!dictionaries.languages().contains(QStringLiteral("en_US")))
        QSKIP("no en_US dictionary (hunspell-en-us) is installed");
    scribix::platform::QtMessageBox messageBox;
    scribix::speller::QtSpellingDialog dialog;
    scribix::speller::SpellingServer server(dictionaries, dialog, messageBox);
    server.registerIn(m_window->doubles.automation);

    for (int session = 0; session < 25; ++session) {
        // A made-up word of its own each time: once added, it is no longer misspelled.
        const QString added = QStringLiteral("zq%1%2wx").arg(QChar(u'a' + session % 26), QChar(u'a' + session / 26));
        m_window->main.txtNotepad().setText(QStringLiteral("Teh cat sat on teh mat wiht a hatt and a %1.").arg(added));
        QStringList clicks = { QStringLiteral("cmdChange"), QStringLiteral("cmdChange"), QStringLiteral("cmdIgnore"),
            QStringLiteral("cmdChange"), QStringLiteral("cmdAdd") };
        bool completeShown = false;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                completeShown = box->text() == QStringLiteral("The spelling check is complete.");
                box->button(QMessageBox::Ok)->click();
            } else if (modal && modal->objectName() == QLatin1String("SpellingDialog")) {
                const QString next = clicks.isEmpty() ? QStringLiteral("cmdClose") : clicks.takeFirst();
                modal->findChild<QPushButton *>(next)->click();
            }
        });
        user.start(15);
        m_window->main.menuItem(QStringLiteral("mnuEditSpellCheck"))->trigger();
        user.stop();
        QVERIFY2(completeShown && clicks.isEmpty(), qPrintable(QStringLiteral("session %1").arg(session)));
        checkShortcuts();
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("shortcuts dead after session %1").arg(session)));
    }
}

// The state those dead shortcuts came from: the server's focus has gone to the root
// window (a focus request it ignored, or a focused window unmapped), so nothing of ours
// is active, yet the keys still arrive at the window under the pointer.
void TestSpellCheckShortcuts::keysAtTheWindowMakeItActive()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t *connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, screen->root, XCB_CURRENT_TIME);
    xcb_flush(connection);
    QTRY_VERIFY(!QApplication::activeWindow());

    m_window->main.txtNotepad().setText(QStringLiteral("abc"));
    checkShortcuts();
    QCOMPARE(QApplication::activeWindow(), m_window->main.window());
}

QTEST_MAIN(TestSpellCheckShortcuts)
#include "tst_spell_check_shortcuts.moc"
