// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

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

FileDialog::FileDialog(FileChooser &chooser, int maxFileSize)
    : m_chooser(chooser)
    , m_maxFileSize(maxFileSize)
{
}

QStringList FileDialog::toNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        result.append(QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' '))));
    }
    return result;
}

FileChooser::Request FileDialog::request() const
{
    return {dialogTitle, fileName, toNameFilters(filter), filterIndex - 1};
}

bool FileDialog::finish(const std::optional<QString> &chosen)
{
    if (!chosen || chosen->isEmpty() || chosen->size() > m_maxFileSize) {
        if (cancelError)
            throw DialogCancelled();
        return false;
    }
    fileName = *chosen;
    return true;
}

bool FileDialog::showOpen()
{
    return finish(m_chooser.chooseOpen(request()));
}

bool FileDialog::showSave()
{
    return finish(m_chooser.chooseSave(request()));
}

} // namespace scribix::platform
