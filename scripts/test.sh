#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Scribix with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then every fuzz target for a bounded time, then the memcheck run of the real binary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset test
cmake --build --preset test
# The fuzz targets, built with clang's libFuzzer and the same sanitizers.
cmake --preset fuzz
cmake --build --preset fuzz
# The run build (no sanitizers), which the memcheck test runs under Valgrind.
cmake --preset memcheck
cmake --build --preset memcheck
# The printing tests print through print servers of this run's own.
source scripts/cups-test-env.sh
trap cups_test_stop EXIT
cups_test_start
status=0
ctest --preset test || status=1
ctest --preset fuzz || status=1
ctest --preset memcheck || status=1
exit "$status"
