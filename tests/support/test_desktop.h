#pragma once

#include "platform/automation.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "platform/registry.h"
#include "recording_launcher.h"
#include "scripted_file_chooser.h"
#include "scripted_message_box.h"

#include <QTemporaryDir>

// Every desktop facility as a test double, owned together. The registry is the real
// one over a hive file of its own, absent until a test writes it.
struct TestDesktop {
    scribix::platform::Forms forms;
    ScriptedMessageBox messageBox;
    ScriptedFileChooser fileChooser;
    scribix::platform::AutomationRegistry automation; // empty: no server answers
    QTemporaryDir hiveDir;
    scribix::platform::Registry registry{hiveDir.filePath(QStringLiteral("registry.reg"))};
    RecordingLauncher launcher;
    scribix::platform::Desktop desktop{forms, messageBox, fileChooser, automation, registry, launcher};
};
