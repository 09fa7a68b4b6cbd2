// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fixture_files.h"

#include <QByteArrayList>
#include <QFile>

// Writes raw bytes to disk, counting a short write as failure, and spells bytes as hex text.
bool writeFixture(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Each byte gives two lowercase digits; empty input gives empty output.
QByteArray regHexList(const QByteArray &bytes)
{
    QByteArrayList items;
    for (const char c : bytes)
        items.append(QByteArray(1, c).toHex());
    return items.join(',');
}
