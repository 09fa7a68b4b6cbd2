#include "app/frm_main.h"
#include "app/module1.h"
#include "platform/desktop.h"
#include "platform/file_dialog.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/session_end.h"
#include "platform/settings_store.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scribix"));
    QApplication::setOrganizationName(QStringLiteral("Scribix"));
    // The program ends when its last window has unloaded, not when one is hidden.
    QApplication::setQuitOnLastWindowClosed(false);

    scribix::platform::Forms forms;
    scribix::platform::QtMessageBox messageBox;
    scribix::platform::QtFileChooser fileChooser;
    scribix::platform::QtSettingsStore settings(QApplication::organizationName());
    const scribix::platform::Desktop desktop{forms, messageBox, fileChooser, settings};
    QObject::connect(&forms, &scribix::platform::Forms::allUnloaded, &application, &QApplication::quit);

    scribix::app::Module1::Main(desktop);
    // Ended from outside, the program still unloads its windows and saves its placement.
    const scribix::platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &scribix::platform::SessionEnd::ending, [] { scribix::app::mainWindow->unload(); });
    const int status = QApplication::exec();
    delete scribix::app::mainWindow;
    return status;
}
