#!/usr/bin/env bash
# Builds Scribix with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset test
cmake --build --preset test
ctest --preset test
