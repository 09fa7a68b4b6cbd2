#pragma once

namespace scribix::platform {

// Gives our own bars the roles a screen reader looks for: the toolbar and status bar
// are plain frames to Qt, and a screen reader's "read the status bar" command finds
// the status bar by its role. Separator lines are reported as separators, not as
// frames. Call once, after the application object exists.
void installAccessibleRoles();

} // namespace scribix::platform
