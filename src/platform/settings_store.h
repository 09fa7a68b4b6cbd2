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

} // namespace scribix::platform
