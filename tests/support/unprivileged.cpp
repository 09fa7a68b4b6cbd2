#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(3);
        if (::geteuid() == 0)
            ::_exit(4);
        const QByteArray answer = body();
        qsizetype written = 0;
        while (written < answer.size()) {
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
    for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        answer.append(chunk, n);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QByteArray("the unprivileged child failed, wait status ") + QByteArray::number(status);
    return answer;
}

void openPathForOthers(const QString &path)
{
    // Only folders closed to others are touched: a chmod would drop /tmp's sticky bit.
    for (QDir dir = QFileInfo(path).absoluteDir(); !dir.isRoot(); dir.setPath(QFileInfo(dir.path()).path())) {
        const QFile::Permissions permissions = QFile::permissions(dir.path());
        if (!(permissions & QFile::ExeOther))
            QFile::setPermissions(dir.path(), permissions | QFile::ExeOther | QFile::ExeGroup);
    }
}
