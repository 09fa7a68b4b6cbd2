// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <Qt>

#include <optional>

namespace scribix::platform {

// One key press as the keyboard would deliver it.
struct KeyStroke {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text; // what the key types; empty for a command key
};

// The keystroke notation: "^" before a key holds Ctrl down for it ("^X" is Ctrl+X,
// never Ctrl+Shift+X), "{DEL}" is the Delete key, "{^}", "{{}" and "{}}" type the
// notation's own special characters, "\t" and "\n" are Tab and Enter, and any other
// character types itself. Returns nothing for a string that breaks these rules.
std::optional<QList<KeyStroke>> parseKeystrokes(QStringView notation);

// The notation that types text literally, character for character.
QString literalKeystrokes(QStringView text);

// Keystroke injection: keys handed to whatever widget has the keyboard focus, as if
// typed there. The notation must be valid; a broken one is a fault of the caller.
class Keystrokes
{
public:
    virtual ~Keystrokes() = default;
    // Queues the keys and returns at once: they are delivered after the caller has
    // returned to the event loop, in order with other input.
    virtual void send(const QString &notation) = 0;
};

} // namespace scribix::platform
