#include "file_dialog.h"
#include "restore_active_window.h"

#include <QApplication>
#include <QFileDialog>

namespace scribix::platform {

namespace {

std::optional<QString> runDialog(const FileChooser::Request &request, QFileDialog::AcceptMode mode)
{
    const RestoreActiveWindow owner;
    QFileDialog dialog(owner.window(), request.title);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Saving onto an existing file asks first: a slip of the mouse must not replace a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(request.nameFilters);
    if (request.selectedFilter >= 0 && request.selectedFilter < request.nameFilters.size())
        dialog.selectNameFilter(request.nameFilters.at(request.selectedFilter));
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> QtFileChooser::chooseOpen(const Request &request)
{
    return runDialog(request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtFileChooser::chooseSave(const Request &request)
{
    return runDialog(request, QFileDialog::AcceptSave);
}

} // namespace scribix::platform
