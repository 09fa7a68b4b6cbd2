// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"
#include "app/frm_main.h"
#include "app/module1.h"
#include "desktop/accessibility.h"
#include "desktop/file_dialog.h"
#include "desktop/form.h"
#include "desktop/keystrokes.h"
#include "desktop/message_box.h"
#include "desktop/program_launcher.h"
#include "desktop/progress.h"
#include "desktop/session_end.h"
#include "desktop/settings_store.h"
#include "platform/automation.h"
#include "platform/build_info.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "printing/cups_printer.h"
#include "registry/registry.h"
#include "speller/enchant_dictionaries.h"
#include "speller/spelling_dialog.h"
#include "speller/spelling_server.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    // Read before the window system is reached, so that --help works without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const scribix::app::CommandLine commandLine = scribix::app::parseCommandLine(arguments);
    if (commandLine.action != scribix::app::CommandLine::Action::Start) {
        const QByteArray text = commandLine.text.toLocal8Bit();
        std::fputs(text.constData(), commandLine.action == scribix::app::CommandLine::Action::Refuse ? stderr : stdout);
        return commandLine.exitStatus();
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scribix"));
    QApplication::setOrganizationName(QStringLiteral("Scribix"));
    // Ties the window to its desktop entry (the Wayland app id, the dock's icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("scribix"));
    scribix::platform::installAccessibleRoles();
    // The program ends when its last window has unloaded, not when one is hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    scribix::platform::Forms forms;
    scribix::platform::QtMessageBox messageBox;
    scribix::platform::QtFileChooser fileChooser;
    scribix::platform::AutomationRegistry automation;
    scribix::platform::CupsPrinter printer;
    scribix::platform::Registry registry(QString::fromUtf8(scribix::buildInfo::registryHive));
    scribix::platform::QtProgramLauncher launcher;
    scribix::platform::QtKeystrokes keystrokes;
    const scribix::platform::SystemClock clock;
    scribix::platform::QtSettingsStore settings(QApplication::organizationName());
    scribix::platform::QtProgress progress;
    const scribix::platform::Desktop desktop { forms, messageBox, fileChooser, automation, registry, launcher,
        keystrokes, clock, printer, settings, progress };

    // Our own word processor answers to "Word.Basic" for the spell check.
    scribix::speller::EnchantDictionaries dictionaries;
    scribix::speller::QtSpellingDialog spellingDialog;
    scribix::speller::SpellingServer spellingServer(dictionaries, spellingDialog, messageBox);
    spellingServer.registerIn(automation);
    QObject::connect(&forms, &scribix::platform::Forms::allUnloaded, &application, &QApplication::quit);

    scribix::app::Module1::Main(desktop, commandLine);
    // Ended from outside, the program still unloads its windows and saves its placement.
    const scribix::platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &scribix::platform::SessionEnd::ending, [] { scribix::app::mainWindow->unload(); });
    const int status = QApplication::exec();
    delete scribix::app::mainWindow;
    return status;
}
