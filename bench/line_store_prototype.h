// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace scribix::bench {

// A sketch of the text view that would replace QPlainTextEdit for very large texts,
// here for its figures only: the exact string itself is the store, with the start of
// every line beside it, and the view lays out and draws only the lines on screen.
// Nothing is kept per line but its start, so loading costs one scan for breaks.
class LineStoreView final : public QWidget
{
public:
    explicit LineStoreView(QWidget *parent = nullptr);

    void setText(QString text);
    const QString &text() const { return m_text; }
    qsizetype lineCount() const { return qsizetype(m_starts.size()); }
    // Shows the line at the top; the caret goes to its start.
    void scrollToLine(qsizetype line);
    // Types one character at the caret, as a keystroke would.
    void type(QChar character);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    // Where each line starts; a CRLF is one break.
    std::vector<qsizetype> m_starts;
    qsizetype m_topLine = 0;
    qsizetype m_caret = 0;
};

} // namespace scribix::bench
