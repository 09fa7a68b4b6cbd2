// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class QWidget;

namespace scribix::platform {

// The desktop's modal file chooser. Returns the chosen path, or nothing on cancel.
class FileChooser
{
public:
    struct Request {
        QString title;
        QString initialPath;
        QStringList nameFilters; // Qt form: "Text Files (*.txt)"
        int selectedFilter = 0;
    };

    virtual ~FileChooser() = default;
    virtual std::optional<QString> chooseOpen(const Request &request) = 0;
    virtual std::optional<QString> chooseSave(const Request &request) = 0;
};

// Thrown by FileDialog::showOpen/showSave on cancel when cancelError is set.
class DialogCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "file dialog cancelled"; }
};

// A file dialog control of a window: it keeps its settings and the last file name
// chosen in it between showings.
class FileDialog
{
public:
    FileDialog(FileChooser &chooser, int maxFileSize);

    bool cancelError = false;
    QString dialogTitle;
    QString fileName;
    // "description|pattern|description|pattern..."; several patterns split by ';'.
    QString filter;
    int filterIndex = 1; // 1-based
    int maxFileSize() const { return m_maxFileSize; }

    // Each returns true when the user confirmed a name (now in fileName); on cancel,
    // false, or DialogCancelled when cancelError is set.
    bool showOpen();
    bool showSave();

    // "desc|pattern|..." -> Qt name filters. "*.*" means every file, as "*" does here.
    static QStringList toNameFilters(const QString &filter);

private:
    bool finish(const std::optional<QString> &chosen);
    FileChooser::Request request() const;

    FileChooser &m_chooser;
    int m_maxFileSize;
};

} // namespace scribix::platform
