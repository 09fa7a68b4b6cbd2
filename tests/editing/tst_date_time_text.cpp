// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/date_time_text.h"

#include <QTest>

using scribix::editing::dateTimeText;
using scribix::editing::withoutTimeZone;

// Checks two functions against literal expected strings: dateTimeText, which writes a moment as
// date and time in a given locale, and withoutTimeZone, which takes the zone field out of a time
// format. Each check is a pair of slots: the one ending in _data fills a table, and Qt Test then
// runs its partner once per row, where QFETCH reads the columns by name. The column names and
// types therefore have to agree between the two.
class TestDateTimeText : public QObject
{
    Q_OBJECT
private slots:
    void dateAndTime_data();
    void dateAndTime();
    void timeZoneLeavesTheFormat_data();
    void timeZoneLeavesTheFormat();
};

void TestDateTimeText::dateAndTime_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("expected");
    const QDate day(2000, 10, 11);
    QTest::newRow("en_US evening") << "en_US" << QDateTime(day, QTime(19, 54, 0)) << "10/11/00 7:54:00 PM";
    QTest::newRow("en_US morning, seconds shown") << "en_US" << QDateTime(day, QTime(9, 5, 7)) << "10/11/00 9:05:07 AM";
    QTest::newRow("de_DE 24-hour clock") << "de_DE" << QDateTime(day, QTime(19, 54, 0)) << "11.10.00 19:54:00";
    // At exactly 0:00:00 the time part is left out, together with the space before it.
    QTest::newRow("en_US midnight: date alone") << "en_US" << QDateTime(day, QTime(0, 0, 0)) << "10/11/00";
    QTest::newRow("de_DE midnight: date alone") << "de_DE" << QDateTime(day, QTime(0, 0, 0)) << "11.10.00";
    // Milliseconds do not count: 0:00:00.500 still gives the date alone, while the next row, a
    // full second later, brings the time back.
    QTest::newRow("midnight within its second") << "en_US" << QDateTime(day, QTime(0, 0, 0, 500)) << "10/11/00";
    QTest::newRow("one second after midnight") << "en_US" << QDateTime(day, QTime(0, 0, 1)) << "10/11/00 12:00:01 AM";
    QTest::newRow("zone in brackets (es_ES)") << "es_ES" << QDateTime(day, QTime(19, 54, 0)) << "11/10/00 19:54:00";
    QTest::newRow("zone first (zh_CN)") << "zh_CN" << QDateTime(day, QTime(19, 54, 0)) << "2000/10/11 19:54:00";
    QTest::newRow("quoted literal kept (bg_BG)")
        << "bg_BG" << QDateTime(day, QTime(19, 54, 0)) << QStringLiteral("11.10.00 г. 19:54:00 ч.");
}

void TestDateTimeText::dateAndTime()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, expected);
    QCOMPARE(dateTimeText(moment, QLocale(locale)), expected);
}

void TestDateTimeText::timeZoneLeavesTheFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing zone") << "h:mm:ss AP t"
                                   << "h:mm:ss AP";
    QTest::newRow("leading zone") << "t HH:mm:ss"
                                  << "HH:mm:ss";
    QTest::newRow("zone in brackets") << "H:mm:ss (t)"
                                      << "H:mm:ss";
    QTest::newRow("long zone field") << "HH:mm:ss tttt"
                                     << "HH:mm:ss";
    QTest::newRow("zone between fields") << "HH t mm"
                                         << "HH mm";
    // The t of 'at' is quoted text, not a zone field, so only the last t goes, along with the
    // space before it.
    QTest::newRow("quoted t stays") << "H 'at' mm t"
                                    << "H 'at' mm";
    // The doubled quote stands for one quote inside the literal, so the t after it is still quoted
    // and has to stay.
    QTest::newRow("escaped quote inside a literal") << "H 'o''t' t"
                                                    << "H 'o''t'";
    QTest::newRow("no zone: unchanged") << "HH:mm:ss"
                                        << "HH:mm:ss";
}

void TestDateTimeText::timeZoneLeavesTheFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(withoutTimeZone(format), expected);
}

QTEST_MAIN(TestDateTimeText)
#include "tst_date_time_text.moc"
