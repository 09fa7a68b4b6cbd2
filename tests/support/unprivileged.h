// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Runs body in a child process as a user without privileges and returns what it
// returned (or, when the child failed, a text saying so). Under root the child becomes
// "nobody"; an ordinary user runs it as themselves. Gives nothing, with the reason in
// whyNot, when no such user can be had.
std::optional<QByteArray> runUnprivileged(const std::function<QByteArray()> &body, QString *whyNot);

// Lets the unprivileged user reach path: every folder above it opened for search.
void openPathForOthers(const QString &path);

// For a Qt Test row that needs a user without privileges from start to end (its own
// fixture files made by that user, its checks as that user sees them). Run as root, it
// runs the current test function's current row again, in the test executable as the
// user "nobody", takes over its verdict (fail with its output, or skip with its reason)
// and returns false: the caller returns at once. Run as any other user, it returns true:
// the caller runs the row itself.
//
//     if (!runsUnprivileged())
//         return;
bool runsUnprivileged();
