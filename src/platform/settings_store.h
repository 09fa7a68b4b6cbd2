// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

namespace scribix::platform {

// The per-user settings store: text values addressed by application, section and key.
class SettingsStore
{
public:
    struct Setting {
        QString key;
        QString value;
        bool operator==(const Setting &) const = default;
    };

    virtual ~SettingsStore() = default;
    // Writes the settings of one section together, in one pass over the file.
    virtual void saveSettings(const QString &appName, const QString &section, const QList<Setting> &settings) = 0;
};

} // namespace scribix::platform
