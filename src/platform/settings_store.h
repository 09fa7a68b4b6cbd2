// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace scribix::platform {

// The per-user settings store: text values addressed by application, section and key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual void saveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
        = 0;
};

// QSettings in INI format, user scope: the file is
// $XDG_CONFIG_HOME/<organization>/<appName>.ini (~/.config by default).
class QtSettingsStore final : public SettingsStore
{
public:
    explicit QtSettingsStore(const QString &organization);
    void saveSetting(const QString &appName, const QString &section, const QString &key, const QString &value) override;

private:
    QString m_organization;
};

} // namespace scribix::platform
