// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "registry/registry.h"

#include <QString>

namespace scribix::platform {
class MessageBox;
class ProgramLauncher;
} // namespace scribix::platform

namespace scribix::about {

// Starts the system information tool that the registry names, or tells the user that
// there is none.
class SysInfo
{
public:
    SysInfo(platform::Registry &registry, platform::ProgramLauncher &launcher, platform::MessageBox &messageBox);

    // Looks in the registry for the tool's program, then for its folder; starts it, or
    // shows "System Information Is Unavailable At This Time".
    void StartSysInfo();

    // Reads one registry value as text into KeyVal and returns true; a missing key or
    // value gives false and an empty KeyVal. A text value comes up to its first NUL; a
    // 32-bit number as its decimal digits; any other type counts as read and leaves
    // KeyVal as it was. A value with no NUL within the 1024 bytes read cannot be cut
    // and throws a std::runtime_error.
    bool GetKeyValue(platform::HKEY KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

private:
    bool startFromRegistry();

    platform::Registry &m_registry;
    platform::ProgramLauncher &m_launcher;
    platform::MessageBox &m_messageBox;
};

} // namespace scribix::about
