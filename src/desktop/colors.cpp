// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "colors.h"

#include <QWidget>

namespace scribix::platform {

// Each setter changes one colour in a copy of the control's palette, under the role the control
// itself paints with.
void setForeColor(QWidget &control, const QColor &color)
{
    QPalette palette = control.palette();
    palette.setColor(control.foregroundRole(), color);
    control.setPalette(palette);
}

void setBackColor(QWidget &control, const QColor &color)
{
    QPalette palette = control.palette();
    palette.setColor(control.backgroundRole(), color);
    control.setPalette(palette);
    // A plain child widget leaves its background to its parent, so the new colour would not show
    // without this.
    control.setAutoFillBackground(true);
}

} // namespace scribix::platform
