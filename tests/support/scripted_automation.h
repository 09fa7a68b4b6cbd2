// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/automation.h"

#include <QSet>
#include <QStringList>

// A server whose objects answer from a script and write every call to one log, in a
// readable form: AppShow(), Insert("text"), FileClose(2), and "release" when an
// object is destroyed. Text arguments are quoted, 16-bit integers bare, empty as Empty.
class ScriptedAutomation
{
public:
    // Registers a factory for this script under programmaticId.
    void registerIn(scribix::platform::AutomationRegistry &registry, const QString &programmaticId);

    // member's calls fail from now on (they are still logged).
    void fail(const QString &member) { m_failing.insert(member); }
    // member's calls return value; members without an answer return empty.
    void answer(const QString &member, const scribix::platform::AutomationValue &value)
    {
        m_answers.insert(member, value);
    }

    QStringList log;

    static QString describe(const scribix::platform::AutomationValue &value);

private:
    class Object;

    QSet<QString> m_failing;
    QHash<QString, scribix::platform::AutomationValue> m_answers;
};
