// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "automation.h"

namespace scribix::platform {

QString toText(const AutomationValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    if (const auto *number = std::get_if<qint16>(&value))
        return QString::number(*number);
    return {};
}

void AutomationRegistry::registerServer(const QString &programmaticId, Factory factory)
{
    // Emplacing into a QHash replaces an existing value, so the later of two registrations wins;
    // folding here and in createObject makes "Word.Basic" and "word.basic" one key.
    m_factories.emplace(programmaticId.toCaseFolded(), std::move(factory));
}

std::unique_ptr<AutomationObject> AutomationRegistry::createObject(const QString &programmaticId) const
{
    const auto found = m_factories.constFind(programmaticId.toCaseFolded());
    if (found == m_factories.constEnd())
        return nullptr;
    // The factory runs on every call, and a null from it reaches the caller just like an unknown
    // identifier.
    return (*found)();
}

} // namespace scribix::platform
