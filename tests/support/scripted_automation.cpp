// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "scripted_automation.h"

using scribix::platform::AutomationObject;
using scribix::platform::AutomationValue;

// Gives the registry a factory whose objects log their calls and their destruction in the script
// and look up their answers there. All objects of one script share its log and answers. The
// factory and the objects refer to the script without owning it, so it must outlive them.
class ScriptedAutomation::Object final : public AutomationObject
{
public:
    explicit Object(ScriptedAutomation &script)
        : m_script(script)
    {
    }
    ~Object() override { m_script.log.append(QStringLiteral("release")); }

    std::optional<AutomationValue> call(const QString &member, const QList<AutomationValue> &arguments) override
    {
        QStringList shown;
        for (const AutomationValue &argument : arguments)
            shown.append(describe(argument));
        // Logged before the failure check, so failing calls show up too. Both strings go into one
        // arg call, so a "%1" inside a text argument is left as it is.
        m_script.log.append(QStringLiteral("%1(%2)").arg(member, shown.join(QStringLiteral(", "))));
        if (m_script.m_failing.contains(member))
            return std::nullopt;
        // A member without an answer gives a default-constructed value, which is still a
        // successful call, unlike the nullopt above.
        return m_script.m_answers.value(member);
    }

private:
    ScriptedAutomation &m_script;
};

void ScriptedAutomation::registerIn(scribix::platform::AutomationRegistry &registry, const QString &programmaticId)
{
    registry.registerServer(programmaticId, [this] {
        log.append(QStringLiteral("create"));
        return std::make_unique<Object>(*this);
    });
}

QString ScriptedAutomation::describe(const AutomationValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return QLatin1Char('"') + *text + QLatin1Char('"');
    if (const auto *number = std::get_if<qint16>(&value))
        return QString::number(*number);
    return QStringLiteral("Empty");
}
