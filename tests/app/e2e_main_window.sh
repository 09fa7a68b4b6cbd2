#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real binary under Xvfb, finds its window, types into it, checks its size
# and closes it through the window manager protocol, as a desktop would.
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

xdotool type --delay 12 "Hello from the keyboard"
kill -0 "$pid" || fail "scribix died while typing"

geometry=$(xdotool getwindowgeometry --shell "$win")
eval "$geometry"
# Client area 633 x 560 plus the menu bar.
[ "$WIDTH" -eq 633 ] || fail "width $WIDTH, want 633"
if [ "$HEIGHT" -le 560 ] || [ "$HEIGHT" -ge 620 ]; then
  fail "height $HEIGHT, want 560 plus a menu bar"
fi

close_and_check_exit
echo "e2e: window ${WIDTH}x${HEIGHT}, typed, closed cleanly"
