#pragma once

namespace scribix::platform {
struct Desktop;
}

namespace scribix::app {

class frmMain;

// The one main window, set once at start-up. Every command and window that acts on
// the main window reaches it through here.
inline frmMain *mainWindow = nullptr;

namespace Module1 {
// Start-up: creates the main window, keeps it in mainWindow and shows it.
void Main(const platform::Desktop &desktop);
} // namespace Module1

} // namespace scribix::app
