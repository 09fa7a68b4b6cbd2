// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/text_area.h"
#include "platform/text_loader.h"

#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// A text area that only remembers what was set, for commands that act on the document
// without needing a real widget. A load joins its parts and sets the whole text in one
// step; the text is one chunk, or chunks of chunkLength when that is set.
class FakeTextArea : public scribix::platform::TextArea, public scribix::platform::TextLoader
{
public:
    // The load keeps a reference to this area, so the area must outlive it. Parts are handed in
    // first, then complete() joins them, then step() sets the result.
    std::unique_ptr<scribix::platform::TextLoad> load() override
    {
        struct WholeLoad final : scribix::platform::TextLoad {
            FakeTextArea &area;
            std::mutex mutex;
            // Ordered by index, so parts may arrive in any order; a second part with the same
            // index replaces the first.
            std::map<qsizetype, QList<QString>> parts;
            QString text;
            explicit WholeLoad(FakeTextArea &area)
                : area(area)
            {
            }
            void setPart(qsizetype index, QList<QString> pieces) override
            {
                const std::lock_guard lock(mutex);
                parts[index] = std::move(pieces);
            }
            // Parts at or beyond count are left out: with parts 0, 1 and 2 and a count of 2, only
            // 0 and 1 are joined. It appends to text, so it must run once per load.
            void complete(qsizetype count) override
            {
                const std::lock_guard lock(mutex);
                for (const auto &[index, pieces] : parts) {
                    for (const QString &piece : pieces) {
                        if (index < count)
                            text += piece;
                    }
                }
            }
            bool step() override
            {
                area.setText(text);
                return true;
            }
            double progress() const override { return 1; }
        };
        return std::make_unique<WholeLoad>(*this);
    }

    QString text() const override { return m_text; }
    qsizetype length() const override { return m_text.size(); }
    // With chunkLength 4, ten units come as 4, 4 and 2. An empty text gives one empty chunk when
    // chunkLength is 0, but no visit when it is positive.
    void forEachChunk(const std::function<void(const QString &chunk)> &visit) const override
    {
        if (chunkLength <= 0) {
            visit(m_text);
            return;
        }
        for (qsizetype at = 0; at < m_text.size(); at += chunkLength)
            visit(m_text.mid(at, chunkLength));
    }
    void setText(const QString &text) override
    {
        m_text = text;
        m_selStart = 0;
        m_selLength = 0;
    }
    qsizetype selStart() const override { return m_selStart; }
    // Drops the selected length, so the start has to be set before the length.
    void setSelStart(qsizetype start) override
    {
        m_selStart = std::clamp<qsizetype>(start, 0, m_text.size());
        m_selLength = 0;
    }
    qsizetype selLength() const override { return m_selLength; }
    void setSelLength(qsizetype length) override
    {
        // The start never exceeds the text size, which keeps the upper bound from going negative.
        // With ten units and start 7, a length of 5 becomes 3.
        m_selLength = std::clamp<qsizetype>(length, 0, m_text.size() - m_selStart);
    }
    QString selText() const override { return m_text.mid(m_selStart, m_selLength); }
    Alignment alignment() const override { return m_alignment; }
    void setAlignment(Alignment alignment) override { m_alignment = alignment; }
    bool locked() const override { return m_locked; }
    // Only remembered: setText() replaces the text even while locked.
    void setLocked(bool locked) override { m_locked = locked; }
    void setForeColor(const QColor &color) override { foreColor = color; }
    void setBackColor(const QColor &color) override { backColor = color; }
    void setFocus() override { m_focus = true; }
    bool hasFocus() const override { return m_focus; }
    QWidget *widget() override { return &m_widget; }

    qsizetype chunkLength = 0;
    QColor foreColor = Qt::black;
    QColor backColor = Qt::white;

private:
    QString m_text;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
    Alignment m_alignment = Left;
    bool m_locked = false;
    bool m_focus = false;
    // A real QWidget, so a QApplication must exist before this class is constructed.
    QWidget m_widget;
};
