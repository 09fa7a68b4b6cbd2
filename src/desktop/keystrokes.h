// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/keystrokes.h"

#include <QObject>

namespace scribix::platform {

// Posts each key to itself and, when it arrives, hands it to the widget that has the
// focus at that moment. Qt lets that widget claim the key before the window's
// shortcuts see it, as for a typed key: a key the widget leaves alone runs the menu
// item that has it as its shortcut.
class QtKeystrokes final : public QObject, public Keystrokes
{
    Q_OBJECT
public:
    using QObject::QObject;
    void send(const QString &notation) override;

protected:
    void customEvent(QEvent *event) override;
};

} // namespace scribix::platform
