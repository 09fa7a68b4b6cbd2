#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Drives the real binary as a user would. Types text, saves it with Ctrl+A through Qt's
# own file dialog and checks the file's bytes; saves again onto the proposed name and
# answers the dialog's replace question; closes the window and checks the placement in
# ~/.config/Scribix/Scribix.ini. Then starts it again and ends it with SIGTERM, which
# must save the placement too.
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
source "$(dirname "$0")/e2e_common.sh"
ini=$tmp/config/Scribix/Scribix.ini
saved=$tmp/saved.txt

# Prints the id of a visible window named Scribix other than the ones given.
find_window() {
  local found
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | grep -vxF -e "${1:-none}" -e "${2:-none}" | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

wait_for_content() {
  for _ in $(seq 100); do
    [ -f "$1" ] && cmp -s "$1" "$2" && return 0
    sleep 0.1
  done
  return 1
}

# The four placement values: the window's outer rectangle, in twips.
expect_placement() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  printf '[Settings]\nMainHeight=%d\nMainLeft=%d\nMainTop=%d\nMainWidth=%d\n' \
    $((HEIGHT * 15)) $((X * 15)) $((Y * 15)) $((WIDTH * 15)) >"$tmp/expected.ini"
}

xdotool type --delay 12 "Hello, wörld"
xdotool key Return
xdotool type --delay 12 "second line"
xdotool key ctrl+a
dialog=$(find_window "$win") || fail "Ctrl+A showed no save dialog"
xdotool windowfocus --sync "$dialog"
xdotool type --delay 12 "$saved"
xdotool key Return
printf 'Hello, w\xc3\xb6rld\r\nsecond line\r\n' >"$tmp/expected"
wait_for_content "$saved" "$tmp/expected" || { od -c "$saved" || true; fail "saved file differs"; }

# Saving again: the dialog proposes the last name, and asks before replacing the file.
xdotool windowfocus --sync "$win"
xdotool key End
xdotool type --delay 12 "!"
xdotool key ctrl+a
dialog=$(find_window "$win") || fail "the second Ctrl+A showed no save dialog"
xdotool windowfocus --sync "$dialog"
xdotool key Return
question=$(find_window "$win" "$dialog") || fail "no question before replacing the file"
xdotool windowfocus --sync "$question"
xdotool key y
printf 'Hello, w\xc3\xb6rld\r\nsecond line!\r\n' >"$tmp/expected"
wait_for_content "$saved" "$tmp/expected" || { od -c "$saved" || true; fail "replaced file differs"; }

expect_placement
[ "$WIDTH" -eq 633 ] || fail "window width $WIDTH, want 633"
close_and_check_exit
cmp -s "$ini" "$tmp/expected.ini" || { cat "$ini" || true; fail "settings file differs from the window's placement"; }

rm -f "$ini"
start_scribix
xdotool type --delay 12 "unsaved"
expect_placement
kill -TERM "$pid"
check_exit "SIGTERM"
cmp -s "$ini" "$tmp/expected.ini" || { cat "$ini" || true; fail "SIGTERM did not save the placement"; }
echo "e2e: saved and replaced byte-exact, placement written on close and on SIGTERM"
