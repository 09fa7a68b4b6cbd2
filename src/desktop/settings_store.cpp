#include "settings_store.h"

#include <QSettings>
#include <QtDebug>

namespace scribix::platform {

QtSettingsStore::QtSettingsStore(const QString &organization)
    : m_organization(organization)
{
}

void QtSettingsStore::saveSetting(
    const QString &appName, const QString &section, const QString &key, const QString &value)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, m_organization, appName);
    settings.setValue(section + QLatin1Char('/') + key, value);
    settings.sync();
    // The values are written as the program ends, with no one left to tell but the log.
    if (settings.status() != QSettings::NoError)
        qWarning("Could not write the setting %s/%s to %s", qPrintable(section), qPrintable(key),
            qPrintable(settings.fileName()));
}

} // namespace scribix::platform
