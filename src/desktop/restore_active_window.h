// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace scribix::platform {

// Held across a modal box: when the box closes, the window it was shown over becomes
// active again. A window manager usually does this, but not every desktop has one
// that does, and without it the window's menus and shortcuts would stay dead.
class RestoreActiveWindow
{
public:
    RestoreActiveWindow()
        : m_window(QApplication::activeWindow())
    {
    }
    ~RestoreActiveWindow()
    {
        if (m_window && m_window->isVisible())
            m_window->activateWindow();
    }
    RestoreActiveWindow(const RestoreActiveWindow &) = delete;
    RestoreActiveWindow &operator=(const RestoreActiveWindow &) = delete;

    QWidget *window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

} // namespace scribix::platform
