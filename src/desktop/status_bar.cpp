// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "status_bar.h"

#include "platform/units.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

namespace scribix::platform {

namespace {

constexpr int minimumPanelWidth = twips(1440);

// The locale's short time form without seconds: the panel shows hours and minutes.
QString hoursAndMinutes(const QLocale &locale, QTime time)
{
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}(\\.z+)?"));
    return locale.toString(time, locale.timeFormat(QLocale::ShortFormat).remove(seconds));
}

} // namespace

StatusBar::StatusBar(const QString &text, QWidget *parent, Clock clock)
    : QFrame(parent)
    , m_clock(std::move(clock))
    , m_timer(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(2);
    for (QLabel *&label : m_panels) {
        label = new QLabel(this);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setMinimumWidth(minimumPanelWidth);
        label->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(label);
    }
    m_panels[0]->setText(text);
    // Panel 1 takes what the date and time leave.
    layout->setStretch(0, 1);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &StatusBar::refresh);
    refresh();
}

QString StatusBar::panelText(int panel) const
{
    return m_panels[panel - 1]->text();
}

QLabel *StatusBar::panel(int panel) const
{
    return m_panels[panel - 1];
}

void StatusBar::refresh()
{
    const QDateTime now = m_clock();
    const QLocale locale;
    m_panels[1]->setText(locale.toString(now.date(), QLocale::ShortFormat));
    m_panels[2]->setText(hoursAndMinutes(locale, now.time()));
    scheduleNextRefresh();
}

void StatusBar::scheduleNextRefresh()
{
    // Wake just after the next minute starts, when the time panel changes.
    const QTime t = m_clock().time();
    const int intoMinute = t.second() * 1000 + t.msec();
    m_timer->start(60'000 - intoMinute + 20);
}

} // namespace scribix::platform
