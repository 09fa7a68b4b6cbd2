// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_dialog.h"

namespace scribix::platform {

FileDialog::FileDialog(FileChooser &chooser, int maxFileSize)
    : m_chooser(chooser)
    , m_maxFileSize(maxFileSize)
{
}

QStringList FileDialog::toNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes the parts in pairs and drops a description left without a pattern:
    // "Text|*.txt;*.text|All" gives only "Text (*.txt *.text)". An empty filter splits into one
    // part and gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        // Both arguments go in at once, so a "%2" inside a description stays as it is.
        result.append(QStringLiteral("%1 (%2)").arg(parts.at(i), patterns.join(QLatin1Char(' '))));
    }
    return result;
}

FileChooser::Request FileDialog::request() const
{
    return { dialogTitle, fileName, toNameFilters(filter), filterIndex - 1 };
}

bool FileDialog::finish(const std::optional<QString> &chosen)
{
    // A path longer than the limit, in UTF-16 units, ends like a cancel and leaves fileName
    // unchanged; one of exactly the limit is accepted.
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
