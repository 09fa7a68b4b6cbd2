/*
 * Builds the menus and actions of a menu bar from a flat table of rows and returns them by name. A
 * first pass collects the parent names, which decides whether a row becomes a menu or a plain
 * action; the second creates each one inside its parent, in table order. A parent's row must
 * therefore precede its children's.
 */
#include "menu_tree.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace scribix::platform {

QHash<QString, QAction *> buildMenuTree(QMenuBar *bar, std::span<const MenuItemSpec> rows)
{
    QHash<QString, QAction *> actions;
    QHash<QString, QMenu *> menus;
    // An item is a menu when some later row names it as parent.
    QSet<QString> parents;
    // Top-level rows add the empty string too, so a row with an empty name would be built as a
    // menu.
    for (const MenuItemSpec &row : rows)
        parents.insert(row.parent);

    for (const MenuItemSpec &row : rows) {
        QWidget *container = row.parent.isEmpty() ? static_cast<QWidget *>(bar) : menus.value(row.parent);
        Q_ASSERT_X(container, "buildMenuTree", "parent row must come first");
        QAction *action = nullptr;
        if (parents.contains(row.name)) {
            auto *menu = new QMenu(row.caption, container);
            menu->setObjectName(row.name);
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
        // With duplicate names the last row's action is the one returned.
        actions.insert(row.name, action);
        if (row.onClick) {
            // The handler is copied into the connection, so the rows need not outlive this call.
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
