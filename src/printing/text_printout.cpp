// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_printout.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTextLayout>

namespace scribix::platform {

namespace {

// Tabs become spaces up to the next multiple of eight columns of the line. (Qt's own
// tab stops scale with the screen's resolution, not the printer's.)
QString expandTabs(QStringView line)
{
    constexpr qsizetype tabSize = 8;
    QString expanded;
    expanded.reserve(line.size());
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            expanded.append(QString(tabSize - expanded.size() % tabSize, QLatin1Char(' ')));
        else
            expanded.append(c);
    }
    return expanded;
}

} // namespace

TextPrintout::TextPrintout(QPrinter &printer)
    : m_printer(printer)
    , m_font(font(), &printer)
{
    if (!m_painter.begin(&printer))
        return;
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);

    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    m_pageWidth = page.width();
    m_pageHeight = page.height();
    const QFontMetricsF metrics(m_font, &printer);
    m_lineSpacing = metrics.lineSpacing();
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QFont TextPrintout::font()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10);
    return font;
}

void TextPrintout::print(QStringView text)
{
    if (!isActive())
        return;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        printLine(text.sliced(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    printLine(text.sliced(start));
}

void TextPrintout::printLine(QStringView line)
{
    if (line.isEmpty()) {
        nextLineTop();
        return;
    }
    QTextLayout layout(line.contains(QLatin1Char('\t')) ? expandTabs(line) : line.toString(), m_font, &m_printer);
    layout.setTextOption(m_option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine())
        row.setLineWidth(m_pageWidth);
    layout.endLayout();
    // Every row gets the font's own line spacing, so that a character drawn from a
    // fallback font cannot push the rows apart or off the page.
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine row = layout.lineAt(i);
        row.draw(&m_painter, QPointF(0, nextLineTop() - row.y()));
    }
}

qreal TextPrintout::nextLineTop()
{
    if (m_y > 0 && m_y + m_lineSpacing > m_pageHeight) {
        m_printer.newPage();
        m_y = 0;
    }
    const qreal top = m_y;
    m_y += m_lineSpacing;
    return top;
}

bool TextPrintout::finish()
{
    return m_painter.isActive() && m_painter.end() && m_printer.printerState() != QPrinter::Error;
}

} // namespace scribix::platform
