// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "message_box.h"

#include "restore_active_window.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include <memory>

namespace scribix::platform {

MessageBox::Answer QtMessageBox::show(const QString &prompt, Buttons buttons, Icon icon, const QString &title)
{
    const RestoreActiveWindow owner;
    // Outlives the box, which keeps a pointer to it.
    std::unique_ptr<QLabel> iconLabel;
    QMessageBox box(owner.window());
    box.setWindowTitle(title.isEmpty() ? applicationTitle : title);
    box.setText(prompt);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    if (buttons == Buttons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    // A screen reader meets the icon as a label without text: it says what the icon
    // means. Without an icon the label stays there, empty and hidden, so it leaves the
    // box, which is then read as its text and buttons only.
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"))) {
        switch (icon) {
        case Icon::None:
            iconLabel.reset(label);
            label->setParent(nullptr);
            break;
        case Icon::Information:
            label->setAccessibleName(QStringLiteral("Information"));
            break;
        case Icon::Exclamation:
            label->setAccessibleName(QStringLiteral("Warning"));
            break;
        }
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

} // namespace scribix::platform
