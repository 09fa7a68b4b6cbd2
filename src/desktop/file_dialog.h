// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/file_dialog.h"

namespace scribix::platform {

// Qt's own file dialog, modal over the active window.
class QtFileChooser final : public FileChooser
{
public:
    std::optional<QString> chooseOpen(const Request &request) override;
    std::optional<QString> chooseSave(const Request &request) override;
};

} // namespace scribix::platform
