#pragma once

#include "platform/automation.h"
#include "platform/desktop.h"
#include "platform/form.h"
#include "scripted_file_chooser.h"
#include "scripted_message_box.h"

// Every desktop facility as a test double, owned together.
struct TestDesktop {
    scribix::platform::Forms forms;
    ScriptedMessageBox messageBox;
    ScriptedFileChooser fileChooser;
    scribix::platform::AutomationRegistry automation; // empty: no server answers
    scribix::platform::Desktop desktop{forms, messageBox, fileChooser, automation};
};
