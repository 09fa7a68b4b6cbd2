// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tool_bar.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace scribix::platform {

namespace {
// The button size for 16 x 16 images.
constexpr QSize buttonSize(23, 22);
constexpr QSize imageSize(16, 16);
} // namespace

// Each item adds one entry to m_buttons and one to m_widgets, so one position serves both lists.
// For a button, a separator and a button, the indexes are 1, 2 and 3, and the last button sits at
// position 2.
ToolBar::ToolBar(const QList<Item> &items, QWidget *parent)
    : QFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    int index = 0;
    for (const Item &item : items) {
        ++index;
        const bool separator = item.key.isEmpty();
        m_buttons.append({ index, item.key, item.toolTip, item.image, separator });
        if (separator) {
            auto *line = new QFrame(this);
            line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            line->setFixedSize(8, buttonSize.height());
            layout->addWidget(line);
            // The null keeps the widgets after a separator in step with their indexes.
            m_widgets.append(nullptr);
            continue;
        }
        auto *button = new QToolButton(this);
        button->setObjectName(item.key);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setFixedSize(buttonSize);
        button->setIconSize(imageSize);
        button->setIcon(item.image);
        button->setToolTip(item.toolTip);
        button->setAccessibleName(item.toolTip);
        layout->addWidget(button);
        m_widgets.append(button);
        // Captures the position by value, since index goes on counting and a reference into
        // m_buttons could dangle when the list grows.
        connect(button, &QToolButton::clicked, this, [this, i = index - 1] { emit buttonClick(m_buttons.at(i)); });
    }
    // Takes the spare width, so the buttons stay together at the leading edge.
    layout->addStretch(1);
}

QToolButton *ToolBar::buttonWidget(int index) const
{
    // An index outside the list, such as 0, also gives null.
    return m_widgets.value(index - 1);
}

} // namespace scribix::platform
