// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "unprivileged.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child process about to run as another user: only system calls here.
bool becomeUser(uid_t uid, gid_t gid)
{
    // The order matters: groups and group ID can be changed only while the process is still root,
    // so setuid comes last. Called by root, it also replaces the saved user ID, so there is no way
    // back.
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

} // namespace

// Forks, runs body in the child and brings its bytes back through a pipe. The child works on a
// copy of the process: body sees the caller's variables, but what it changes in them is lost.
std::optional<QByteArray> runUnprivileged(const std::function<QByteArray()> &body, QString *whyNot)
{
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && !nobody) {
        *whyNot = QStringLiteral("running as root and there is no user \"nobody\" to drop to");
        return std::nullopt;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        *whyNot = QStringLiteral("no pipe to the child");
        return std::nullopt;
    }
    // The zeros are used only when an ordinary user runs this on a system without "nobody"; the
    // child then skips becomeUser.
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Each failure has its own exit code, which the parent reports inside the wait status: on
        // Linux, 3 appears as 768. _exit keeps the child from running the exit handlers it
        // inherited from the test program.
        if (::geteuid() == 0 && !becomeUser(uid, gid))
            ::_exit(3);
        // Catches a "nobody" whose user ID is 0, for whom the switch succeeds but changes nothing.
        if (::geteuid() == 0)
            ::_exit(4);
        const QByteArray answer = body();
        qsizetype written = 0;
        while (written < answer.size()) {
            // A pipe may take fewer bytes than offered, so the rest is sent in further rounds.
            const ssize_t n = ::write(pipeFds[1], answer.constData() + written, size_t(answer.size() - written));
            if (n <= 0)
                ::_exit(5);
            written += n;
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        *whyNot = QStringLiteral("fork failed");
        return std::nullopt;
    }
    QByteArray answer;
    char chunk[512];
    // Must come before waitpid: a child with an answer larger than the pipe's buffer blocks until
    // someone reads. The loop ends because the parent has closed its own write end.
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        answer.append(chunk, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A partial answer is dropped in favour of this text; nullopt is kept for failures before the
    // child runs.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QByteArray("the unprivileged child failed, wait status ") + QByteArray::number(status);
    return answer;
}

void openPathForOthers(const QString &path)
{
    // Only folders closed to others are touched: a chmod would drop /tmp's sticky bit.
    for (QDir dir = QFileInfo(path).absoluteDir(); !dir.isRoot(); dir.setPath(QFileInfo(dir.path()).path())) {
        const QFile::Permissions permissions = QFile::permissions(dir.path());
        // Adds search permission only, not reading: a folder with mode 0700 becomes 0711.
        if (!(permissions & QFile::ExeOther))
            QFile::setPermissions(dir.path(), permissions | QFile::ExeOther | QFile::ExeGroup);
    }
}

// Under root this starts the same executable for one row and reads the verdict from its exit code
// and log. In that child the user is no longer root, so the same call returns true and the row
// runs there.
bool runsUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody) {
        QTest::qSkip("running as root, and there is no user \"nobody\" to drop to", __FILE__, __LINE__);
        return false;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    // A home of its own, for anything the child's Qt writes there.
    QTemporaryDir home;
    // QTemporaryDir makes a folder only its owner can enter, so it has to be handed over to the
    // child's user.
    if (!home.isValid() || ::chown(QFile::encodeName(home.path()).constData(), uid, gid) != 0) {
        QTest::qFail("cannot make a home folder for nobody", __FILE__, __LINE__);
        return false;
    }
    openPathForOthers(QCoreApplication::applicationFilePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    // The inherited runtime folder belongs to another user, and Qt expects to own the one it is
    // given.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));

    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(home.path());
    // Runs in the child between fork and exec, so the test executable starts without root's rights
    // from its first instruction.
    child.setChildProcessModifier([uid, gid] {
        if (!becomeUser(uid, gid))
            ::_exit(126);
    });
    // Qt Test takes "function:tag" to pick a single data row.
    child.start(QCoreApplication::applicationFilePath(), { function + QLatin1Char(':') + tag });
    if (!child.waitForStarted()) {
        QTest::qSkip(qPrintable(QStringLiteral("nobody cannot run this test executable: ") + child.errorString()),
            __FILE__, __LINE__);
        return false;
    }
    if (!child.waitForFinished(240000)) {
        child.kill();
        child.waitForFinished();
        QTest::qFail(
            qPrintable(QStringLiteral("the row did not finish as nobody:\n") + child.readAll()), __FILE__, __LINE__);
        return false;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    const QRegularExpression skipped(QStringLiteral("^SKIP   : (.*)$"), QRegularExpression::MultilineOption);
    // A skip counts only with exit code 0; a run that also failed goes on to the check below.
    if (const QRegularExpressionMatch skip = skipped.match(output); skip.hasMatch() && child.exitCode() == 0) {
        QTest::qSkip(qPrintable(QStringLiteral("as nobody: ") + skip.captured(1)), __FILE__, __LINE__);
        return false;
    }
    // Exit code 0 alone would not show that this row ran, so its own line must be in the log, such
    // as "PASS   : TestFile::opens(empty)".
    const QString passed = QStringLiteral("PASS   : %1::%2(%3)")
                               .arg(QString::fromLatin1(QTest::testObject()->metaObject()->className()), function, tag);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !output.contains(passed))
        QTest::qFail(qPrintable(QStringLiteral("as nobody:\n") + output), __FILE__, __LINE__);
    return false;
}
