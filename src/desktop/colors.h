// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/colors.h"

class QWidget;

namespace scribix::platform {

// A control's text and background colours, as its design or a command sets them.
void setForeColor(QWidget &control, const QColor &color);
void setBackColor(QWidget &control, const QColor &color);

} // namespace scribix::platform
