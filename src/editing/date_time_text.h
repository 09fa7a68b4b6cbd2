// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace scribix::editing {

// A moment as the user's regional settings write it: the short date, a space and the
// long time with seconds but without the time zone ("10/11/00 7:54:00 PM" in en_US).
// At exactly midnight the time is left out and the date stands alone.
QString dateTimeText(const QDateTime &moment, const QLocale &locale);

// A time format with its time zone fields, and the space or brackets around them,
// taken out. Quoted literal text stays as it is.
QString withoutTimeZone(QStringView timeFormat);

} // namespace scribix::editing
