// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu_tree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace scribix::platform {

namespace {

// The caption as a screen reader speaks it: "&&" is a literal ampersand, a single "&"
// only marks the access key.
QString withoutAccessKey(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && ++i == caption.size())
            break;
        text.append(caption.at(i));
    }
    return text;
}

} // namespace

QHash<QString, QAction *> buildMenuTree(QMenuBar *bar, std::span<const MenuItemSpec> rows)
{
    QHash<QString, QAction *> actions;
    QHash<QString, QMenu *> menus;
    // An item is a menu when some later row names it as parent.
    QSet<QString> parents;
    for (const MenuItemSpec &row : rows)
        parents.insert(row.parent);

    for (const MenuItemSpec &row : rows) {
        QWidget *container = row.parent.isEmpty() ? static_cast<QWidget *>(bar) : menus.value(row.parent);
        Q_ASSERT_X(container, "buildMenuTree", "parent row must come first");
        QAction *action = nullptr;
        if (parents.contains(row.name)) {
            auto *menu = new QMenu(row.caption, container);
            menu->setObjectName(row.name);
            // An open menu is announced by the caption of the item that opened it.
            menu->setAccessibleName(withoutAccessKey(row.caption));
            menus.insert(row.name, menu);
            action = menu->menuAction();
        } else {
            const bool separator = row.caption == QLatin1String("-");
            action = new QAction(separator ? QString() : row.caption, container);
            action->setSeparator(separator);
            action->setShortcut(row.shortcut);
        }
        action->setObjectName(row.name);
        action->setCheckable(row.checkable);
        action->setChecked(row.checked);
        container->addAction(action);
        actions.insert(row.name, action);
        if (row.onClick) {
            QObject::connect(action, &QAction::triggered, action, [action, onClick = row.onClick] {
                // QAction flips its own mark before triggered; put it back for the handler.
                if (action->isCheckable()) {
                    const QSignalBlocker blocker(action);
                    action->setChecked(!action->isChecked());
                }
                onClick();
            });
        }
    }
    return actions;
}

} // namespace scribix::platform
