// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: any bytes given as a hive file must parse without a crash, a
// sanitizer report or a leak, and whatever was parsed must answer lookups.
#include "registry/registry_hive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<scribix::platform::RegistryHive::Warning> warnings;
    const auto hive = scribix::platform::RegistryHive::parse(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &warnings);
    for (const char16_t *path :
        { u"HKEY_LOCAL_MACHINE", u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO",
            u"hkey_local_machine\\a", u"HKEY_CURRENT_USER\\A\\B" }) {
        if (const auto *key = hive.key(QStringView(path))) {
            for (const char16_t *name : { u"", u"PATH", u"a" }) {
                if (const auto *value = key->value(QStringView(name)))
                    (void)value->data.size();
            }
        }
    }
    return 0;
}
