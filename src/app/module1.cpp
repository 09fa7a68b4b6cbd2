// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "module1.h"

#include "frm_main.h"

#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace scribix::app::Module1 {

void Main(const platform::Desktop &desktop, const CommandLine &commandLine)
{
    Q_ASSERT(!mainWindow);
    mainWindow = new frmMain(desktop);
    mainWindow->show();
    // From the event loop: the window paints before a long open, and closing it
    // meanwhile ends the program once the open is over.
    QTimer::singleShot(0, mainWindow, [commandLine] {
        QTextStream errors(stderr);
        mainWindow->openFromCommandLine(commandLine, errors);
    });
}

} // namespace scribix::app::Module1
