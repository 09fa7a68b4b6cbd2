// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QString>

class QToolButton;

namespace scribix::platform {

// One button of a toolbar, as its click handler receives it. A separator has no key.
struct ToolButton {
    int index = 0; // 1-based, separators counted
    QString key;
    QString toolTip;
    QIcon image;
    bool separator = false;
};

// A row of image buttons identified by key strings. Buttons never take the focus.
class ToolBar : public QFrame
{
    Q_OBJECT
public:
    struct Item {
        QString key;
        QString toolTip;
        QIcon image; // null for a separator
    };

    ToolBar(const QList<Item> &items, QWidget *parent = nullptr);

    const QList<ToolButton> &buttons() const { return m_buttons; }
    // The widget of button index (1-based); null for a separator.
    QToolButton *buttonWidget(int index) const;

signals:
    void buttonClick(const scribix::platform::ToolButton &button);

private:
    QList<ToolButton> m_buttons;
    QList<QToolButton *> m_widgets;
};

} // namespace scribix::platform
