// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sys_info.h"

#include "platform/message_box.h"
#include "platform/program_launcher.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace scribix::about {

using namespace platform;

namespace {

// Where the tool is registered: its program file, or else the folder that holds it.
const QString toolKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString toolValue = QStringLiteral("PATH");
const QString folderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString folderValue = QStringLiteral("MSINFO");
const QString toolFileName = QStringLiteral("MSINFO32.EXE");

class ValueNotTerminated : public std::runtime_error
{
public:
    ValueNotTerminated()
        : std::runtime_error("registry value has no terminating NUL within the buffer")
    {
    }
};

} // namespace

SysInfo::SysInfo(Registry &registry, ProgramLauncher &launcher, MessageBox &messageBox)
    : m_registry(registry)
    , m_launcher(launcher)
    , m_messageBox(messageBox)
{
}

void SysInfo::StartSysInfo()
{
    // One trap for every step: whatever fails, the user gets the one message.
    try {
        if (startFromRegistry())
            return;
    } catch (const std::exception &) {
    }
    m_messageBox.show(QStringLiteral("System Information Is Unavailable At This Time"), MessageBox::Buttons::Ok,
        MessageBox::Icon::None);
}

bool SysInfo::startFromRegistry()
{
    // A relative path starts where the hive lies: the current folder is wherever the
    // editor was started from, and whatever lies there is no registered program.
    const QString hiveFolder = QFileInfo(m_registry.hivePath()).absolutePath();
    QString SysInfoPath;
    std::optional<QString> program;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, toolKey, toolValue, SysInfoPath)) {
        program = fromRegistryPath(SysInfoPath, hiveFolder);
    } else {
        if (!GetKeyValue(HKEY_LOCAL_MACHINE, folderKey, folderValue, SysInfoPath))
            return false;
        program = fromRegistryPath(registryPathInFolder(SysInfoPath, toolFileName), hiveFolder);
        if (!program || m_launcher.findFile(*program).isEmpty())
            return false;
    }
    return program && m_launcher.start(*program, ProgramLauncher::normalFocus);
}

bool SysInfo::GetKeyValue(HKEY KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    HKEY hKey = 0;
    // Read access only: asking to write as well would be refused to every user who may
    // not write the system hive, and the tool would be unavailable to all of them.
    if (m_registry.RegOpenKeyExA(KeyRoot, KeyName.toLocal8Bit().constData(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    const auto close = qScopeGuard([&] { m_registry.RegCloseKey(hKey); });

    std::array<quint8, 1024> buffer {};
    auto size = quint32(buffer.size());
    quint32 type = 0;
    if (m_registry.RegQueryValueExA(hKey, SubKeyRef.toLocal8Bit().constData(), nullptr, &type, buffer.data(), &size)
        != ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    const auto nul = std::find(buffer.begin(), buffer.end(), quint8(0));
    if (nul == buffer.end())
        throw ValueNotTerminated();

    switch (type) {
    case REG_SZ:
        KeyVal = QString::fromLocal8Bit(QByteArrayView(buffer.data(), nul - buffer.begin()));
        break;
    case REG_DWORD:
        // All four bytes, least significant first, whatever NULs they hold.
        KeyVal = QString::number(
            quint32(buffer[0]) | quint32(buffer[1]) << 8 | quint32(buffer[2]) << 16 | quint32(buffer[3]) << 24);
        break;
    default:
        break;
    }
    return true;
}

} // namespace scribix::about
