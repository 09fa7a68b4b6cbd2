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
    return QProcess::startDetached(fromBackslashPath(path), {});
}

} // namespace scribix::platform
