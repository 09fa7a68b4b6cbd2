// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/settings_store.h"

#include <QList>

// Records every setting written, in order.
class RecordingSettingsStore final : public scribix::platform::SettingsStore
{
public:
    struct Write {
        QString appName, section, key, value;
        bool operator==(const Write &) const = default;
    };

    void saveSetting(const QString &appName, const QString &section, const QString &key, const QString &value) override
    {
        m_writes.append({ appName, section, key, value });
    }
    const QList<Write> &writes() const { return m_writes; }

private:
    QList<Write> m_writes;
};
