#pragma once

namespace scribix::platform {

class AutomationRegistry;
class FileChooser;
class Forms;
class MessageBox;

// The desktop facilities a window may ask for. The program hands the real ones to
// its windows at start-up; tests hand in doubles.
struct Desktop {
    Forms &forms;
    MessageBox &messageBox;
    FileChooser &fileChooser;
    AutomationRegistry &automation;
};

} // namespace scribix::platform
