// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "registry_hive.h"

#include <QHash>
#include <QString>

#include <optional>

namespace scribix::platform {

// Key handles are 32-bit; the root keys have fixed values.
using HKEY = quint32;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// Access rights asked of RegOpenKeyExA.
constexpr quint32 KEY_QUERY_VALUE = 0x0001;
constexpr quint32 KEY_SET_VALUE = 0x0002;
constexpr quint32 KEY_CREATE_SUB_KEY = 0x0004;
constexpr quint32 KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr quint32 KEY_NOTIFY = 0x0010;
constexpr quint32 KEY_CREATE_LINK = 0x0020;
constexpr quint32 READ_CONTROL = 0x00020000;
constexpr quint32 KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY; // 0x20019
constexpr quint32 KEY_WRITE = READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY; // 0x20006
constexpr quint32 KEY_ALL_ACCESS = 0x000F003F;
constexpr quint32 MAXIMUM_ALLOWED = 0x02000000;
constexpr quint32 GENERIC_ALL = 0x10000000;
constexpr quint32 GENERIC_WRITE = 0x40000000;
constexpr quint32 GENERIC_READ = 0x80000000;

constexpr quint32 REG_OPTION_OPEN_LINK = 0x8;

// Result codes.
constexpr qint32 ERROR_SUCCESS = 0;
constexpr qint32 ERROR_FILE_NOT_FOUND = 2;
constexpr qint32 ERROR_ACCESS_DENIED = 5;
constexpr qint32 ERROR_INVALID_HANDLE = 6;
constexpr qint32 ERROR_INVALID_PARAMETER = 87;
constexpr qint32 ERROR_MORE_DATA = 234;

// The system registry with the calls and result codes of its Windows API. The keys live
// in a hive file in the .reg text format, read afresh each time a key is opened, so an
// administrator's edit counts from the next lookup. A missing hive holds no keys but
// the roots; a hive the user may not read refuses every open; a hive the user may not
// write refuses an open that asks for a write right, as a system hive does.
class Registry
{
public:
    explicit Registry(QString hivePath);

    const QString &hivePath() const { return m_hivePath; }

    // Text arguments are in the locale's 8-bit encoding. subKey may be null or empty
    // for the key itself. Returns ERROR_SUCCESS or a Windows error code.
    qint32 RegOpenKeyExA(HKEY key, const char *subKey, quint32 options, quint32 desiredAccess, HKEY *result);
    // The handle sees the key as it was when it was opened. A null or empty name reads
    // the default value. With data null, only the type and the size are answered.
    qint32 RegQueryValueExA(
        HKEY key, const char *valueName, quint32 *reserved, quint32 *type, quint8 *data, quint32 *size);
    qint32 RegCloseKey(HKEY key);

private:
    struct OpenKey {
        QString path;
        quint32 access = 0;
        RegistryKey snapshot;
    };
    enum class HiveState { Missing, Unreadable, Read };

    HiveState readHive(RegistryHive &hive) const;
    std::optional<QString> keyPath(HKEY key) const;

    QString m_hivePath;
    QHash<HKEY, OpenKey> m_open;
    HKEY m_nextHandle = 0;
};

} // namespace scribix::platform
