// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pdf_reader.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace PdfReader {

namespace {

// Runs pdftotext twice over one PDF and parses what it prints: first the laid-out text, cut into
// pages and lines, then the word boxes, read as XML. Both runs go through one helper, which
// returns standard output or fills the error string, and reading stops at the first run that sets
// it.
QByteArray run(const QStringList &arguments, QString &error)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), arguments);
    // A tool that cannot start also makes waitForFinished return false, so a missing program ends
    // up here as well as one that takes over 60 seconds.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        error = QStringLiteral("pdftotext %1 failed (scripts/deps.sh installs poppler-utils): %2 %3")
                    .arg(arguments.join(QLatin1Char(' ')), tool.errorString(),
                        QString::fromLocal8Bit(tool.readAllStandardError()));
        return {};
    }
    return tool.readAllStandardOutput();
}

} // namespace

Content read(const QString &pdfPath)
{
    Content content;
    const QByteArray text = run(
        { QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-") },
        content.error);
    if (!content.error.isEmpty())
        return content;
    // pdftotext ends every page with a form feed.
    QStringList pages = QString::fromUtf8(text).split(QLatin1Char('\f'));
    // The split leaves an empty piece after the last form feed: "a\fb\f" gives "a", "b" and "", so
    // two pages stay. Even empty output splits into one piece, so there is one to remove.
    pages.removeLast();
    for (const QString &page : pages) {
        QStringList lines = page.split(QLatin1Char('\n'));
        for (QString &line : lines) {
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
        }
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        content.pages.append(lines);
    }

    const QByteArray boxes = run(
        { QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-") },
        content.error);
    if (!content.error.isEmpty())
        return content;
    QXmlStreamReader xml(boxes);
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attribute
            = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            // Counting starts at -1, so the first page element makes page 0 and pageCount 1, and
            // the words that follow carry that index.
            content.pageCount = ++page + 1;
            if (page == 0)
                content.pageSize = QSizeF(attribute("width"), attribute("height"));
        } else if (xml.name() == QLatin1String("word")) {
            // Built before readElementText, which moves the reader on to the end of the element,
            // where the attributes are gone.
            const QRectF box(
                QPointF(attribute("xMin"), attribute("yMin")), QPointF(attribute("xMax"), attribute("yMax")));
            content.words.append({ page, xml.readElementText(), box });
        }
    }
    // Malformed XML also ends the loop; the words read up to then stay in content beside the
    // error.
    if (xml.hasError())
        content.error = QStringLiteral("pdftotext -bbox gave unreadable output: %1").arg(xml.errorString());
    return content;
}

} // namespace PdfReader
