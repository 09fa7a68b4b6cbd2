// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/frm_main.h"
#include "platform/desktop.h"

#include "test_desktop.h"

#include <QTest>

// The main window over the test doubles, as the tests of its commands start from it.
// Tests that need keys to arrive give it real keystrokes.
struct MainWindowFixture {
    explicit MainWindowFixture(scribix::platform::Keystrokes *keys = nullptr)
        : desktop(keys ? doubles.withKeystrokes(*keys) : doubles.desktop)
        , main(desktop)
    {
    }

    // Shows the window and activates it as a window manager would (the tests' X servers
    // have none); true once it is active.
    [[nodiscard]] bool showActive()
    {
        main.show();
        main.window()->activateWindow();
        return QTest::qWaitForWindowActive(main.window());
    }

    TestDesktop doubles;
    scribix::platform::Desktop desktop;
    scribix::app::frmMain main;
};
