// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>

namespace scribix::platform {

// Key handles are 32-bit; the root keys have fixed values.
using HKEY = quint32;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;
constexpr HKEY HKEY_CURRENT_CONFIG = 0x80000005u;

// The root keys that every hive holds, by handle and by name.
struct RootKey {
    HKEY handle;
    QByteArrayView name;
};
inline constexpr std::array<RootKey, 5> rootKeys = { {
    { HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT" },
    { HKEY_CURRENT_USER, "HKEY_CURRENT_USER" },
    { HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE" },
    { HKEY_USERS, "HKEY_USERS" },
    { HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG" },
} };

// Registry value types, as the registry reports them.
constexpr quint32 REG_NONE = 0;
constexpr quint32 REG_SZ = 1;
constexpr quint32 REG_EXPAND_SZ = 2;
constexpr quint32 REG_BINARY = 3;
constexpr quint32 REG_DWORD = 4;
constexpr quint32 REG_MULTI_SZ = 7;

struct RegistryValue {
    quint32 type = REG_NONE;
    // The bytes as the 8-bit ("A") functions hand them out: text in the locale's
    // encoding, strings with their terminating NUL.
    QByteArray data;

    friend bool operator==(const RegistryValue &, const RegistryValue &) = default;
};

struct RegistryKey {
    // By case-folded value name; the default value has the empty name.
    QHash<QString, RegistryValue> values;

    const RegistryValue *value(QStringView name) const;
};

// A registry in the text form that registry editors export and import: a header line
// ("REGEDIT4" or "Windows Registry Editor Version 5.00"), [ROOT\KEY\PATH] sections and
// "name"=data lines below them. Key and value names compare case-insensitively.
class RegistryHive
{
public:
    // Only the five root keys, empty.
    RegistryHive();

    struct Warning {
        int line; // 1-based, the first line of a continued entry
        QString message;
    };

    // Never fails: a line it cannot read is skipped and reported in warnings; a text
    // without the header line gives an empty hive.
    static RegistryHive parse(QByteArrayView text, QList<Warning> *warnings = nullptr);

    // path is a full key path from its root, e.g. "HKEY_LOCAL_MACHINE\SOFTWARE\Acme".
    const RegistryKey *key(QStringView path) const;

private:
    RegistryKey &addKey(const QString &path);
    void removeKey(const QString &path);

    QHash<QString, RegistryKey> m_keys; // by case-folded path
};

} // namespace scribix::platform
