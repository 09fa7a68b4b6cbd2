// SPDX-FileCopyrightText: 2026 The Scribix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace scribix::bench {

// Runs one measure on file in this process and prints its figures; for a child
// process of the benchmark.
int runMeasure(const QString &measure, const QString &file, int argc, char **argv);

} // namespace scribix::bench
