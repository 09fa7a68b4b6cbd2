#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from an optimised build without sanitizers, installed
# under /usr, and prints the package's path as the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset package >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --build --preset package --target package | tee "$log"
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$log" | tail -n1
