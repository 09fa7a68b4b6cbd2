// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QTime>

class QAction;
class QWidget;

namespace scribix::platform {
class Clock;
class MessageBox;
} // namespace scribix::platform

namespace scribix::format {

// Inverts the item's check mark and shows the status bar exactly when it is now set.
void toggleStatusBar(QAction &item, QWidget &statusBar);

// Hides a visible toolbar and clears the item's check mark, or shows a hidden one and
// sets it: the toolbar's own visibility decides.
void toggleToolbar(QAction &item, QWidget &toolbar);

// "hh:mm am/pm" on the 12-hour clock: "02:15 pm", "12:05 am", "12:00 pm".
QString clockText(QTime time);

// Tells the user the time of day.
void showClock(platform::MessageBox &messageBox, const platform::Clock &clock);

// The help message, which names the address to write to.
QString helpText();
void showHelp(platform::MessageBox &messageBox);

} // namespace scribix::format
