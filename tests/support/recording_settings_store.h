// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/settings_store.h"

#include <QList>

// Records every store call, in order.
class RecordingSettingsStore final : public scribix::platform::SettingsStore
{
public:
    // One saveSettings call with its arguments. The defaulted comparison covers the settings list
    // too, so their order counts when a test compares writes.
    struct Write {
        QString appName, section;
        QList<Setting> settings;
        bool operator==(const Write &) const = default;
    };

    void saveSettings(const QString &appName, const QString &section, const QList<Setting> &settings) override
    {
        // Saving the same section twice gives two entries; nothing is merged or replaced.
        m_writes.append({ appName, section, settings });
    }
    const QList<Write> &writes() const { return m_writes; }

private:
    QList<Write> m_writes;
};
