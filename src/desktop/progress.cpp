// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progress.h"

#include "platform/application.h"
#include "restore_active_window.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>

namespace scribix::platform {

namespace {

// Shorter work ends before any box could be read, so none shows for it.
constexpr qint64 showAfterMilliseconds = 500;
constexpr int steps = 1000;

} // namespace

bool QtProgress::run(const QString &label, ProgressTask &task)
{
    QElapsedTimer clock;
    clock.start();
    const RestoreActiveWindow owner;
    std::unique_ptr<QProgressDialog> box;
    QPushButton *cancel = nullptr;
    bool cancelRequested = false;
    bool busyArrow = false;

    const auto finish = [&](bool done) {
        if (busyArrow)
            QGuiApplication::restoreOverrideCursor();
        return done;
    };
    while (!task.step()) {
        if (!box && clock.elapsed() >= showAfterMilliseconds) {
            box = std::make_unique<QProgressDialog>(label, QString(), 0, steps, owner.window());
            box->setObjectName(QStringLiteral("progressBox"));
            box->setWindowTitle(applicationTitle);
            box->setWindowModality(Qt::ApplicationModal);
            box->setAutoClose(false);
            box->setAutoReset(false);
            box->setMinimumDuration(0);
            cancel = new QPushButton(QStringLiteral("Cancel"));
            cancel->setObjectName(QStringLiteral("cmdCancel"));
            box->setCancelButton(cancel);
            QObject::connect(
                box.get(), &QProgressDialog::canceled, box.get(), [&cancelRequested] { cancelRequested = true; });
            // The wait cursor would hide that Cancel can be clicked.
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
            busyArrow = true;
            box->show();
        }
        if (box) {
            cancel->setEnabled(task.cancellable());
            box->setValue(int(task.progress() * steps));
        }
        // Until the box shows, input waits for the command to end, as it would for
        // any handler; the box then blocks it by being modal.
        QCoreApplication::processEvents(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (cancelRequested) {
            if (task.cancellable())
                return finish(false);
            // Escape or the close box asked while the work may not stop: it goes on.
            cancelRequested = false;
            if (!box->isVisible())
                box->show();
        }
    }
    return finish(true);
}

} // namespace scribix::platform
