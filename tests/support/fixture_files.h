// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes as the whole file at path; false when it could not.
bool writeFixture(const QString &path, const QByteArray &bytes);

// Bytes as a .reg hex list: "61,00,ff".
QByteArray regHexList(const QByteArray &bytes);
