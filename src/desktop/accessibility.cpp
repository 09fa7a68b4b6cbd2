// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility.h"

#include "status_bar.h"
#include "tool_bar.h"

#include "textview/plain_text_area.h"
#include "textview/text_area_accessible.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace scribix::platform {

namespace {

QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(ToolBar::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::ToolBar);
    if (className == QLatin1String(StatusBar::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String(PlainTextArea::staticMetaObject.className()))
        return new TextAreaAccessible(static_cast<PlainTextArea *>(widget));
    // A window built on a plain widget (the calculator, the printing window) would
    // otherwise be announced as a filler, not as a window.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("QFrame")) {
        const QFrame::Shape shape = static_cast<QFrame *>(widget)->frameShape();
        if (shape == QFrame::HLine || shape == QFrame::VLine)
            return new QAccessibleWidget(widget, QAccessible::Separator);
    }
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    // The factory installed last is asked first, so this one comes before Qt's own.
    QAccessible::installFactory(roleFactory);
    TextAreaAccessible::installEventMapping();
}

} // namespace scribix::platform
