// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/keystrokes.h"

#include <QStringList>

// Records every keystroke string a command injects, and delivers none. A string that
// breaks the notation throws, so the test that made the command send it fails.
class RecordingKeystrokes final : public scribix::platform::Keystrokes
{
public:
    void send(const QString &notation) override;

    const QStringList &sent() const { return m_sent; }
    void clear() { m_sent.clear(); }

private:
    QStringList m_sent;
};
