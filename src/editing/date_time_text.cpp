// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "date_time_text.h"

namespace scribix::editing {

// Turns a moment into the locale's short date and long time, cutting the zone field out of the
// locale's own time format before QLocale fills it in. The cut is one pass from left to right:
// characters are copied, and an unquoted t also trims brackets or spaces already copied.
QString withoutTimeZone(QStringView timeFormat)
{
    QString format;
    format.reserve(timeFormat.size());
    bool quoted = false;
    for (qsizetype i = 0; i < timeFormat.size(); ++i) {
        const QChar c = timeFormat[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            format += c;
            continue;
        }
        while (i + 1 < timeFormat.size() && timeFormat[i + 1] == u't')
            ++i;
        // "(t)" goes as a whole, as does the space that set the zone apart.
        if (format.endsWith(u'(') && i + 1 < timeFormat.size() && timeFormat[i + 1] == u')') {
            format.chop(1);
            ++i;
        }
        while (!format.isEmpty() && format.back().isSpace())
            format.chop(1);
        // A zone that came first has no space before it to trim, so the spaces after it go: "t
        // h:mm" becomes "h:mm".
        if (format.isEmpty()) {
            while (i + 1 < timeFormat.size() && timeFormat[i + 1].isSpace())
                ++i;
        }
    }
    return format;
}

QString dateTimeText(const QDateTime &moment, const QLocale &locale)
{
    QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    // Milliseconds are not looked at, so 00:00:00.500 also gives the date alone.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return date;
    return date + u' ' + locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace scribix::editing
