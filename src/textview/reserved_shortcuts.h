// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QList>

namespace scribix::textview {

// Cut, Copy and Paste are always done by the text area itself, exactly once.
inline bool isClipboardKey(const QKeyEvent *event)
{
    return event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::Paste);
}

// The window's shortcuts that the text area leaves to the window (Ctrl+A, F1...).
class ReservedShortcuts
{
public:
    void set(const QList<QKeySequence> &keys)
    {
        // The first key of a sequence is the one that has to reach the shortcut map.
        m_keys.clear();
        for (const QKeySequence &sequence : keys) {
            if (!sequence.isEmpty())
                m_keys.append(sequence[0]);
        }
    }

    bool matches(const QKeyEvent *event) const
    {
        if (m_keys.isEmpty() || isClipboardKey(event))
            return false;
        const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event->key()));
        return m_keys.contains(pressed);
    }

private:
    QList<QKeyCombination> m_keys;
};

} // namespace scribix::textview
