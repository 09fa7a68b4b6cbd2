// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The word count exactly as its definition reads, for checking the one-pass count: two
// real splits, each empty piece taking one off, and the empty text (which has no pieces
// at all) coming out at 0.
inline qsizetype countBySplitting(const QString &text)
{
    const auto pieces = [&](QChar separator) { return text.isEmpty() ? QStringList() : text.split(separator); };
    const QStringList atSpaces = pieces(u' ');
    qint32 count = static_cast<qint32>(atSpaces.size()) - 1;
    for (const QString &piece : atSpaces)
        count -= piece.isEmpty();
    const QStringList atLineFeeds = pieces(u'\n');
    count += static_cast<qint32>(atLineFeeds.size()) - 1;
    for (const QString &piece : atLineFeeds)
        count -= piece.isEmpty();
    if (count == -2)
        count = -1;
    return count + 1;
}
