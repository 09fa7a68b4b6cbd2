// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/text_area.h"

class QAction;

namespace scribix::format {

// The Format menu's three alignment items, one checked at a time.
struct AlignmentItems {
    QAction &left;
    QAction &center;
    QAction &right;
};

// Gives the whole text the alignment and checks that alignment's item only.
void alignText(platform::TextArea &text, platform::TextArea::Alignment alignment, const AlignmentItems &items);

// Locks an editable text area and unlocks a locked one. The decision reads the text
// area's locked flag, never the item; the item's check mark then follows it.
void toggleReadOnly(platform::TextArea &text, QAction &readOnlyItem);

} // namespace scribix::format
