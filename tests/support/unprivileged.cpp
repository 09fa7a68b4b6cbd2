#include "unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace scribix::test {

bool runsUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd *nobody = ::getpwnam("nobody");
    if (setpriv.isEmpty() || !nobody) {
        QTest::qSkip("running as root, and there is no setpriv or no user nobody to drop to", __FILE__, __LINE__);
        return false;
    }

    // A home of its own, for anything the child's Qt wants to write there.
    QTemporaryDir home;
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        QTest::qFail("cannot make a home folder for nobody", __FILE__, __LINE__);
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    const QString row = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
        + QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(home.path());
    child.start(setpriv,
        { QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
            QStringLiteral("--"), QCoreApplication::applicationFilePath(), row });
    if (!child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished();
        QTest::qFail(
            qPrintable(QStringLiteral("the row did not finish as nobody:\n") + child.readAll()), __FILE__, __LINE__);
        return false;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitCode() == 126 || child.exitCode() == 127) {
        QTest::qSkip(qPrintable(QStringLiteral("nobody cannot run this test executable: ") + output.trimmed()),
            __FILE__, __LINE__);
        return false;
    }
    const QRegularExpression skipped(QStringLiteral("^SKIP   : (.*)$"), QRegularExpression::MultilineOption);
    if (const QRegularExpressionMatch skip = skipped.match(output); skip.hasMatch() && child.exitCode() == 0) {
        QTest::qSkip(qPrintable(QStringLiteral("as nobody: ") + skip.captured(1)), __FILE__, __LINE__);
        return false;
    }
    const QString passed
        = QStringLiteral("PASS   : %1::%2(%3)")
              .arg(QString::fromLatin1(QTest::testObject()->metaObject()->className()),
                  QString::fromLatin1(QTest::currentTestFunction()), QString::fromUtf8(QTest::currentDataTag()));
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.contains(passed)) {
        QTest::qFail(qPrintable(QStringLiteral("as nobody:\n") + output), __FILE__, __LINE__);
        return false;
    }
    return false;
}

} // namespace scribix::test
