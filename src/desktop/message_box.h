// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/message_box.h"

namespace scribix::platform {

// Modal QMessageBox over the active window.
class QtMessageBox final : public MessageBox
{
public:
    Answer show(const QString &prompt, Buttons buttons, Icon icon, const QString &title) override;
};

} // namespace scribix::platform
