// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view_commands.h"

#include "platform/build_info.h"
#include "platform/clock.h"
#include "platform/message_box.h"

#include <QAction>
#include <QWidget>

namespace scribix::format {

// Toggles two parts of the window from their menu items, and puts the time and a help text into
// message boxes. The toggles take their state from opposite ends: the status bar follows its
// item's check mark, while the toolbar's item follows the toolbar.
void toggleStatusBar(QAction &item, QWidget &statusBar)
{
    item.setChecked(!item.isChecked());
    statusBar.setVisible(item.isChecked());
}

void toggleToolbar(QAction &item, QWidget &toolbar)
{
    // isHidden, not isVisible: a toolbar of a window not yet on screen is still shown.
    const bool show = toolbar.isHidden();
    toolbar.setVisible(show);
    item.setChecked(show);
}

QString clockText(QTime time)
{
    // Hours 0 and 12 both leave 0, which is shown as 12: 00:05 gives "12:05 am". Hour 14 leaves 2,
    // which is padded to "02".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QLatin1String("am") : QLatin1String("pm"));
}

void showClock(platform::MessageBox &messageBox, const platform::Clock &clock)
{
    messageBox.show(clockText(clock.now().time()), platform::MessageBox::Buttons::Ok,
        platform::MessageBox::Icon::Information, QStringLiteral("Clock"));
}

QString helpText()
{
    return QStringLiteral("Sorry! Look for help in the next Verison of Scribix. Or e-mail ")
        + QString::fromUtf8(buildInfo::contactAddress);
}

void showHelp(platform::MessageBox &messageBox)
{
    messageBox.show(helpText(), platform::MessageBox::Buttons::Ok, platform::MessageBox::Icon::Information,
        QStringLiteral("Sorry!"));
}

} // namespace scribix::format
