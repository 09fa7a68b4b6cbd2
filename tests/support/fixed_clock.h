// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clock.h"

// A clock that stands still at the time a test sets.
class FixedClock final : public scribix::platform::Clock
{
public:
    QDateTime time = QDateTime(QDate(2000, 10, 11), QTime(19, 54, 0));
    QDateTime now() const override { return time; }
};
