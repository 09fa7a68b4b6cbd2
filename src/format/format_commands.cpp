// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "format_commands.h"

#include <QAction>

namespace scribix::format {

// Applies the alignment and the lock to the text area and keeps the menu's check marks in step
// with them.
void alignText(platform::TextArea &text, platform::TextArea::Alignment alignment, const AlignmentItems &items)
{
    text.setAlignment(alignment);
    // Each item is set from its own comparison, so Center gives false, true, false whatever was
    // checked before.
    items.left.setChecked(alignment == platform::TextArea::Left);
    items.center.setChecked(alignment == platform::TextArea::Center);
    items.right.setChecked(alignment == platform::TextArea::Right);
}

void toggleReadOnly(platform::TextArea &text, QAction &readOnlyItem)
{
    if (!text.locked()) {
        readOnlyItem.setChecked(true);
        text.setLocked(true);
    } else {
        text.setLocked(false);
        readOnlyItem.setChecked(false);
    }
}

} // namespace scribix::format
