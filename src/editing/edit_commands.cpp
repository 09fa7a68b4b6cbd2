// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit_commands.h"

#include "date_time_text.h"

#include "platform/clock.h"
#include "platform/keystrokes.h"
#include "platform/text_area.h"

#include <limits>

namespace scribix::editing {

namespace {

void typeAtTextArea(platform::TextArea &text, platform::Keystrokes &keys, const QString &notation)
{
    text.setFocus();
    keys.send(notation);
}

} // namespace

void cut(platform::TextArea &text, platform::Keystrokes &keys)
{
    typeAtTextArea(text, keys, QStringLiteral("^X"));
}

void copy(platform::TextArea &text, platform::Keystrokes &keys)
{
    typeAtTextArea(text, keys, QStringLiteral("^C"));
}

void paste(platform::TextArea &text, platform::Keystrokes &keys)
{
    typeAtTextArea(text, keys, QStringLiteral("^V"));
}

void deleteSelection(const platform::TextArea &text, platform::Keystrokes &keys)
{
    if (text.selLength() > 0)
        keys.send(QStringLiteral("{DEL}"));
}

void selectAll(platform::TextArea &text)
{
    // The text area clamps the length to its text, so the whole text is selected
    // without reading it: reading a large text costs a copy of all of it.
    text.setSelStart(0);
    text.setSelLength(std::numeric_limits<qsizetype>::max());
}

void insertDateTime(platform::Keystrokes &keys, const platform::Clock &clock)
{
    keys.send(platform::literalKeystrokes(dateTimeText(clock.now(), QLocale())));
}

} // namespace scribix::editing
