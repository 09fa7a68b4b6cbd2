// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "desktop/form.h"
#include "fixed_clock.h"
#include "platform/automation.h"
#include "platform/desktop.h"
#include "recording_keystrokes.h"
#include "recording_launcher.h"
#include "recording_printer.h"
#include "recording_settings_store.h"
#include "registry/registry.h"
#include "scripted_file_chooser.h"
#include "scripted_message_box.h"
#include "scripted_progress.h"

#include <QTemporaryDir>

// Every desktop facility as a test double, owned together. The registry is the real
// one over a hive file of its own, absent until a test writes it.
struct TestDesktop {
    scribix::platform::Forms forms;
    ScriptedMessageBox messageBox;
    ScriptedFileChooser fileChooser;
    scribix::platform::AutomationRegistry automation; // empty: no server answers
    RecordingPrinter printer;
    QTemporaryDir hiveDir;
    scribix::platform::Registry registry { hiveDir.filePath(QStringLiteral("registry.reg")) };
    RecordingLauncher launcher;
    RecordingKeystrokes keystrokes;
    FixedClock clock;
    RecordingSettingsStore settings;
    ScriptedProgress progress;
    scribix::platform::Desktop desktop = withKeystrokes(keystrokes);

    // The same doubles, typing with other keystrokes (the real ones, for tests that
    // need keys to arrive).
    scribix::platform::Desktop withKeystrokes(scribix::platform::Keystrokes &keys)
    {
        return { forms, messageBox, fileChooser, automation, registry, launcher, keys, clock, printer, settings,
            progress };
    }
};
