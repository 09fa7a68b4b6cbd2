// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "spell_check_command.h"

#include "platform/automation.h"
#include "platform/text_area.h"

#include <memory>

namespace scribix::editing {

using platform::AutomationValue;

void checkSpelling(platform::TextArea &textArea, const platform::AutomationRegistry &automation,
    const std::function<void()> &showEditor)
{
    std::unique_ptr<platform::AutomationObject> wordBasic = automation.createObject(QStringLiteral("Word.Basic"));
    // Without an object every call fails like any other failing call.
    const auto call = [&wordBasic](const QString &member,
                          const QList<AutomationValue> &arguments = {}) -> std::optional<AutomationValue> {
        if (!wordBasic)
            return std::nullopt;
        return wordBasic->call(member, arguments);
    };

    call(QStringLiteral("AppShow"));
    call(QStringLiteral("FileNew"));
    call(QStringLiteral("Insert"), { textArea.text() });
    call(QStringLiteral("ToolsSpelling"));
    call(QStringLiteral("EditSelectAll"));
    const std::optional<AutomationValue> selection = call(QStringLiteral("Selection"));

    // The selection ends in one character that is not the user's (the document's final
    // paragraph mark). With nothing or an empty text back there is no length n - 1 to
    // keep, and the text stays as it was.
    const QString returned = selection ? platform::toText(*selection) : QString();
    if (!returned.isEmpty())
        textArea.setText(returned.first(returned.size() - 1));

    call(QStringLiteral("FileClose"), { qint16(2) });
    showEditor();
    wordBasic.reset();
}

} // namespace scribix::editing
