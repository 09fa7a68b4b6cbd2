// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "application.h"

#include <QString>

class QWidget;

namespace scribix::platform {

class MessageBox
{
public:
    enum class Buttons { Ok, YesNoCancel };
    enum class Icon { None, Information, Exclamation };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~MessageBox() = default;
    // Shows a modal box and returns the user's answer. An empty title means the
    // application title.
    virtual Answer show(
        const QString &prompt, Buttons buttons = Buttons::Ok, Icon icon = Icon::None, const QString &title = QString())
        = 0;
};

} // namespace scribix::platform
