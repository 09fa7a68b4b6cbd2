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
source "$here/../support/harness.sh"
harness_begin
harness_accessibility
# German numbers; this machine need not have the locale installed for Qt to use it.
unset LC_ALL
export LANG=C.UTF-8
export LC_NUMERIC=de_DE.UTF-8
harness_launch Scribix "$binary"
win=$harness_window

calc=""
open_calculator() {
  harness_focus "$win"
  harness_keys F11
  harness_wait_window Tallymax
  calc=$harness_window
}

open_calculator
eval "$(xdotool getwindowgeometry --shell "$calc")"
[ "$WIDTH" -eq 218 ] && [ "$HEIGHT" -eq 198 ] || harness_fail "calculator is ${WIDTH}x${HEIGHT}, want 218x198"
[ "$X" -eq 172 ] && [ "$Y" -eq 94 ] || harness_fail "calculator at $X,$Y, want 172,94"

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

seen=""
display_reads() {
  seen=$(/usr/bin/python3 "$here/read_readout.py") && [ "$seen" = "$1" ]
}

# The display comes to read WANT after the clicks named, and still reads it once the
# last of them had time to act (a value met on the way does not count).
expect() {
  local want=$1
  shift
  harness_poll display_reads "$want" || harness_fail "after $*: display '$seen', want '$want'"
  expect_still "$want" "$@"
}

# Keys that must change nothing: the display still reads WANT once they had time to act.
expect_still() {
  local want=$1
  shift
  sleep 0.3
  display_reads "$want" || harness_fail "after $*: display '$seen', want '$want'"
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
expect_still "777," "typed 5+"

# Closed and opened again: a fresh display; the second F11 finds the same window.
harness_close "$calc"
harness_wait_gone Tallymax
open_calculator
expect "0," "reopening"
open_calculator
[ "$(xdotool search --name '^Tallymax$' | wc -l)" -eq 1 ] || harness_fail "a second F11 made a second calculator"

# Closing the main window takes the open calculator with it and ends the program.
harness_close "$win"
harness_wait_exit "its window was closed"
echo "e2e: calculator computed, read back and closed cleanly"
