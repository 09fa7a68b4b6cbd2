// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// How the text area's exact text answers for positions and Enter, for tests that edit a
// plain string alongside it.

// Where the caret stands for an index of the text: clamped to the text, and before a
// CRLF rather than between its CR and LF.
inline qsizetype caretFor(const QString &text, qsizetype index)
{
    index = qBound<qsizetype>(0, index, text.size());
    if (index > 0 && index < text.size() && text[index - 1] == u'\r' && text[index] == u'\n')
        --index;
    return index;
}

// What Enter types once text has been set: its first line break (CRLF, LF or CR), or
// CRLF when it has none.
inline QString enterBreakFor(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
        if (text[i] == u'\n')
            return QStringLiteral("\n");
    }
    return QStringLiteral("\r\n");
}
