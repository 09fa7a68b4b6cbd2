// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

class QLabel;
class QTimer;

namespace scribix::platform {

// A status bar of three inset panels: a fixed text, the date and the time of day.
// It keeps the date and time current by itself.
class StatusBar : public QFrame
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit StatusBar(const QString &text, QWidget *parent = nullptr, Clock clock = &QDateTime::currentDateTime);

    QString panelText(int panel) const; // 1-based, as the user counts them
    QLabel *panel(int panel) const;
    // Reads the clock and redraws the date and time now.
    void refresh();

private:
    void scheduleNextRefresh();

    Clock m_clock;
    QLabel *m_panels[3];
    QTimer *m_timer;
};

} // namespace scribix::platform
