// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace scribix::platform {

class AutomationRegistry;
class Clock;
class FileChooser;
class Forms;
class Keystrokes;
class MessageBox;
class Printer;
class Progress;
class ProgramLauncher;
class Registry;
class SettingsStore;

// The desktop facilities a window may ask for. The program hands the real ones to
// its windows at start-up; tests hand in doubles.
struct Desktop {
    Forms &forms;
    MessageBox &messageBox;
    FileChooser &fileChooser;
    AutomationRegistry &automation;
    Registry &registry;
    ProgramLauncher &launcher;
    Keystrokes &keystrokes;
    const Clock &clock;
    Printer &printer;
    SettingsStore &settings;
    Progress &progress;
};

} // namespace scribix::platform
