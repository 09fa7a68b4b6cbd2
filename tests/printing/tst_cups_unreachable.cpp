#include "printing/cups_printer.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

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

private:
    static void useServer(const QString &socket);
    QTemporaryDir m_dir;
};

void TestCupsUnreachable::useServer(const QString &socket)
{
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    // libcups keeps the server it found first: let it look again.
    cupsSetServer(nullptr);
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
    // The socket takes connections (the kernel queues them) but nothing ever replies.
    QLocalServer stuck;
    stuck.setSocketOptions(QLocalServer::UserAccessOption);
    QVERIFY(stuck.listen(m_dir.filePath(QStringLiteral("stuck.sock"))));
    useServer(stuck.fullServerName());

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

QTEST_MAIN(TestCupsUnreachable)
#include "tst_cups_unreachable.moc"
