// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "command_line.h"

namespace scribix::platform {
struct Desktop;
}

namespace scribix::app {

class frmMain;

// The one main window, set once at start-up. Every command and window that acts on
// the main window reaches it through here.
inline frmMain *mainWindow = nullptr;

namespace Module1 {
// Start-up: creates the main window, keeps it in mainWindow and shows it; then, once
// the program's event loop runs, opens the command line's file in it.
void Main(const platform::Desktop &desktop, const CommandLine &commandLine = {});
} // namespace Module1

} // namespace scribix::app
