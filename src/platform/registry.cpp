// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "registry.h"

#include <QByteArray>
#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scribix::platform {

namespace {

// Rights that change a key or its security; a hive the user may not write grants none.
constexpr quint32 writeRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x00010000 /* DELETE */
    | 0x00040000 /* WRITE_DAC */ | 0x00080000 /* WRITE_OWNER */;

// Handles of opened keys count up from here, clear of the root keys' values.
constexpr HKEY firstHandle = 0x100;

// A null result is how the callers tell an opened key's handle from a root key. 0x80000004 lies
// among the root values but is none of them, so it gets null too.
const char *rootName(HKEY key)
{
    switch (key) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG:
        return "HKEY_CURRENT_CONFIG";
    default:
        return nullptr;
    }
}

// Turns the generic bits into the registry's own rights, which are what the tests against
// writeRights and KEY_QUERY_VALUE look at. GENERIC_READ, 0x80000000, becomes 0x20019 and so holds
// KEY_QUERY_VALUE.
quint32 specificRights(quint32 desired, bool writable)
{
    quint32 rights = desired & ~(GENERIC_READ | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED);
    if (desired & GENERIC_READ)
        rights |= KEY_READ;
    if (desired & GENERIC_WRITE)
        rights |= KEY_WRITE;
    if (desired & GENERIC_ALL)
        rights |= KEY_ALL_ACCESS;
    // "As much as may be had": never refused, and read-only on a hive we may not write.
    if (desired & MAXIMUM_ALLOWED)
        rights |= writable ? KEY_ALL_ACCESS : KEY_READ;
    return rights;
}

} // namespace

Registry::Registry(QString hivePath)
    : m_hivePath(std::move(hivePath))
    , m_nextHandle(firstHandle)
{
}

// Fills hive only when it returns Read. After Missing the caller's hive is still as it was
// constructed, and both callers go on with it.
Registry::HiveState Registry::readHive(RegistryHive &hive) const
{
    const QByteArray path = QFile::encodeName(m_hivePath);
    // Non-blocking, so that a FIFO put in the hive's place cannot hang the program.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES)
            return HiveState::Unreadable;
        if (errno != ENOENT)
            qWarning("%s: %s", path.constData(), std::strerror(errno));
        return HiveState::Missing;
    }
    QFile file;
    // fstat looks at the descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile. Once file.open succeeds, file owns fd and closes it; until
    // then fd must be closed by hand.
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(fd);
        qWarning("%s: not a regular file; no registry keys are available", path.constData());
        return HiveState::Missing;
    }
    const QByteArray text = file.readAll();
    // readAll does not report a failure in its result, so without this test a hive cut short by a
    // read error would be parsed as if complete.
    if (file.error() != QFileDevice::NoError) {
        qWarning("%s: %s", path.constData(), qPrintable(file.errorString()));
        return HiveState::Missing;
    }
    QList<RegistryHive::Warning> warnings;
    hive = RegistryHive::parse(text, &warnings);
    for (const RegistryHive::Warning &warning : warnings)
        qWarning("%s:%d: %s; line skipped", path.constData(), warning.line, qPrintable(warning.message));
    return HiveState::Read;
}

std::optional<QString> Registry::keyPath(HKEY key) const
{
    if (const char *root = rootName(key))
        return QString::fromLatin1(root);
    const auto it = m_open.constFind(key);
    if (it == m_open.cend())
        return std::nullopt;
    return it->path;
}

qint32 Registry::RegOpenKeyExA(HKEY key, const char *subKey, quint32 options, quint32 desiredAccess, HKEY *result)
{
    // Links are not kept in a hive file, so opening the link itself is opening the key.
    if ((options & ~REG_OPTION_OPEN_LINK) != 0 || !result)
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

    const bool writable = ::faccessat(AT_FDCWD, QFile::encodeName(m_hivePath).constData(), W_OK, AT_EACCESS) == 0;
    // Must come before the test below: a raw GENERIC_WRITE shares no bit with writeRights, but as
    // KEY_WRITE, 0x20006, it meets them in 0x6.
    const quint32 rights = specificRights(desiredAccess, writable);
    if ((rights & writeRights) && !writable)
        return ERROR_ACCESS_DENIED;

    // Skips handles still open, the low range once the counter has wrapped, and the root values:
    // after 0x7FFFFFFC the counter stands at 0x80000000, a root key, and moves on to 0x80000004.
    while (m_open.contains(m_nextHandle) || m_nextHandle < firstHandle || rootName(m_nextHandle))
        m_nextHandle += 4;
    *result = m_nextHandle;
    m_open.insert(m_nextHandle, { *path, rights, *found });
    m_nextHandle += 4;
    return ERROR_SUCCESS;
}

qint32 Registry::RegQueryValueExA(
    HKEY key, const char *valueName, quint32 *reserved, quint32 *type, quint8 *data, quint32 *size)
{
    if (reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;

    // Declared outside the branch so that found still points at a living key once the branch's own
    // hive is gone.
    RegistryKey rootKey;
    const RegistryKey *found = nullptr;
    if (const char *root = rootName(key)) {
        // The root keys are always open for reading.
        RegistryHive hive;
        if (readHive(hive) == HiveState::Unreadable)
            return ERROR_ACCESS_DENIED;
        rootKey = *hive.key(QString::fromLatin1(root));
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
    if (type)
        *type = value->type;
    const auto length = quint32(value->data.size());
    if (!data) {
        if (size)
            *size = length;
        return ERROR_SUCCESS;
    }
    // A value of 10 bytes asked for with *size at 4 copies nothing: *size becomes 10, and the
    // caller can ask again with a buffer that large.
    if (*size < length) {
        *size = length;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, value->data.constData(), length);
    *size = length;
    return ERROR_SUCCESS;
}

// Closing a root key changes nothing, and it stays usable. Closing an opened key drops its entry,
// so a second close of that handle finds nothing and fails.
qint32 Registry::RegCloseKey(HKEY key)
{
    if (rootName(key))
        return ERROR_SUCCESS;
    return m_open.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace scribix::platform
