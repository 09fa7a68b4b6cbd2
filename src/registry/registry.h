// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "registry_hive.h"

#include <QHash>
#include <QString>

#include <optional>

namespace scribix::platform {

// Access rights asked of RegOpenKeyExA.
constexpr quint32 KEY_QUERY_VALUE = 0x0001;
constexpr quint32 KEY_SET_VALUE = 0x0002;
constexpr quint32 KEY_CREATE_SUB_KEY = 0x0004;
constexpr quint32 KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr quint32 KEY_NOTIFY = 0x0010;
constexpr quint32 KEY_CREATE_LINK = 0x0020;
constexpr quint32 READ_CONTROL = 0x00020000;
constexpr quint32 KEY_READ = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY; // 0x20019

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
    // for the key itself; options must be 0, and desiredAccess names specific rights
    // (KEY_READ, KEY_SET_VALUE...). Returns ERROR_SUCCESS or a Windows error code.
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
