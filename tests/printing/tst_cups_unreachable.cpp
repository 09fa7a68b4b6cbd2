// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/progress.h"
#include "document/print_command.h"
#include "document/printing_window.h"
#include "printing/cups_printer.h"

#include "test_desktop.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cups/cups.h>

using scribix::platform::CupsPrinter;
using namespace std::chrono_literals;

// The real printer when the print service is missing or stuck: it says so and never
// waits beyond its timeout. No print server is needed for these.
class TestCupsUnreachable : public QObject
{
    Q_OBJECT
private slots:
    void schedulerNotRunning();
    void schedulerThatNeverAnswers();
    void windowAnswersWhileTheSchedulerIsStuck();

private:
    void listenStuck(QLocalServer &stuck);
    static void useServer(const QString &socket);
    QTemporaryDir m_dir;
};

void TestCupsUnreachable::useServer(const QString &socket)
{
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // libcups keeps the server it found first: let it look again.
    cupsSetServer(nullptr);
}

// The socket takes connections (the kernel queues them) but nothing ever replies.
void TestCupsUnreachable::listenStuck(QLocalServer &stuck)
{
    QLocalServer::removeServer(m_dir.filePath(QStringLiteral("stuck.sock")));
    stuck.setSocketOptions(QLocalServer::UserAccessOption);
    QVERIFY(stuck.listen(m_dir.filePath(QStringLiteral("stuck.sock"))));
    useServer(stuck.fullServerName());
}

void TestCupsUnreachable::schedulerNotRunning()
{
    useServer(m_dir.filePath(QStringLiteral("nobody-listens.sock")));
    CupsPrinter printer;
    printer.print(QStringLiteral("text"));
    QCOMPARE(
        printer.endDocument(), QStringLiteral("No printer is available: the print service (CUPS) is not running."));
    QCOMPARE(printer.jobId(), 0);
}

void TestCupsUnreachable::schedulerThatNeverAnswers()
{
    QLocalServer stuck;
    listenStuck(stuck);

    CupsPrinter printer(500ms);
    QElapsedTimer clock;
    clock.start();
    printer.print(QStringLiteral("text"));
    const QString failure = printer.endDocument();
    const qint64 waited = clock.elapsed();

    QVERIFY2(failure.startsWith(QStringLiteral("No printer is available: the print service did not answer")),
        qPrintable(failure));
    // Far below the minutes libcups would otherwise wait.
    QVERIFY2(waited < 15000, qPrintable(QStringLiteral("gave up after %1 ms").arg(waited)));
}

// File, Print against the stuck scheduler, with the real progress: the GUI thread
// runs its timers all the while, and the one message still comes within the bound.
void TestCupsUnreachable::windowAnswersWhileTheSchedulerIsStuck()
{
    QLocalServer stuck;
    listenStuck(stuck);
    TestDesktop desktop;
    CupsPrinter printer(1s);
    scribix::platform::QtProgress progress;
    scribix::document::PrintCommand command(desktop.forms, printer, desktop.messageBox, progress);

    QElapsedTimer clock;
    int ticks = 0;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
        ++ticks;
    });
    timer.start(20);
    clock.start();
    command.run(QStringLiteral("text"));
    const qint64 waited = clock.elapsed();
    timer.stop();
    qInfo("gave up after %lld ms; %d timer ticks, the longest gap %lld ms", waited, ticks, longestGap);

    QVERIFY2(ticks > 0, "the GUI thread ran no timer while the scheduler was asked");
    QCOMPARE(desktop.messageBox.shown().size(), 1);
    QVERIFY2(desktop.messageBox.shown().first().prompt.startsWith(
                 QStringLiteral("No printer is available: the print service did not answer")),
        qPrintable(desktop.messageBox.shown().first().prompt));
    QVERIFY(!command.printingWindow().isLoaded());
    QVERIFY2(waited < 15000, qPrintable(QStringLiteral("gave up after %1 ms").arg(waited)));
}

QTEST_MAIN(TestCupsUnreachable)
#include "tst_cups_unreachable.moc"
