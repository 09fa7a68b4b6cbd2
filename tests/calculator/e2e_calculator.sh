#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real binary with a German number format, opens the calculator with F11,
# clicks its keys where the design puts them and reads the display back through the
# accessibility bus, as a screen reader would.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${E2E_IN_XVFB:-}" ]; then
  E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
if [ -z "${E2E_IN_DBUS:-}" ]; then
  # The runtime directory lies outside the session bus that dbus-run-session starts.
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  status=0
  E2E_IN_DBUS=1 dbus-run-session -- "$0" "$@" || status=$?
  rm -rf "$XDG_RUNTIME_DIR"
  exit "$status"
fi

export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# German numbers; this machine need not have the locale installed for Qt to use it.
unset LC_ALL
export LANG=C.UTF-8
export LC_NUMERIC=de_DE.UTF-8 2>/dev/null
# Start the accessibility bus first, so that the program finds it when it starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
# Starts the binary and focuses its main window: $win, $pid, fail, close_and_check_exit.
source "$here/../app/e2e_common.sh" "$binary"

calc=""
open_calculator() {
  xdotool windowfocus --sync "$win"
  xdotool key F11
  calc=""
  for _ in $(seq 100); do
    calc=$(xdotool search --onlyvisible --name '^Tallymax$' 2>/dev/null | head -n1 || true)
    [ -n "$calc" ] && break
    sleep 0.1
  done
  [ -n "$calc" ] || fail "F11 opened no window named Tallymax"
}

open_calculator
eval "$(xdotool getwindowgeometry --shell "$calc")"
[ "$WIDTH" -eq 218 ] && [ "$HEIGHT" -eq 198 ] || fail "calculator is ${WIDTH}x${HEIGHT}, want 218x198"
[ "$X" -eq 172 ] && [ "$Y" -eq 94 ] || fail "calculator at $X,$Y, want 172,94"

# Design rectangles in twips: left, top, width (every key is 480 high).
declare -A keys=(
  [7]="120 600 480" [8]="720 600 480" [9]="1320 600 480" [C]="2040 600 480" [CE]="2640 600 480"
  [4]="120 1200 480" [5]="720 1200 480" [6]="1320 1200 480" [+]="2040 1200 480" [-]="2640 1200 480"
  [1]="120 1800 480" [2]="720 1800 480" [3]="1320 1800 480" [X]="2040 1800 480" [/]="2640 1800 480"
  [0]="120 2400 1080" [.]="1320 2400 480" [=]="2040 2400 480" [%]="2640 2400 480"
)

press() {
  local key left top width
  for key in "$@"; do
    read -r left top width <<<"${keys[$key]}"
    xdotool mousemove --window "$calc" $(((left + width / 2) / 15)) $(((top + 240) / 15)) click 1
  done
}

display() {
  sleep 0.3
  /usr/bin/python3 "$here/read_readout.py"
}

expect() {
  local want=$1
  shift
  local seen
  seen=$(display) || fail "could not read the display"
  [ "$seen" = "$want" ] || fail "after $*: display '$seen', want '$want'"
  echo "ok: $* -> $seen"
}

expect "0," "opening"
press 1 2 + 3 =
expect "15" "1 2 + 3 ="
press C 2 . 5 X 4 =
expect "10" "C 2 . 5 X 4 ="
press C 1 / 3 =
expect "0,333333333333333" "C 1 / 3 ="
press C - 5 + 2 =
expect "-3" "C - 5 + 2 ="
press 2 0 0 + 1 0 % =
expect "20" "2 0 0 + 1 0 % ="

# The key last clicked has the focus: Enter and Space press it, typed digits do nothing.
press C 7
xdotool key --window "$calc" Return
expect "77," "7 Return"
xdotool key --window "$calc" space
expect "777," "7 Return space"
xdotool type --window "$calc" --delay 12 "5+"
expect "777," "typed 5+"

# Closed and opened again: a fresh display; the second F11 finds the same window.
/usr/bin/python3 "$here/../app/close_window.py" "$calc"
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Tallymax$' >/dev/null 2>&1 || break
  sleep 0.1
done
open_calculator
expect "0," "reopening"
open_calculator
[ "$(xdotool search --name '^Tallymax$' | wc -l)" -eq 1 ] || fail "a second F11 made a second calculator"

# Closing the main window takes the open calculator with it and ends the program.
close_and_check_exit
echo "e2e: calculator computed, read back and closed cleanly"
