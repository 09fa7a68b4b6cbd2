#pragma once

#include "platform/settings_store.h"

namespace scribix::platform {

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
