#include "program_launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace scribix::platform {

QString fromBackslashPath(QString path)
{
    return path.replace(u'\\', u'/');
}

QString QtProgramLauncher::findFile(const QString &path)
{
    const QFileInfo file(fromBackslashPath(path));
    if (path.isEmpty() || !file.isFile() || file.fileName().startsWith(u'.'))
        return {};
    return file.fileName();
}

bool QtProgramLauncher::start(const QString &path, int windowStyle)
{
    // The program opens its own windows; a desktop's window manager shows a new window
    // normal and focused, which is style 1, the one style the program asks for. Other
    // styles have no way through to another program on this desktop.
    Q_UNUSED(windowStyle)
    if (path.isEmpty())
        return false;
    QString program = fromBackslashPath(path);
    // A script's path becomes its interpreter's first argument: made absolute, a
    // relative one that starts with "-" cannot read as options there. A bare name is
    // looked up in PATH, which gives an absolute path too.
    if (program.contains(u'/'))
        program = QFileInfo(program).absoluteFilePath();
    return QProcess::startDetached(program, {});
}

} // namespace scribix::platform
