// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "line_store_prototype.h"

#include <QPainter>
#include <QTextLayout>

namespace scribix::bench {

LineStoreView::LineStoreView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LineStoreView::setText(QString text)
{
    m_text = std::move(text);
    m_starts.assign(1, 0);
    const char16_t *const begin = QStringView(m_text).utf16();
    const qsizetype size = m_text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = begin[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == size || begin[i + 1] != u'\n')))
            m_starts.push_back(i + 1);
    }
    m_topLine = 0;
    m_caret = 0;
    update();
}

void LineStoreView::scrollToLine(qsizetype line)
{
    m_topLine = qBound<qsizetype>(0, line, lineCount() - 1);
    m_caret = m_starts[std::size_t(m_topLine)];
    update();
}

void LineStoreView::type(QChar character)
{
    // The string moves everything after the caret; a gap buffer would move only what
    // lies between two edits, and a tree of line counts would spare the walk below.
    m_text.insert(m_caret, character);
    ++m_caret;
    for (std::size_t line = std::size_t(m_topLine) + 1; line < m_starts.size(); ++line)
        ++m_starts[line];
    update();
}

void LineStoreView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    const QFontMetricsF metrics(font());
    qreal y = 0;
    for (qsizetype line = m_topLine; line < lineCount() && y < height(); ++line) {
        const qsizetype start = m_starts[std::size_t(line)];
        qsizetype end = line + 1 < lineCount() ? m_starts[std::size_t(line) + 1] : m_text.size();
        while (end > start && (m_text[end - 1] == u'\n' || m_text[end - 1] == u'\r'))
            --end;
        // A long line is laid out only as far as the screen reaches.
        QTextLayout layout(m_text.mid(start, std::min<qsizetype>(end - start, 1 << 14)), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        for (QTextLine row = layout.createLine(); row.isValid() && y + height < this->height();
             row = layout.createLine()) {
            row.setLineWidth(width());
            row.setPosition(QPointF(0, height));
            height += metrics.lineSpacing();
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(0, y));
        y += std::max(height, metrics.lineSpacing());
    }
}

} // namespace scribix::bench
