// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/print_command.h"
#include "document/printing_window.h"

#include "desktop/progress.h"

#include "test_desktop.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using scribix::document::PrintCommand;
using scribix::document::printing;
using Call = RecordingPrinter::Call;
using Record = RecordingPrinter::Record;

// Runs PrintCommand against a TestDesktop whose printer and message box record what reaches them
// and whose progress lets a test step in mid-run. run() hands the text to the printer as Print and
// then End, and only then brings up the window; from there Command1 sends an Abort and closes,
// while Command2 and the close box just close. States that are gone once run() returns are caught
// by hooks set beforehand, onCall and duringNextRun, and checked afterwards. init() and cleanup()
// give each test and data row a fresh desktop, so recorded calls count from zero.
class TestPrintCommand : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void printsEndsThenShowsTheWindow_data();
    void printsEndsThenShowsTheWindow();
    void windowAsDesigned();
    void cancelAbortsThenCloses();
    void okAndCloseBoxCloseWithoutAborting_data();
    void okAndCloseBoxCloseWithoutAborting();
    void enterAndEscapeDoNothing_data();
    void enterAndEscapeDoNothing();
    void twoPrintsTwoDocumentsOneWindow();
    void printerFailureIsOneMessageAndNoWindow();
    void failedCancelIsShownAndStillCloses();
    void windowAnswersWhileThePrinterWaits();
    void earlierWindowWaitsForTheNextPrint();

private:
    // Declared before m_command, which works with this desktop's forms, printer, message box and
    // progress. Members are destroyed in reverse order, so the command goes first here too.
    std::unique_ptr<TestDesktop> m_desktop;
    std::unique_ptr<PrintCommand> m_command;
};

void TestPrintCommand::init()
{
    m_desktop = std::make_unique<TestDesktop>();
    m_command = std::make_unique<PrintCommand>(
        m_desktop->forms, m_desktop->printer, m_desktop->messageBox, m_desktop->progress);
}

void TestPrintCommand::cleanup()
{
    // The command goes before the desktop whose parts it was built from.
    m_command.reset();
    m_desktop.reset();
}

void TestPrintCommand::printsEndsThenShowsTheWindow_data()
{
    QTest::addColumn<QString>("text");
    // CRLF, a lone CR, a lone LF and a tab in one text, so that converting any kind of line break
    // would fail the comparison.
    QTest::newRow("text goes out unchanged") << QStringLiteral("first\r\nsecond\rthird\n\tfourth\r\n");
    // A null QString compares equal to an empty one, so this row asks for a Print call with no
    // text, followed by End, rather than a skipped job.
    QTest::newRow("an empty text is still printed") << QString();
}

