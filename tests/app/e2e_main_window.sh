#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real binary on its own X server, finds its window, types into it, checks
# its size and closes it through the window manager protocol, as a desktop would.
# usage: e2e_main_window.sh BINARY
set -euo pipefail
source "$(dirname "$0")/../support/harness.sh"
harness_begin
harness_launch Scribix "$1"
win=$harness_window

harness_type "Hello from the keyboard"
harness_running || harness_fail "scribix died while typing"

eval "$(xdotool getwindowgeometry --shell "$win")"
# Client area 633 x 560 plus the menu bar.
[ "$WIDTH" -eq 633 ] || harness_fail "width $WIDTH, want 633"
if [ "$HEIGHT" -le 560 ] || [ "$HEIGHT" -ge 620 ]; then
  harness_fail "height $HEIGHT, want 560 plus a menu bar"
fi

harness_close "$win"
harness_wait_exit "its window was closed"
echo "e2e: window ${WIDTH}x${HEIGHT}, typed, closed cleanly"
