// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/frm_main.h"

#include "desktop/tool_bar.h"
#include "platform/text_area.h"

#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QSemaphore>
#include <QTest>
#include <QToolButton>

#include <memory>

using scribix::app::frmMain;
using Call = RecordingPrinter::Call;
using Record = RecordingPrinter::Record;

// File, Print reached from the main window: its shortcut, its menu item and the
// toolbar's Print button all run the same command.
class TestFrmMainPrint : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyWayInPrintsOnce_data();
    void everyWayInPrintsOnce();
    void requestsWhilePrintingWaitForItsEnd_data();
    void requestsWhilePrintingWaitForItsEnd();

private:
    std::unique_ptr<MainWindowFixture> m_window;
};

void TestFrmMainPrint::init()
{
    // A new window for each row also brings fresh test doubles, so the printer's record starts
    // empty.
    m_window = std::make_unique<MainWindowFixture>();
    QVERIFY(m_window->showActive());
}

void TestFrmMainPrint::cleanup()
{
    m_window.reset();
}

void TestFrmMainPrint::everyWayInPrintsOnce_data()
{
    QTest::addColumn<QString>("way");
    // The rows differ only in how the command is reached; the expected printer calls are the same
    // for all three.
    QTest::newRow("Ctrl+P in the text area") << "shortcut";
    QTest::newRow("the File menu's item") << "menu";
    QTest::newRow("the toolbar's Print button") << "toolbar";
}

void TestFrmMainPrint::everyWayInPrintsOnce()
{
    QFETCH(QString, way);
    TestDesktop &desktop = m_window->doubles;
    frmMain &main = m_window->main;
    const QString text = QStringLiteral("Dear reader,\r\nthis goes to the printer.\r\n");
    main.txtNotepad().setText(text);

    if (way == QLatin1String("shortcut")) {
        QTest::keyClick(main.txtNotepad().widget(), Qt::Key_P, Qt::ControlModifier);
    } else if (way == QLatin1String("menu")) {
        main.menuItem(QStringLiteral("mnuFilePrint"))->trigger();
    } else {
        // The button's index comes from the list entry whose key is Print, as the widget is
        // fetched by index.
        for (const scribix::platform::ToolButton &button : main.Toolbar1()->buttons()) {
            if (button.key == QLatin1String("Print"))
                QTest::mouseClick(main.Toolbar1()->buttonWidget(button.index), Qt::LeftButton);
        }
    }

    // One document is a Print record with the text followed by an End record without one. A way in
    // that ran the command twice would give four records.
    QCOMPARE(desktop.printer.calls(), (QList<Record> { { Call::Print, text }, { Call::End, {} } }));
    QWidget *printing = nullptr;
    // The printing window is not a child of the main one for this search, so it is looked for
    // among the top-level widgets by its object name. It must still be visible after the print has
    // finished.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("printing") && w->isVisible())
            printing = w;
    }
    QVERIFY(printing);
    QCOMPARE(main.txtNotepad().text(), text);
}

void TestFrmMainPrint::requestsWhilePrintingWaitForItsEnd_data()
{
    QTest::addColumn<QString>("request");
    // How many documents reach the printer in all, the first one included.
    QTest::addColumn<int>("documents");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a second Print prints once the first is queued") << "print" << 2 << false;
    QTest::newRow("Exit asks its question once printing has ended") << "exit" << 1 << true;
    QTest::newRow("the close box closes once printing has ended") << "close" << 1 << true;
    QTest::newRow("SIGTERM's unload waits likewise") << "unload" << 1 << true;
}

// The print service may keep Print waiting for seconds while the window paints: what
// is asked of the window meanwhile runs after the print, never inside it.
void TestFrmMainPrint::requestsWhilePrintingWaitForItsEnd()
{
    QFETCH(QString, request);
    QFETCH(int, documents);
    QFETCH(bool, closes);
    TestDesktop &desktop = m_window->doubles;
    frmMain &main = m_window->main;
    const QString text = QStringLiteral("unsaved text");
    main.txtNotepad().setText(text);
    // Only Exit asks a question. No lets it close without a file dialog; the other rows check that
    // no box appeared.
    desktop.messageBox.answerNext(scribix::platform::MessageBox::Answer::No);

    // The first document stays with the printer until the request has been made, as
    // with a print service that does not answer.
    QSemaphore requestMade;
    // Turns false if the wait below runs out after 5000 ms, so a request that never comes fails
    // the test instead of hanging it.
    bool held = true;
    desktop.printer.onCall = [&](Call call) {
        // Only the first document waits. When a second one is printed the list already holds
        // Print, End and Print, so its size is 3 and the semaphore is left alone.
        if (call == Call::Print && desktop.printer.calls().size() == 1)
            held = requestMade.tryAcquire(1, 5000);
    };
    bool loadedMeanwhile = false;
    // -1 is no possible count, so the comparisons fail if the callback never ran.
    qsizetype callsMeanwhile = -1;
    qsizetype boxesMeanwhile = -1;
    // A failed QVERIFY in this callback leaves it before the semaphore is released; the printer's
    // wait then runs out and held reports it.
    desktop.progress.duringNextRun([&] {
        if (request == QLatin1String("print"))
            main.mnuFilePrint_Click();
        else if (request == QLatin1String("exit"))
            main.mnuFileExit_Click();
        else if (request == QLatin1String("close"))
            QVERIFY(!main.window()->close());
        else
            QVERIFY(!main.unload());
        // These samples are taken after the request but while the printer is still held, so they
        // show whether the request acted too early.
        loadedMeanwhile = main.isLoaded();
        callsMeanwhile = desktop.printer.calls().size();
        boxesMeanwhile = desktop.messageBox.shown().size();
        // Must stay last: once released, the printer may go on and change what is being sampled.
        requestMade.release();
    });
    main.mnuFilePrint_Click();

    QVERIFY(held);
    QVERIFY(loadedMeanwhile);
    QCOMPARE(boxesMeanwhile, 0);
    // Nothing but the first text item has reached the printer.
    QCOMPARE(callsMeanwhile, 1);
    QList<Record> expected;
    for (int i = 0; i < documents; ++i)
        expected << Record { Call::Print, text } << Record { Call::End, {} };
    // With two documents the list has to read Print, End, Print, End. A second print started
    // inside the first would put two Print records together.
    QCOMPARE(desktop.printer.calls(), expected);
    QCOMPARE(desktop.progress.runs().size(), documents);
    QCOMPARE(main.isLoaded(), !closes);
    QCOMPARE(desktop.messageBox.shown().size(), request == QLatin1String("exit") ? 1 : 0);
    // Closing takes the printing window with it.
    QCOMPARE(desktop.forms.loaded().size(), closes ? 0 : 2);
}

QTEST_MAIN(TestFrmMainPrint)
#include "tst_frm_main_print.moc"
