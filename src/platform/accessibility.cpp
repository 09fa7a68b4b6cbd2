#include "accessibility.h"

#include "status_bar.h"
#include "tool_bar.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QToolButton>

namespace scribix::platform {

namespace {

// A tool button that answers its press at once and clicks on the next turn of the event
// loop. Qt's own interface clicks inside the call, so a command that opens a modal dialog
// (Open, Save) held the screen reader's call unanswered until the dialog closed, and the
// reader gave up on it.
class QueuedPressButton final : public QAccessibleWidget
{
public:
    explicit QueuedPressButton(QToolButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (text.isEmpty() && t == QAccessible::Name)
            text = button()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = button()->isDown();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
        } else if (button()->isEnabled()) {
            QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
        }
    }

private:
    QToolButton *button() const { return static_cast<QToolButton *>(widget()); }
};

QAccessibleInterface *roleFactory(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(ToolBar::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::ToolBar);
    if (className == QLatin1String("QToolButton"))
        return new QueuedPressButton(static_cast<QToolButton *>(widget));
    if (className == QLatin1String(StatusBar::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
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
}

} // namespace scribix::platform
