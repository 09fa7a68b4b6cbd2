#include "desktop/session_end.h"
#include "desktop/settings_store.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace scribix::platform;

class TestSessionAndSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void settingsLandInTheUsersIniFile();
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
    store.saveSetting(
        QStringLiteral("Scribix"), QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("-15"));
    store.saveSetting(
        QStringLiteral("Scribix"), QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("4320"));
    QFile ini(m_config.filePath(QStringLiteral("Scribix/Scribix.ini")));
    QVERIFY2(ini.open(QIODevice::ReadOnly), qPrintable(ini.fileName()));
    const QList<QByteArray> lines = ini.readAll().trimmed().split('\n');
    QCOMPARE(lines, (QList<QByteArray> { "[Settings]", "MainLeft=-15", "MainTop=4320" }));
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
