// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/settings_store.h"

namespace scribix::platform {

// QSettings in INI format, user scope: the file is
// $XDG_CONFIG_HOME/<organization>/<appName>.ini (~/.config by default).
//
// The settings are written as the program ends, so no file in that place may stall or
// redirect the write: a FIFO, device or folder there is left alone and the write given
// up; a symbolic link, or a file over maxKeptSize, is replaced by a file of the settings
// alone, the link's target untouched; lines that are no settings are left out. Each of
// these says so on standard error.
class QtSettingsStore final : public SettingsStore
{
public:
    static constexpr qint64 maxKeptSize = qint64(1) << 20;

    explicit QtSettingsStore(const QString &organization);
    void saveSettings(const QString &appName, const QString &section, const QList<Setting> &settings) override;

private:
    QString m_organization;
};

} // namespace scribix::platform
