// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printing/cups_printer.h"

#include "pdf_reader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <cups/cups.h>

#include <cmath>
#include <functional>

using scribix::platform::CupsPrinter;

// The real printer against the test run's own print servers (scripts/cups-test-env.sh):
// jobs go through cupsd and the cups-pdf backend into PDFs that are read back.
class TestCupsPrinter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printsOnTheDefaultQueue();
    void cancelOfAHeldJobLeavesNoPdf();
    void cancelAfterThePrintIsHarmless();
    void documentNeverEndedIsDroppedByAbort();
    void queueRefusingTheJobIsReported();
    void noDefaultPrinterIsReported();

private:
    static void useServer(const QByteArray &socket);
    static QString pdfOf(int job);
    static ipp_jstate_t jobState(int job);
    static bool waitFor(const std::function<bool()> &done, int seconds);

    // Kept from initTestCase() so that init() can point each test back at this server, also after
    // noDefaultPrinterIsReported() has switched to another one.
    QByteArray m_server;
    // Paths that cleanup() deletes. A test adds its path before it waits for the job, so a failed
    // wait still leaves the file listed for removal.
    QStringList m_pdfs;
};

// A QSKIP in here skips all test functions of the class, so a run without a print server reports a
// skip and no failures. An explicit skip reason is looked at first and becomes the message.
void TestCupsPrinter::initTestCase()
{
    if (qEnvironmentVariableIsSet("SCRIBIX_TEST_CUPS_SKIP"))
        QSKIP(qPrintable(qEnvironmentVariable("SCRIBIX_TEST_CUPS_SKIP")));
    if (!qEnvironmentVariableIsSet("SCRIBIX_TEST_CUPS_SERVER"))
        QSKIP("no test print server: run scripts/test.sh, which starts one");
    m_server = qgetenv("SCRIBIX_TEST_CUPS_SERVER");
}

void TestCupsPrinter::init()
{
    // libcups prefers these variables to the server's default queue, so a value from the
    // developer's shell would send the jobs elsewhere.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    useServer(m_server);
}

// Qt Test runs this after a failed test too, so neither the queue choice nor a PDF reaches the
// next test. A listed file that was never written is no error: the result of the removal is
// ignored.
void TestCupsPrinter::cleanup()
{
    qunsetenv("LPDEST");
    for (const QString &pdf : std::as_const(m_pdfs))
        QFile::remove(pdf);
    m_pdfs.clear();
}

void TestCupsPrinter::useServer(const QByteArray &socket)
{
    qputenv("CUPS_SERVER", socket);
    // libcups keeps the server it found first: let it look again.
    cupsSetServer(nullptr);
}

// The job number keeps the paths apart: job 7 is expected at Scribix-job_7.pdf in the folder named
// by the environment.
QString TestCupsPrinter::pdfOf(int job)
{
    return qEnvironmentVariable("SCRIBIX_TEST_CUPS_PDF_DIR") + QStringLiteral("/Scribix-job_%1.pdf").arg(job);
}

// Asks for the jobs of all queues and users, finished ones included, since a completed or
// cancelled job would otherwise drop out of the list. The result is 0, which is no IPP job state,
// when the job is not found or the query fails.
ipp_jstate_t TestCupsPrinter::jobState(int job)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    auto state = ipp_jstate_t(0);
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == job)
            state = jobs[i].state;
    }
    cupsFreeJobs(count, jobs);
    return state;
}

