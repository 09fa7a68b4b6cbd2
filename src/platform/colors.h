// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace scribix::platform {

// Design colours are 0x00BBGGRR; with the top bit set, the low byte names a system colour.
constexpr quint32 systemColorFlag = 0x80000000u;

constexpr quint32 systemColor(quint32 index)
{
    return systemColorFlag | index;
}

// Resolves a design colour; system colours come from the given palette.
QColor toQColor(quint32 value, const QPalette &palette);

} // namespace scribix::platform
