#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Drives the real binary as a user would. Types text, saves it with Ctrl+A through Qt's
# own file dialog and checks the file's bytes; saves again onto the proposed name and
# answers the dialog's replace question; closes the window and checks the placement in
# ~/.config/Scribix/Scribix.ini. Then starts it again and ends it with SIGTERM, which
# must save the placement too.
# usage: e2e_save_and_close.sh BINARY
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
source "$(dirname "$0")/../support/harness.sh"
harness_begin
binary=$1
tmp=$harness_dir
ini=$XDG_CONFIG_HOME/Scribix/Scribix.ini
saved=$tmp/saved.txt

holds() {
  [ -f "$1" ] && cmp -s "$1" "$2"
}

# The four placement values: the window's outer rectangle, in twips.
expect_placement() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  printf '[Settings]\nMainHeight=%d\nMainLeft=%d\nMainTop=%d\nMainWidth=%d\n' \
    $((HEIGHT * 15)) $((X * 15)) $((Y * 15)) $((WIDTH * 15)) >"$tmp/expected.ini"
}

harness_launch Scribix "$binary"
win=$harness_window
harness_type "Hello, wörld"
harness_keys Return
harness_type "second line"
harness_keys ctrl+a
harness_wait_window Scribix "$win"
dialog=$harness_window
harness_focus "$dialog"
harness_type "$saved"
harness_keys Return
printf 'Hello, w\xc3\xb6rld\r\nsecond line\r\n' >"$tmp/expected"
harness_poll holds "$saved" "$tmp/expected" || { od -c "$saved" || true; harness_fail "saved file differs"; }

# Saving again: the dialog proposes the last name, and asks before replacing the file.
harness_focus "$win"
harness_keys End
harness_type "!"
harness_keys ctrl+a
harness_wait_window Scribix "$win"
dialog=$harness_window
harness_focus "$dialog"
harness_keys Return
harness_wait_window Scribix "$win" "$dialog"
harness_focus "$harness_window"
harness_keys y
printf 'Hello, w\xc3\xb6rld\r\nsecond line!\r\n' >"$tmp/expected"
harness_poll holds "$saved" "$tmp/expected" || { od -c "$saved" || true; harness_fail "replaced file differs"; }

expect_placement
[ "$WIDTH" -eq 633 ] || harness_fail "window width $WIDTH, want 633"
harness_close "$win"
harness_wait_exit "its window was closed"
cmp -s "$ini" "$tmp/expected.ini" || { cat "$ini" || true; harness_fail "settings file differs from the window's placement"; }

rm -f "$ini"
harness_launch Scribix "$binary"
win=$harness_window
harness_type "unsaved"
expect_placement
kill -TERM "$harness_pid"
harness_wait_exit "SIGTERM"
cmp -s "$ini" "$tmp/expected.ini" || { cat "$ini" || true; harness_fail "SIGTERM did not save the placement"; }
echo "e2e: saved and replaced byte-exact, placement written on close and on SIGTERM"
