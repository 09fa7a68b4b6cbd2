// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace scribix::platform {

// Gives our own bars the roles a screen reader looks for: the toolbar and status bar
// are plain frames to Qt, and a screen reader's "read the status bar" command finds
// the status bar by its role. Windows built on a plain widget are reported as windows
// and separator lines as separators. The text area reads and counts its exact text (see
// textview::TextViewAccessible). A tool button's press through the accessibility bus is answered
// before its command runs. Call once, after the application object exists.
void installAccessibleRoles();

} // namespace scribix::platform
