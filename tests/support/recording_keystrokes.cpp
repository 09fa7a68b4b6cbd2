// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording_keystrokes.h"

#include <stdexcept>

// Parses the notation first and records the string only if that succeeds; a refused one throws and
// leaves the list as it was.
void RecordingKeystrokes::send(const QString &notation)
{
    if (!scribix::platform::parseKeystrokes(notation))
        throw std::invalid_argument("bad keystroke notation: " + notation.toStdString());
    m_sent.append(notation);
}