void TestPrintCommand::printsEndsThenShowsTheWindow()
{
    QFETCH(QString, text);
    printing &window = m_command->printingWindow();
    // While the printer works the window is not up yet and the cursor says busy.
    QList<bool> windowUp;
    QList<bool> busy;
    // The hook only collects, because a QCOMPARE in here would return from the lambda and not from
    // the test. overrideCursor() is null when no cursor is set, hence the check before shape().
    m_desktop->printer.onCall = [&](Call) {
        windowUp.append(window.isLoaded());
        busy.append(QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    };

    m_command->run(text);

    // Exact order and number of calls. The extra parentheses keep the commas inside the braces
    // from splitting the macro's arguments.
    QCOMPARE(m_desktop->printer.calls(), (QList<Record> { { Call::Print, text }, { Call::End, {} } }));
    // One entry per printer call: the window was still down during Print and during End.
    QCOMPARE(windowUp, (QList<bool> { false, false }));
    QCOMPARE(busy, (QList<bool> { true, true }));
    // Override cursors stack up in Qt, so a null pointer here means that each one set during the
    // run was also restored.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(window.isLoaded());
    QVERIFY(window.window()->isVisible());
    QVERIFY(m_desktop->messageBox.shown().isEmpty());
    // Modeless and without an owner: the main window goes on working.
    QCOMPARE(window.window()->windowModality(), Qt::NonModal);
    QVERIFY(!window.window()->parentWidget());
}

void TestPrintCommand::windowAsDesigned()
{
    // A run comes first because it is what loads the window whose widgets are checked below.
    m_command->run(QStringLiteral("text"));
    printing &window = m_command->printingWindow();
    QWidget *w = window.window();
    QCOMPARE(w->objectName(), QStringLiteral("printing"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Printing"));
    QCOMPARE(w->size(), QSize(232, 100));
    // A tool window: narrow title bar, out of the task bar, close box only, sizable.
    QCOMPARE(w->windowType(), Qt::Tool);
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Qt makes a window fixed by giving it equal minimum and maximum sizes, so a difference means
    // it can be resized.
    QVERIFY(w->minimumSize() != w->maximumSize());

    QCOMPARE(window.Label1()->text(), QStringLiteral("Printing... Please Wait..."));
    QCOMPARE(window.Label1()->geometry(), QRect(16, 8, 201, 33));
    QCOMPARE(window.Label1()->font().pointSize(), 12);
    QCOMPARE(window.Label1()->font().weight(), QFont::Normal);
    QCOMPARE(window.Command1()->text(), QStringLiteral("Cancel"));
    QCOMPARE(window.Command1()->geometry(), QRect(16, 56, 65, 25));
    QCOMPARE(window.Command2()->text(), QStringLiteral("OK"));
    QCOMPARE(window.Command2()->geometry(), QRect(120, 56, 65, 25));
    // Tab goes from Cancel to OK.
    QCOMPARE(window.Command1()->nextInFocusChain(), window.Command2());
    // A default or auto-default push button takes Enter as a click; enterAndEscapeDoNothing()
    // tests the effect.
    for (QPushButton *button : { window.Command1(), window.Command2() })
        QVERIFY(!button->isDefault() && !button->autoDefault());
}

void TestPrintCommand::cancelAbortsThenCloses()
{
    m_command->run(QStringLiteral("text"));
    printing &window = m_command->printingWindow();
    bool loadedWhileAborting = false;
    // Set after run(), so it sees just the calls that the click causes. It notes whether the
    // window was still loaded at the Abort, which proves the order: abort first, then close.
    m_desktop->printer.onCall = [&](Call call) {
        if (call == Call::Abort)
            loadedWhileAborting = window.isLoaded();
    };

    QTest::mouseClick(window.Command1(), Qt::LeftButton);

    QCOMPARE(m_desktop->printer.calls().last(), (Record { Call::Abort, {} }));
    // Print and End from the run plus a single Abort.
    QCOMPARE(m_desktop->printer.calls().size(), 3);
    QVERIFY(loadedWhileAborting);
    QVERIFY(!window.isLoaded());
    QVERIFY(!m_desktop->forms.loaded().contains(&window));
    QVERIFY(m_desktop->messageBox.shown().isEmpty());
}

void TestPrintCommand::okAndCloseBoxCloseWithoutAborting_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("OK button") << false;
    QTest::newRow("close box") << true;
}

void TestPrintCommand::okAndCloseBoxCloseWithoutAborting()
{
    QFETCH(bool, closeBox);
    m_command->run(QStringLiteral("text"));
    printing &window = m_command->printingWindow();
    // close() returns false when the window refuses to close, so the close box row checks that
    // too.
    if (closeBox)
        QVERIFY(window.window()->close());
    else
        QTest::mouseClick(window.Command2(), Qt::LeftButton);

    QVERIFY(!window.isLoaded());
    // Still just Print and End, so neither way of closing sent an Abort.
    QCOMPARE(m_desktop->printer.calls().size(), 2);
    // The next Print loads it afresh.
    m_command->run(QStringLiteral("again"));
    QVERIFY(window.isLoaded());
    QVERIFY(window.window()->isVisible());
}

void TestPrintCommand::enterAndEscapeDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestPrintCommand::enterAndEscapeDoNothing()
{
    QFETCH(int, key);
    m_command->run(QStringLiteral("text"));
    printing &window = m_command->printingWindow();
    // Keyboard focus takes effect only in an active window, so the test waits before it sets the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(window.window()));
    window.Command1()->setFocus();
    // The key goes first to the Cancel button, where Enter could act as a click, and then to the
    // window itself, where a dialog would take Esc as a request to close.
    QTest::keyClick(window.Command1(), Qt::Key(key));
    QTest::keyClick(window.window(), Qt::Key(key));
    QVERIFY(window.isLoaded());
    QCOMPARE(m_desktop->printer.calls().size(), 2);
}

void TestPrintCommand::twoPrintsTwoDocumentsOneWindow()
{
    printing &window = m_command->printingWindow();
    // Attached before the first run so that the first load is counted; the count of 1 further down
    // then means the second run loaded nothing.
    QSignalSpy loads(&window, &printing::loaded);
    m_command->run(QStringLiteral("one"));
    QWidget *first = window.window();
    QVERIFY(QTest::qWaitForWindowActive(first));

    // The user goes back to another window, then prints again.
    QWidget other;
    // Takes the activation away from the printing window. Without it, the last wait for the first
    // window would pass even if the second run did not bring it forward.
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_command->run(QStringLiteral("two"));

    QCOMPARE(m_desktop->printer.calls(),
        (QList<Record> { { Call::Print, QStringLiteral("one") }, { Call::End, {} },
            { Call::Print, QStringLiteral("two") }, { Call::End, {} } }));
    QCOMPARE(loads.count(), 1);
    // The same widget as after the first run, so it was reused and not rebuilt.
    QCOMPARE(window.window(), first);
    QCOMPARE(m_desktop->forms.loaded().count(&window), 1);
    QVERIFY(QTest::qWaitForWindowActive(first));

    // One Cancel closes it and aborts once.
    QTest::mouseClick(window.Command1(), Qt::LeftButton);
    QVERIFY(!window.isLoaded());
    // Two runs on one window must not leave Cancel wired up twice.
    QCOMPARE(m_desktop->printer.calls().count(Record { Call::Abort, {} }), 1);
}

void TestPrintCommand::printerFailureIsOneMessageAndNoWindow()
{
    const QString why = QStringLiteral("No printer is available: no default printer is set up.");
    // Armed before run(), since End is called within it. The failure therefore comes after the
    // Print call and before the window would load.
    m_desktop->printer.failNextEnd(why);
    m_command->run(QStringLiteral("text"));

    // Checked before first() below, which must not be called on an empty list.
    QCOMPARE(m_desktop->messageBox.shown().size(), 1);
    const ScriptedMessageBox::Shown box = m_desktop->messageBox.shown().first();
    QCOMPARE(box.prompt, why);
    QCOMPARE(box.buttons, ScriptedMessageBox::Buttons::Ok);
    QCOMPARE(box.icon, ScriptedMessageBox::Icon::Exclamation);
    QCOMPARE(box.title, QStringLiteral("Scribix"));
    QVERIFY(!m_command->printingWindow().isLoaded());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestPrintCommand::failedCancelIsShownAndStillCloses()
{
    m_command->run(QStringLiteral("text"));
    const QString why
        = QStringLiteral("The print job could not be cancelled: the print service (CUPS) is not running.");
    // Armed after run(), so the print itself succeeds and just the Abort sent by the click fails.
    m_desktop->printer.failNextAbort(why);
    QTest::mouseClick(m_command->printingWindow().Command1(), Qt::LeftButton);

    QCOMPARE(m_desktop->messageBox.shown().size(), 1);
    QCOMPARE(m_desktop->messageBox.shown().first().prompt, why);
    QVERIFY(!m_command->printingWindow().isLoaded());
}

// A print service that takes its time must not freeze the program: the printer here
// answers only once the GUI thread has run a timer, which it can only do while the
// printer waits.
void TestPrintCommand::windowAnswersWhileThePrinterWaits()
{
    // Starts at zero, so the printer's wait can end early only through the release in the timer.
    QSemaphore timerRan;
    bool answered = false;
    m_desktop->printer.onCall = [&](Call call) {
        // Runs while End is in progress. If End blocked the GUI thread, the timer could not fire
        // and this would give up after 5 seconds with false, so the test fails instead of hanging.
        if (call == Call::End)
            answered = timerRan.tryAcquire(1, 5000);
    };
    // The real progress, which turns the event loop; the printer's wait is too short
    // for its box to show.
    scribix::platform::QtProgress progress;
    // A command of its own, because m_command was built with the desktop's progress. It is
    // declared after the progress it uses and so is destroyed before it.
    PrintCommand command(m_desktop->forms, m_desktop->printer, m_desktop->messageBox, progress);
    // Queued before run() but unable to fire until an event loop turns, which happens inside
    // run().
    QTimer::singleShot(0, [&] { timerRan.release(); });
    command.run(QStringLiteral("text"));

    QVERIFY2(answered, "no timer ran on the GUI thread while the printer worked");
    QVERIFY(command.printingWindow().isLoaded());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// While the next document is handed over, the window of the one before takes no
// Cancel: the printer is busy on the worker thread, and the job to cancel is not known
// yet. It answers again once the new job is queued.
void TestPrintCommand::earlierWindowWaitsForTheNextPrint()
{
    m_command->run(QStringLiteral("one"));
    printing &window = m_command->printingWindow();
    bool enabledMeanwhile = true;
    m_desktop->progress.duringNextRun([&] {
        enabledMeanwhile = window.window()->isEnabled();
        // click() does nothing on a disabled button, and disabling a window disables its children.
        // So this attempt must leave no Abort between the second Print and End.
        window.Command1()->click();
    });
    m_command->run(QStringLiteral("two"));

    QVERIFY(!enabledMeanwhile);
    QCOMPARE(m_desktop->printer.calls(),
        (QList<Record> { { Call::Print, QStringLiteral("one") }, { Call::End, {} },
            { Call::Print, QStringLiteral("two") }, { Call::End, {} } }));
    QVERIFY(window.isLoaded());
    QVERIFY(window.window()->isEnabled());
    // The same button works again now, which shows that the earlier click was lost to the disabled
    // state alone.
    QTest::mouseClick(window.Command1(), Qt::LeftButton);
    QCOMPARE(m_desktop->printer.calls().last(), (Record { Call::Abort, {} }));
}

// Creates the QApplication that the widgets need. The class has Q_OBJECT in a source file, so its
// moc output is included right after.
QTEST_MAIN(TestPrintCommand)
#include "tst_print_command.moc"
