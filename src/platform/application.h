// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace scribix::platform {

// The application title: a message box without a title of its own carries it, and so
// do the main window and a print job.
inline const QString applicationTitle = QStringLiteral("Scribix");

} // namespace scribix::platform
