// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace scribix::platform {

// A value handed to or returned from a late-bound call: empty, text or a 16-bit integer.
using AutomationValue = std::variant<std::monostate, QString, qint16>;

// The value as text: an integer in plain decimal digits, empty as the empty text.
QString toText(const AutomationValue &value);

// An object of another program, driven by calling its members by name.
class AutomationObject
{
public:
    virtual ~AutomationObject() = default;
    // Calls the member named member. Nothing comes back when the call failed: the
    // object has no such member, refused the arguments or could not do it.
    virtual std::optional<AutomationValue> call(const QString &member, const QList<AutomationValue> &arguments = {})
        = 0;
};

// Programmatic identifiers ("Word.Basic") and the servers that answer to them, filled
// at start-up. Identifiers are matched without regard to case.
class AutomationRegistry
{
public:
    using Factory = std::function<std::unique_ptr<AutomationObject>()>;

    void registerServer(const QString &programmaticId, Factory factory);
    // A new object, or null when nothing answers to the identifier.
    std::unique_ptr<AutomationObject> createObject(const QString &programmaticId) const;

private:
    QHash<QString, Factory> m_factories;
};

} // namespace scribix::platform
