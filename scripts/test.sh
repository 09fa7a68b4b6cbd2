#!/usr/bin/env bash
# Builds Scribix with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset test
cmake --build --preset test
# The printing tests print through print servers of this run's own.
source scripts/cups-test-env.sh
trap cups_test_stop EXIT
cups_test_start
ctest --preset test