// Tests the condition before the deadline, so it is evaluated at least once even with 0 seconds.
// qWait() keeps the event loop running between the polls.
bool TestCupsPrinter::waitFor(const std::function<bool()> &done, int seconds)
{
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

void TestCupsPrinter::printsOnTheDefaultQueue()
{
    CupsPrinter printer;
    printer.print(QStringLiteral("Hello through CUPS\r\nGrüße äöü €\r\n"));
    printer.print(QStringLiteral("second item"));
    // An empty string means success here; a failure comes back as the message text.
    QCOMPARE(printer.endDocument(), QString());
    const int job = printer.jobId();
    QVERIFY(job > 0);
    m_pdfs.append(pdfOf(job));

    // The job is handed over before it is processed, so the PDF may be read only once the
    // scheduler calls the job completed.
    QVERIFY2(waitFor([job] { return jobState(job) == IPP_JSTATE_COMPLETED; }, 60),
        qPrintable(QStringLiteral("job %1 is in state %2").arg(job).arg(jobState(job))));
    QVERIFY2(QFile::exists(pdfOf(job)), qPrintable(pdfOf(job)));
    const PdfReader::Content pdf = PdfReader::read(pdfOf(job));
    QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
    QCOMPARE(pdf.pageCount, 1);
    // Laid out on the queue's own paper (A4 here), the text is neither moved nor cut:
    // it starts at the left margin.
    QCOMPARE(pdf.pageSize.toSize(), QSize(595, 842));
    // With no words at all, value(0) yields an empty box whose left edge is 0. That is 10 away
    // from the expected margin and fails the check instead of reading out of range.
    QVERIFY2(
        std::abs(pdf.words.value(0).box.left() - 10) < 1, qPrintable(QString::number(pdf.words.value(0).box.left())));
    QCOMPARE(pdf.pages.value(0).first(), QStringLiteral("Hello through CUPS"));
    QCOMPARE(pdf.pages.value(0).last(), QStringLiteral("second item"));
    QVERIFY(pdf.pages.value(0).contains(QStringLiteral("Grüße äöü €")));
}

void TestCupsPrinter::cancelOfAHeldJobLeavesNoPdf()
{
    const QByteArray held = qgetenv("SCRIBIX_TEST_CUPS_HELD_QUEUE");
    // The user's own choice of default, as lp and every desktop program honour it.
    qputenv("LPDEST", held);
    CupsPrinter printer;
    printer.print(QStringLiteral("never to be printed"));
    QCOMPARE(printer.endDocument(), QString());
    const int job = printer.jobId();
    m_pdfs.append(pdfOf(job));
    // The job has to be seen as held before the abort; otherwise the test could cancel it in some
    // earlier state.
    QVERIFY(waitFor([job] { return jobState(job) == IPP_JSTATE_HELD; }, 30));

    QCOMPARE(printer.abortDocument(), QString());

    // Read once without waiting: the cancel must have taken effect by the time abortDocument()
    // returns.
    QCOMPARE(jobState(job), IPP_JSTATE_CANCELED);
    // Releasing the queue's held jobs finds nothing of ours left to print.
    ipp_t *release = ippNewRequest(IPP_OP_RELEASE_JOB);
    ippAddString(release, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
        qPrintable(QStringLiteral("ipp://localhost/jobs/%1").arg(job)));
    ippAddString(release, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // cupsDoRequest() frees the request itself, so only the response is deleted here.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, release, "/jobs"));
    // The IPP error codes start at this status, so any refusal by the server passes, whatever its
    // exact code.
    QVERIFY2(cupsLastError() >= IPP_STATUS_ERROR_BAD_REQUEST, "a cancelled job cannot be released");
    // The absence of a file cannot be polled for, so a job released by mistake gets a fixed time
    // to produce one.
    QTest::qWait(2000);
    QVERIFY(!QFile::exists(pdfOf(job)));
}

void TestCupsPrinter::cancelAfterThePrintIsHarmless()
{
    CupsPrinter printer;
    printer.print(QStringLiteral("printed before the cancel"));
    QCOMPARE(printer.endDocument(), QString());
    const int job = printer.jobId();
    m_pdfs.append(pdfOf(job));
    QVERIFY(waitFor([job] { return jobState(job) == IPP_JSTATE_COMPLETED; }, 60));

    // Aborting twice covers both the first call after a finished job and a repeated one. Neither
    // may report an error, change the job's state or remove its output.
    QCOMPARE(printer.abortDocument(), QString());
    QCOMPARE(printer.abortDocument(), QString());
    QCOMPARE(jobState(job), IPP_JSTATE_COMPLETED);
    QVERIFY(QFile::exists(pdfOf(job)));
}

void TestCupsPrinter::documentNeverEndedIsDroppedByAbort()
{
    CupsPrinter printer;
    printer.print(QStringLiteral("abandoned"));
    // endDocument() was never called, so no job exists and the job number stays 0.
    QCOMPARE(printer.abortDocument(), QString());
    QCOMPARE(printer.jobId(), 0);
    // Nothing is left over to end.
    QCOMPARE(printer.endDocument(), QString());
    QCOMPARE(printer.jobId(), 0);
}

void TestCupsPrinter::queueRefusingTheJobIsReported()
{
    const QByteArray rejecting = qgetenv("SCRIBIX_TEST_CUPS_REJECTING_QUEUE");
    qputenv("LPDEST", rejecting);
    CupsPrinter printer;
    printer.print(QStringLiteral("refused"));
    const QString failure = printer.endDocument();
    QVERIFY2(failure.startsWith(QStringLiteral("The text could not be printed on %1: ").arg(rejecting)),
        qPrintable(failure));
    QVERIFY2(failure.size() > 40, qPrintable(failure));
    // A refused document leaves no job number behind that a later abort could act on.
    QCOMPARE(printer.jobId(), 0);
}

void TestCupsPrinter::noDefaultPrinterIsReported()
{
    // Replaces the server that init() selected, and has to come before the print so that the
    // lookup of a default queue meets a server without one.
    useServer(qgetenv("SCRIBIX_TEST_CUPS_EMPTY_SERVER"));
    CupsPrinter printer;
    printer.print(QStringLiteral("nowhere to go"));
    QCOMPARE(printer.endDocument(), QStringLiteral("No printer is available: no default printer is set up."));
    QCOMPARE(printer.jobId(), 0);
    // The next document tries again rather than keeping the old failure.
    QCOMPARE(printer.endDocument(), QString());
    QCOMPARE(printer.abortDocument(), QString());
}

QTEST_MAIN(TestCupsPrinter)
#include "tst_cups_printer.moc"
