// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "platform/text_area.h"

#include "main_window_fixture.h"
#include "scripted_automation.h"

#include <QAction>
#include <QTest>

using scribix::app::frmMain;

// Edit, Spell Check from the main window's menu, against a scripted word processor.
class TestFrmMainSpellCheck : public QObject
{
    Q_OBJECT
private slots:
    void menuItemRunsTheCommandAndBringsTheWindowBack();
    void withoutWordProcessorTheTextStays();
};

void TestFrmMainSpellCheck::menuItemRunsTheCommandAndBringsTheWindowBack()
{
    // Declared before the fixture it is registered in, so it outlives the window that uses it.
    ScriptedAutomation wordProcessor;
    MainWindowFixture window;
    wordProcessor.registerIn(window.doubles.automation, QStringLiteral("Word.Basic"));
    // The scripted answer ends in a carriage return that must not reach the text area, where "The
    // cat" is expected.
    wordProcessor.answer(QStringLiteral("Selection"), QStringLiteral("The cat\r"));
    QVERIFY(window.showActive());
    frmMain &main = window.main;
    main.txtNotepad().setText(QStringLiteral("Teh cat"));
    // A locked area refuses typing, yet the corrected text still has to replace the old one.
    main.txtNotepad().setLocked(true);

    // The word processor's window takes the front while the user checks.
    QWidget other;
    other.show();
    other.activateWindow();
    // Waits until the main window has really lost the front; otherwise the last check would pass
    // without anything being brought back.
    QVERIFY(QTest::qWaitForWindowActive(&other));

    main.menuItem(QStringLiteral("mnuEditSpellCheck"))->trigger();
    // The nine steps begin with create and end with release, so the server is let go after its
    // last use.
    QCOMPARE(wordProcessor.log.size(), 9);
    QCOMPARE(wordProcessor.log.first(), QStringLiteral("create"));
    QCOMPARE(wordProcessor.log.last(), QStringLiteral("release"));
    QCOMPARE(main.txtNotepad().text(), QStringLiteral("The cat"));
    QVERIFY(QTest::qWaitForWindowActive(main.window()));
}

void TestFrmMainSpellCheck::withoutWordProcessorTheTextStays()
{
    MainWindowFixture window; // no server answers to "Word.Basic"
    QVERIFY(window.showActive());
    frmMain &main = window.main;
    main.txtNotepad().setText(QStringLiteral("Teh cat"));
    main.menuItem(QStringLiteral("mnuEditSpellCheck"))->trigger();
    QCOMPARE(main.txtNotepad().text(), QStringLiteral("Teh cat"));
    QVERIFY(main.window()->isVisible());
    // The command ends quietly: no message, and the window stays on screen.
    QVERIFY(window.doubles.messageBox.shown().isEmpty());
}

QTEST_MAIN(TestFrmMainSpellCheck)
#include "tst_frm_main_spell_check.moc"
