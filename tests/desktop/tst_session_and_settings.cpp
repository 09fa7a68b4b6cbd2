// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/session_end.h"
#include "desktop/settings_store.h"

#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

using namespace scribix::platform;

// Checks that settings reach the user's ini file whatever already lies at its path, and that
// SIGTERM is announced through the event loop. initTestCase points the configuration folder at a
// temporary one, which the settings tests share. settingsFileCases rebuilds the Scribix folder for
// each row, sets up one starting state there, saves two values and then inspects the folder, the
// file and a file outside it. Expected warnings are declared before the save, because unexpected
// ones fail the test.
class TestSessionAndSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void settingsLandInTheUsersIniFile();
    void settingsFileCases_data();
    void settingsFileCases();
    void sigtermEndsTheSessionFromTheEventLoop();

private:
    QTemporaryDir m_config;
};

void TestSessionAndSettings::initTestCase()
{
    // Before the first QSettings: it takes the folder from here once.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestSessionAndSettings::settingsLandInTheUsersIniFile()
{
    QtSettingsStore store(QStringLiteral("Scribix"));
    store.saveSettings(QStringLiteral("Scribix"), QStringLiteral("Settings"),
        { { QStringLiteral("MainLeft"), QStringLiteral("-15") },
            { QStringLiteral("MainTop"), QStringLiteral("4320") } });
    QFile ini(m_config.filePath(QStringLiteral("Scribix/Scribix.ini")));
    QVERIFY2(ini.open(QIODevice::ReadOnly), qPrintable(ini.fileName()));
    const QList<QByteArray> lines = ini.readAll().trimmed().split('\n');
    // The whole file is compared, so an extra key, section or blank line between them fails;
    // trimmed drops the final line break.
    QCOMPARE(lines, (QList<QByteArray> { "[Settings]", "MainLeft=-15", "MainTop=4320" }));
}

enum class Before { Nothing, OtherKeys, Malformed, LockFolder, LinkOut, Huge, Fifo, Folder, Unreadable };

void TestSessionAndSettings::settingsFileCases_data()
{
    QTest::addColumn<Before>("before");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("othersKept");
    QTest::addColumn<QString>("warning");
    QTest::newRow("no file yet: made") << Before::Nothing << true << false << QString();
    QTest::newRow("other keys and sections are kept") << Before::OtherKeys << true << true << QString();
    QTest::newRow("a line that is no setting is left out, the others kept")
        << Before::Malformed << true << true << QStringLiteral("has lines that are no settings: they are left out");
    QTest::newRow("a folder in place of the lock file stalls nothing")
        << Before::LockFolder << true << true << QString();
    QTest::newRow("a link out of the folder is replaced, its target untouched")
        << Before::LinkOut << true << false << QStringLiteral("is a symbolic link: replaced");
    QTest::newRow("a file over the bound is replaced")
        << Before::Huge << true << false << QStringLiteral("is larger than 1048576 bytes: replaced");
    QTest::newRow("a FIFO without a writer is left alone")
        << Before::Fifo << false << false << QStringLiteral("is a FIFO, socket or device: the settings are not");
    QTest::newRow("a folder is left alone")
        << Before::Folder << false << false << QStringLiteral("is a folder: the settings are not written");
    QTest::newRow("an unreadable file is left alone")
        << Before::Unreadable << false << false << QStringLiteral("cannot be read \\(.+\\): the settings are not");
}

// The four placement values are written at exit whatever lies in the settings folder,
// without waiting, without writing through a link, and with a word on standard error
// for whatever was replaced or left alone.
void TestSessionAndSettings::settingsFileCases()
{
    QFETCH(Before, before);
    QFETCH(bool, written);
    QFETCH(bool, othersKept);
    QFETCH(QString, warning);
    // Root can read a file whatever its mode, so this row means something only to an unprivileged
    // user.
    if (before == Before::Unreadable && !runsUnprivileged())
        return;

    QDir folder(m_config.filePath(QStringLiteral("Scribix")));
    QVERIFY(folder.removeRecursively() && folder.mkpath(QStringLiteral(".")));
    const QString path = folder.filePath(QStringLiteral("Scribix.ini"));
    // MainLeft=7 is to be overwritten by -15. Keep and Other/secret are not part of the save, so
    // they show whether the old content was kept.
    const QByteArray others = "[Other]\nsecret=1\n\n[Settings]\nKeep=yes\nMainLeft=7\n";
    const QString outside = m_config.filePath(QStringLiteral("outside.ini"));
    const auto write = [](const QString &name, const QByteArray &bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    // Written for every row, though only LinkOut points at it, so the check of its content below
    // holds for all of them.
    QVERIFY(write(outside, others));
    // What the folder must hold after the save. Scribix.ini is expected for each row, as it is
    // either made, updated, replaced or left in place.
    QStringList names { QStringLiteral("Scribix.ini") };
    switch (before) {
    case Before::Nothing:
        QVERIFY(folder.removeRecursively());
        break;
    // Falls into OtherKeys, so the ini file exists as well and its keys must survive although a
    // folder has taken the lock file's name.
    case Before::LockFolder:
        QVERIFY(folder.mkdir(QStringLiteral("Scribix.ini.lock")));
        names.append(QStringLiteral("Scribix.ini.lock"));
        [[fallthrough]];
    case Before::OtherKeys:
        QVERIFY(write(path, others));
        break;
    case Before::Malformed:
        QVERIFY(write(path, others + "a line cut sho"));
        break;
    case Before::LinkOut:
        QVERIFY(QFile::link(outside, path));
        break;
    case Before::Huge:
        // 1 << 20 is 1048576, the bound named in the warning; the keys in front push the file past
        // it.
        QVERIFY(write(path, others + QByteArray(1 << 20, ';')));
        break;
    case Before::Fifo:
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Before::Folder:
        QVERIFY(folder.mkdir(QStringLiteral("Scribix.ini")));
        break;
    case Before::Unreadable:
        QVERIFY(write(path, others));
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        break;
    }
    // Stays zeroed when there is no file yet. It is read only for rows that expect no write, and
    // in those the path exists.
    struct stat old {
    };
    ::lstat(QFile::encodeName(path).constData(), &old);

    // Fails the row on a warning that the ignoreMessage call below does not expect. ignoreMessage
    // in turn fails it when the expected warning does not come, so both silence and wording are
    // checked.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^The settings file ") + path + QLatin1Char(' ') + warning));
    // A temporary store, destroyed at the end of the statement, so work left to its destructor is
    // done before the checks.
    QtSettingsStore(QStringLiteral("Scribix"))
        .saveSettings(QStringLiteral("Scribix"), QStringLiteral("Settings"),
            { { QStringLiteral("MainLeft"), QStringLiteral("-15") },
                { QStringLiteral("MainTop"), QStringLiteral("4320") } });

    // Nothing left behind beside the file, and nothing written through the link.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), names);
    QFile target(outside);
    QVERIFY(target.open(QIODevice::ReadOnly));
    QCOMPARE(target.readAll(), others);
    struct stat now {
    };
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &now), 0);
    if (!written) {
        // The same inode, type, permissions and size: the entry was neither replaced nor changed
        // in length.
        QCOMPARE(now.st_ino, old.st_ino);
        QCOMPARE(now.st_mode, old.st_mode);
        QCOMPARE(now.st_size, old.st_size);
        return;
    }
    // lstat does not follow links, so this fails if the link in LinkOut was kept.
    QVERIFY(S_ISREG(now.st_mode));
    const QSettings read(path, QSettings::IniFormat);
    QCOMPARE(read.status(), QSettings::NoError);
    QCOMPARE(read.value(QStringLiteral("Settings/MainLeft")).toString(), QStringLiteral("-15"));
    QCOMPARE(read.value(QStringLiteral("Settings/MainTop")).toString(), QStringLiteral("4320"));
    QCOMPARE(read.value(QStringLiteral("Settings/Keep")).toString(), othersKept ? QStringLiteral("yes") : QString());
    QCOMPARE(read.value(QStringLiteral("Other/secret")).toString(), othersKept ? QStringLiteral("1") : QString());
}

void TestSessionAndSettings::sigtermEndsTheSessionFromTheEventLoop()
{
    const SessionEnd session;
    QSignalSpy ending(&session, &SessionEnd::ending);
    QCOMPARE(std::raise(SIGTERM), 0);
    // The handler only takes note: the signal comes once the event loop runs.
    QCOMPARE(ending.count(), 0);
    QTRY_COMPARE(ending.count(), 1);
}

QTEST_MAIN(TestSessionAndSettings)
#include "tst_session_and_settings.moc"
