// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "registry.h"

#include "files/regular_file.h"

#include <QByteArray>
#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace scribix::platform {

namespace {

// Rights that change a key or its security; a hive the user may not write grants none.
constexpr quint32 writeRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000 /* DELETE */
    | 0x00040000 /* WRITE_DAC */ | 0x00080000 /* WRITE_OWNER */;

// Handles of opened keys count up from here, clear of the root keys' values.
constexpr HKEY firstHandle = 0x100;

// The root key's name, or nothing when key is not a root key.
std::optional<QString> rootName(HKEY key)
{
    // Handles and names both come from the rootKeys table, so a root added there is recognised by
    // the methods below without a change here.
    for (const RootKey &rootKey : rootKeys) {
        if (rootKey.handle == key)
            return QString::fromLatin1(rootKey.name);
    }
    return std::nullopt;
}

} // namespace

Registry::Registry(QString hivePath)
    : m_hivePath(std::move(hivePath))
    , m_nextHandle(firstHandle)
{
}

// Unreadable is kept for an open refused with EACCES, the one state for which the callers deny
// access. The other failures are answered as Missing and leave hive as the caller made it.
Registry::HiveState Registry::readHive(RegistryHive &hive) const
{
    const QByteArray path = QFile::encodeName(m_hivePath);
    // A FIFO put in the hive's place must not hang the program.
    const files::RegularFile hiveFile = files::openRegularFile(path);
    if (hiveFile.status == files::RegularFile::Status::OpenFailed) {
        if (hiveFile.error == EACCES)
            return HiveState::Unreadable;
        if (hiveFile.error != ENOENT)
            qWarning("%s: %s", path.constData(), std::strerror(hiveFile.error));
        return HiveState::Missing;
    }
    // This QFile only borrows the descriptor, which stays with hiveFile; declared later, it is
    // also destroyed first. NotRegular is tested before the open, so the descriptor is used only
    // when there is a regular file.
    QFile file;
    if (hiveFile.status == files::RegularFile::Status::NotRegular
        || !file.open(hiveFile.fd.get(), QIODevice::ReadOnly, QFile::DontCloseHandle)) {
        qWarning("%s: not a regular file; no registry keys are available", path.constData());
        return HiveState::Missing;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qWarning("%s: %s", path.constData(), qPrintable(file.errorString()));
        return HiveState::Missing;
    }
    QList<RegistryHive::Warning> warnings;
    // A line that cannot be parsed costs only itself: it is logged, and the hive still counts as
    // Read.
    hive = RegistryHive::parse(text, &warnings);
    for (const RegistryHive::Warning &warning : warnings)
        qWarning("%s:%d: %s; line skipped", path.constData(), warning.line, qPrintable(warning.message));
    return HiveState::Read;
}

std::optional<QString> Registry::keyPath(HKEY key) const
{
    if (std::optional<QString> root = rootName(key))
        return root;
    const auto it = m_open.constFind(key);
    if (it == m_open.cend())
        return std::nullopt;
    return it->path;
}

// The order of the checks decides which code a call with several errors gets: parameters, handle,
// hive, key, then access. *result is written only on success.
qint32 Registry::RegOpenKeyExA(HKEY key, const char *subKey, quint32 options, quint32 desiredAccess, HKEY *result)
{
    if (options != 0 || !result)
        return ERROR_INVALID_PARAMETER;
    auto path = keyPath(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    if (subKey && *subKey)
        *path += u'\\' + QString::fromLocal8Bit(subKey);

    RegistryHive hive;
    if (readHive(hive) == HiveState::Unreadable)
        return ERROR_ACCESS_DENIED;
    const RegistryKey *found = hive.key(*path);
    if (!found)
        return ERROR_FILE_NOT_FOUND;

    // AT_EACCESS asks about the effective user and group, the ones open() goes by. Without a hive
    // file this is false, so even a root key cannot be opened with a write right.
    const bool writable = ::faccessat(AT_FDCWD, QFile::encodeName(m_hivePath).constData(), W_OK, AT_EACCESS) == 0;
    if ((desiredAccess & writeRights) && !writable)
        return ERROR_ACCESS_DENIED;

    while (m_open.contains(m_nextHandle) || m_nextHandle < firstHandle || rootName(m_nextHandle))
        m_nextHandle += 4;
    *result = m_nextHandle;
    // The entry has a RegistryKey of its own, because hive is local and ends with this call.
    m_open.insert(m_nextHandle, { *path, desiredAccess, *found });
    // Counting on, rather than reusing a closed handle's number at once, makes a stale handle fail
    // with ERROR_INVALID_HANDLE until the counter wraps, instead of reaching another key.
    m_nextHandle += 4;
    return ERROR_SUCCESS;
}

qint32 Registry::RegQueryValueExA(
    HKEY key, const char *valueName, quint32 *reserved, quint32 *type, quint8 *data, quint32 *size)
{
    if (reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;

    RegistryKey rootKey;
    const RegistryKey *found = nullptr;
    if (const std::optional<QString> root = rootName(key)) {
        // The root keys are always open for reading.
        RegistryHive hive;
        if (readHive(hive) == HiveState::Unreadable)
            return ERROR_ACCESS_DENIED;
        // Relies on the hive answering for each root key, even when no file was read.
        rootKey = *hive.key(*root);
        found = &rootKey;
    } else {
        const auto it = m_open.constFind(key);
        if (it == m_open.cend())
            return ERROR_INVALID_HANDLE;
        if (!(it->access & KEY_QUERY_VALUE))
            return ERROR_ACCESS_DENIED;
        found = &it->snapshot;
    }

    const RegistryValue *value = found->value(QString::fromLocal8Bit(valueName ? valueName : ""));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // Set before the size is looked at, so the type is answered along with ERROR_MORE_DATA too.
    if (type)
        *type = value->type;
    const auto length = quint32(value->data.size());
    // With size null as well, the call still tells whether the value exists.
    if (!data) {
        if (size)
            *size = length;
        return ERROR_SUCCESS;
    }
    if (*size < length) {
        *size = length;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->data.constData(), length);
    *size = length;
    return ERROR_SUCCESS;
}

qint32 Registry::RegCloseKey(HKEY key)
{
    if (rootName(key))
        return ERROR_SUCCESS;
    return m_open.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace scribix::platform
