#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Scribix (optimised, no sanitizers) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "scribix: no display found (set DISPLAY, or run under xvfb-run)" >&2
  exit 1
fi
cmake --preset run >/dev/null
cmake --build --preset run
exec build/run/bin/scribix
