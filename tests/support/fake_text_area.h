// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/text_area.h"
#include "platform/text_loader.h"

#include <QWidget>

#include <algorithm>
#include <memory>

// A text area that only remembers what was set, for commands that act on the document
// without needing a real widget. A load sets the whole text in one step.
class FakeTextArea : public scribix::platform::TextArea, public scribix::platform::TextLoader
{
public:
    std::unique_ptr<scribix::platform::TextLoad> load(QString text) override
    {
        struct WholeLoad final : scribix::platform::TextLoad {
            FakeTextArea &area;
            QString text;
            WholeLoad(FakeTextArea &area, QString text)
                : area(area)
                , text(std::move(text))
            {
            }
            bool step() override
            {
                area.setText(text);
                return true;
            }
            double progress() const override { return 1; }
        };
        return std::make_unique<WholeLoad>(*this, std::move(text));
    }

    QString text() const override { return m_text; }
    void setText(const QString &text) override
    {
        m_text = text;
        m_selStart = 0;
        m_selLength = 0;
    }
    qsizetype selStart() const override { return m_selStart; }
    void setSelStart(qsizetype start) override
    {
        m_selStart = std::clamp<qsizetype>(start, 0, m_text.size());
        m_selLength = 0;
    }
    qsizetype selLength() const override { return m_selLength; }
    void setSelLength(qsizetype length) override
    {
        m_selLength = std::clamp<qsizetype>(length, 0, m_text.size() - m_selStart);
    }
    QString selText() const override { return m_text.mid(m_selStart, m_selLength); }
    Alignment alignment() const override { return m_alignment; }
    void setAlignment(Alignment alignment) override { m_alignment = alignment; }
    bool locked() const override { return m_locked; }
    void setLocked(bool locked) override { m_locked = locked; }
    void setForeColor(const QColor &color) override { foreColor = color; }
    void setBackColor(const QColor &color) override { backColor = color; }
    void setFocus() override { m_focus = true; }
    bool hasFocus() const override { return m_focus; }
    QWidget *widget() override { return &m_widget; }

    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;

private:
    QString m_text;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
    Alignment m_alignment = Left;
    bool m_locked = false;
    bool m_focus = false;
    QWidget m_widget;
};
