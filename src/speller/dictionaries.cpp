// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dictionaries.h"

#include <QLocale>

namespace scribix::speller {

QString languageName(const QString &language)
{
    const QLocale locale(language);
    if (locale.language() == QLocale::C)
        return language;
    QString name = QLocale::languageToString(locale.language());
    // QLocale fills in a likely territory for a bare language; name only a given one.
    if (!language.contains(u'_'))
        return name;
    return QStringLiteral("%1 (%2)").arg(name, QLocale::territoryToString(locale.territory()));
}

} // namespace scribix::speller
