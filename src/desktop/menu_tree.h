// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QKeySequence>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QMenuBar;

namespace scribix::platform {

// One row of a window's menu tree. Rows list parents before children; a caption of
// "-" is a separator line; an empty parent means the menu bar.
struct MenuItemSpec {
    QString name;
    QString parent;
    QString caption;
    QKeySequence shortcut = {};
    bool checkable = false;
    bool checked = false;
    std::function<void()> onClick = {}; // empty: no handler
};

// Builds the menus into bar and returns every item (separators and menus too) by name.
// A checkable item does not toggle itself: its handler decides its check mark.
QHash<QString, QAction *> buildMenuTree(QMenuBar *bar, std::span<const MenuItemSpec> rows);

} // namespace scribix::platform
