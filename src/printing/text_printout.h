// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QPainter>
#include <QStringView>
#include <QTextOption>

class QPrinter;

namespace scribix::platform {

// Plain text laid out on a printer's pages: a fixed-pitch font at 10 pt, black on
// white, from the top-left of the first page's printable area. CRLF, LF and CR each
// start a new line; a line wider than the page wraps, at a word boundary where it has
// one and anywhere otherwise; tabs stop every eight columns; the text runs on over as
// many pages as it needs.
class TextPrintout
{
public:
    // Starts the first page. The printer's output, page size and margins are set.
    explicit TextPrintout(QPrinter &printer);

    TextPrintout(const TextPrintout &) = delete;
    TextPrintout &operator=(const TextPrintout &) = delete;

    // False when the printer's output could not be opened.
    bool isActive() const { return m_painter.isActive(); }

    // One text item; afterwards the print position is at the start of the next line.
    void print(QStringView text);

    // Ends the last page and the output. False when it could not be written.
    bool finish();

    static QFont font();

private:
    void printLine(QStringView line);
    // The top of the next line, on a new page when this one is full.
    qreal nextLineTop();

    QPrinter &m_printer;
    QPainter m_painter;
    QFont m_font;
    QTextOption m_option;
    qreal m_pageWidth = 0;
    qreal m_pageHeight = 0;
    qreal m_lineSpacing = 0;
    qreal m_y = 0;
};

} // namespace scribix::platform
