// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cups_printer.h"

#include "platform/application.h"
#include "text_printout.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace scribix::platform {

namespace {

QString notRunning()
{
    return QStringLiteral("No printer is available: the print service (CUPS) is not running.");
}

QString cannotWrite()
{
    return QStringLiteral("The text could not be printed: the print file could not be written in %1.")
        .arg(QDir::toNativeSeparators(QDir::tempPath()));
}

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// One connection to the print service, with every wait bounded by the timeout.
class Connection
{
public:
    explicit Connection(std::chrono::milliseconds timeout)
        : m_http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
            static_cast<int>(timeout.count()), nullptr))
    {
        if (m_http)
            httpSetTimeout(m_http, std::chrono::duration<double>(timeout).count(), giveUp, nullptr);
    }
    ~Connection()
    {
        if (m_http)
            httpClose(m_http);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    explicit operator bool() const { return m_http != nullptr; }
    http_t *http() const { return m_http; }

private:
    static int giveUp(http_t *, void *) { return 0; }

    http_t *m_http;
};

struct DestinationDeleter {
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestinationDeleter>;

// Qt's default PDF page (A4, 10 pt margins) turned into the destination's default
// paper, with its unprintable border wherever that is wider than the margin.
QPageLayout defaultPage(http_t *http, cups_dest_t *dest, QPageLayout layout)
{
    cups_dinfo_t *info = cupsCopyDestInfo(http, dest);
    if (!info)
        return layout;
    // The user's own choice first, then the queue's. (cupsGetDestMediaDefault answers
    // with the locale's paper instead of the queue's default here.)
    const char *name = cupsGetOption("media", dest->num_options, dest->options);
    if (!name) {
        if (ipp_attribute_t *queueDefault = cupsFindDestDefault(http, dest, info, "media"))
            name = ippGetString(queueDefault, 0, nullptr);
    }
    cups_size_t media;
    if (name && cupsGetDestMediaByName(http, dest, info, name, CUPS_MEDIA_FLAGS_DEFAULT, &media) && media.width > 0
        && media.length > 0) {
        // CUPS measures paper in hundredths of a millimetre.
        const auto points = [](int hundredthsOfMm) { return hundredthsOfMm / 100.0 * 72.0 / 25.4; };
        layout.setUnits(QPageLayout::Point);
        const QMarginsF margins = layout.margins();
        layout.setPageSize(QPageSize(QSizeF(media.width / 100.0, media.length / 100.0), QPageSize::Millimeter,
                               QString(), QPageSize::FuzzyMatch),
            QMarginsF());
        layout.setMargins(
            QMarginsF(std::max(margins.left(), points(media.left)), std::max(margins.top(), points(media.top)),
                std::max(margins.right(), points(media.right)), std::max(margins.bottom(), points(media.bottom))));
    }
    cupsFreeDestInfo(info);
    return layout;
}

} // namespace

struct CupsPrinter::Document {
    explicit Document(Destination destination)
        : destination(std::move(destination))
        , printer(QPrinterInfo(), QPrinter::HighResolution)
    {
    }

    Destination destination;
    QTemporaryDir folder;
    // Made from a null QPrinterInfo: the default constructor would ask Qt's own CUPS
    // support for the default printer, which waits without limit on a stuck scheduler.
    QPrinter printer;
    std::optional<TextPrintout> printout;
};

CupsPrinter::CupsPrinter(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
    // A server that asks for a password gets none: libcups would otherwise read one
    // from the terminal the program was started from, and wait there.
    cupsSetPasswordCB2(
        [](const char *, http_t *, const char *, const char *, void *) -> const char * { return nullptr; }, nullptr);
}

CupsPrinter::~CupsPrinter() = default;

void CupsPrinter::print(const QString &text)
{
    if (!m_document && m_openFailure.isEmpty())
        m_openFailure = open();
    if (m_document)
        m_document->printout->print(text);
}

QString CupsPrinter::open()
{
    const Connection cups(m_timeout);
    if (!cups)
        return notRunning();
    Destination destination(cupsGetNamedDest(cups.http(), nullptr, nullptr));
    if (!destination) {
        // libcups answers "no default destination" for a request that timed out too.
        if (const int error = httpError(cups.http()))
            return QStringLiteral("No printer is available: the print service did not answer (%1).")
                .arg(QString::fromLocal8Bit(std::strerror(error)));
        return QStringLiteral("No printer is available: no default printer is set up.");
    }

    auto document = std::make_unique<Document>(std::move(destination));
    QPrinter &printer = document->printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setDocName(applicationTitle);
    printer.setCreator(applicationTitle);
    printer.setPageLayout(defaultPage(cups.http(), document->destination.get(), printer.pageLayout()));
    if (document->folder.isValid()) {
        printer.setOutputFileName(document->folder.filePath(QStringLiteral("document.pdf")));
        document->printout.emplace(printer);
    }
    if (!document->printout || !document->printout->isActive())
        return cannotWrite();
    m_document = std::move(document);
    return {};
}

QString CupsPrinter::endDocument()
{
    if (!m_openFailure.isEmpty())
        return std::exchange(m_openFailure, QString());
    if (!m_document)
        return {};
    const std::unique_ptr<Document> document = std::move(m_document);
    if (!document->printout->finish())
        return cannotWrite();

    const Connection cups(m_timeout);
    if (!cups)
        return notRunning();
    const cups_dest_t *dest = document->destination.get();
    const QByteArray file = QFile::encodeName(document->printer.outputFileName());
    const int job = cupsPrintFile2(cups.http(), dest->name, file.constData(), applicationTitle.toUtf8().constData(),
        dest->num_options, dest->options);
    if (job == 0)
        return QStringLiteral("The text could not be printed on %1: %2")
            .arg(QString::fromUtf8(dest->name), lastCupsError());
    m_jobDestination = dest->name;
    m_jobId = job;
    return {};
}

QString CupsPrinter::abortDocument()
{
    // A document that was never handed over is simply dropped.
    if (m_document || !m_openFailure.isEmpty()) {
        m_document.reset();
        m_openFailure.clear();
        return {};
    }
    if (m_jobId == 0)
        return {};
    const Connection cups(m_timeout);
    if (!cups)
        return QStringLiteral("The print job could not be cancelled: the print service (CUPS) is not running.");
    switch (cupsCancelJob2(cups.http(), m_jobDestination.constData(), m_jobId, 0)) {
    case IPP_STATUS_OK:
    // Already printed, cancelled or purged: nothing is left to discard.
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
    case IPP_STATUS_ERROR_NOT_FOUND:
        return {};
    default:
        return QStringLiteral("The print job could not be cancelled: %1").arg(lastCupsError());
    }
}

} // namespace scribix::platform
