// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keystrokes.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace scribix::platform {

namespace {

class KeyStrokeEvent final : public QEvent
{
public:
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    explicit KeyStrokeEvent(KeyStroke stroke)
        : QEvent(type())
        , stroke(std::move(stroke))
    {
    }

    const KeyStroke stroke;
};

} // namespace

void QtKeystrokes::send(const QString &notation)
{
    const std::optional<QList<KeyStroke>> strokes = parseKeystrokes(notation);
    Q_ASSERT_X(strokes, "QtKeystrokes::send", qPrintable(QStringLiteral("bad keystroke notation: ") + notation));
    if (!strokes)
        return;
    for (const KeyStroke &stroke : *strokes)
        QCoreApplication::postEvent(this, new KeyStrokeEvent(stroke));
}

void QtKeystrokes::customEvent(QEvent *event)
{
    if (event->type() != KeyStrokeEvent::type())
        return QObject::customEvent(event);
    // The focus is looked up as each key arrives: an earlier key may have moved it.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    const KeyStroke &stroke = static_cast<const KeyStrokeEvent *>(event)->stroke;
    const QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
    QCoreApplication::sendEvent(target, &press);
    // The press may have closed the widget's window and with it the widget.
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
        QCoreApplication::sendEvent(target, &release);
    }
}

} // namespace scribix::platform
