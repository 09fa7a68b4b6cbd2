#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the real binary (a build without sanitizers) under Valgrind's memcheck on its
# own Xvfb and takes it through start-up, File Open..., File Save as... and File
# Exit as a user would. Fails on any memcheck error (invalid reads and writes, use of
# uninitialised values, bad frees, memory definitely lost) outside the system
# libraries that valgrind.supp names, and on a saved file that differs from the
# opened one. Usage: memcheck_open_save_exit.sh BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$1
source "$here/../support/harness.sh"
# Everything in a run under memcheck takes some 20 to 50 times longer: every wait is long.
export HARNESS_PATIENCE=${HARNESS_PATIENCE:-120}
harness_begin
tmp=$harness_dir
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# Code that PCRE2 compiles at run time is beyond what memcheck can follow.
export QT_ENABLE_REGEXP_JIT=0
harness_show_on_failure "$tmp/memcheck.log" "memcheck's log"

# Gives the main window the focus and presses the keys $1 until a window other than it
# shows ($harness_window): a key that arrives before Qt has seen the window become
# active is lost.
press_for_window() {
  local _
  for _ in $(seq 10); do
    harness_focus "$win"
    sleep 1
    xdotool key "$1"
    HARNESS_PATIENCE=$((HARNESS_PATIENCE / 6)) harness_poll harness_window_other_than Scribix "$win" && return 0
  done
  harness_fail "$1 showed no window"
}

dialog_closed() {
  ! harness_windows Scribix | grep -qxF "$1"
}

# Shows the file dialog with the keys $1, types the path $2 into its file name field and
# confirms it, again (over what the field holds) while the dialog stays open: what is
# typed before the dialog has the keyboard focus is lost.
answer_dialog() {
  local dialog _
  press_for_window "$1"
  dialog=$harness_window
  for _ in $(seq 10); do
    harness_focus "$dialog"
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    HARNESS_PATIENCE=$((HARNESS_PATIENCE / 6)) harness_poll dialog_closed "$dialog" && return 0
  done
  harness_fail "the file dialog for $2 stayed open"
}

# Every kind of line break, invalid UTF-8 and NUL: the bytes must come back as they are.
printf 'first line\r\nsecond\nthird\r\xc3\xa9 \xff\xfe \x00 end' >"$tmp/in.txt"

harness_start valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --num-callers=30 --child-silent-after-fork=yes --suppressions="$here/valgrind.supp" \
  --gen-suppressions=all --log-file="$tmp/memcheck.log" "$binary"

harness_wait_window Scribix
win=$harness_window
answer_dialog ctrl+o "$tmp/in.txt"
answer_dialog ctrl+a "$tmp/out.txt"
{ cat "$tmp/in.txt"; printf '\r\n'; } >"$tmp/expected"
saved() {
  cmp -s "$tmp/out.txt" "$tmp/expected" 2>/dev/null
}
harness_poll saved || { od -c "$tmp/out.txt" || true; harness_fail "the saved file differs"; }

# File, Exit; the text is there, so it asks to save: No.
press_for_window alt+f+x
harness_focus "$harness_window"
sleep 1
xdotool key n

# A memcheck error makes the exit status 99.
harness_wait_exit "Exit"
grep -q "ERROR SUMMARY: 0 errors" "$tmp/memcheck.log" || harness_fail "memcheck found errors"
grep -E "ERROR SUMMARY|definitely lost|suppressed:" "$tmp/memcheck.log"
echo "memcheck: start-up, Open, Save As and Exit with no errors; the file came back byte for byte"
