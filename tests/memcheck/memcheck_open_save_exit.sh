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
if [ -z "${MEMCHECK_IN_XVFB:-}" ]; then
  MEMCHECK_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
binary=$1
tmp=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb HOME=$tmp XDG_CONFIG_HOME=$tmp/config
# Code that PCRE2 compiles at run time is beyond what memcheck can follow.
export QT_ENABLE_REGEXP_JIT=0
# Everything in a run under memcheck takes some 20 to 50 times longer: every wait is long.
patience=600

fail() {
  echo "FAIL: $*"
  [ -f "$tmp/memcheck.log" ] && cat "$tmp/memcheck.log"
  exit 1
}

# Prints the id of a visible window named $1 other than the ones given after it;
# waits up to $tries fifths of a second for it.
tries=$patience
find_window() {
  local name=$1 found
  shift
  for _ in $(seq "$tries"); do
    found=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | grep -vxF -e "${1:-none}" -e "${2:-none}" | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}

# Gives the main window the focus and presses the keys $1 until a window other than it
# shows: a key that arrives before Qt has seen the window become active is lost.
press_for_window() {
  local shown
  for _ in $(seq 10); do
    focus "$win"
    sleep 1
    xdotool key "$1"
    shown=$(tries=100 find_window '^Scribix$' "$win") && { echo "$shown"; return 0; }
  done
  return 1
}

focus() {
  for _ in $(seq 50); do
    xdotool windowfocus --sync "$1" 2>/dev/null && return 0
    sleep 0.2
  done
  fail "window $1 takes no focus"
}

# Shows the file dialog with the keys $1, types the path $2 into its file name field and
# confirms it, again (over what the field holds) while the dialog stays open: what is
# typed before the dialog has the keyboard focus is lost.
answer_dialog() {
  local dialog
  dialog=$(press_for_window "$1") || fail "$1 showed no file dialog"
  for _ in $(seq 10); do
    focus "$dialog"
    sleep 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | grep -qxF "$dialog" || return 0
      sleep 0.2
    done
  done
  fail "the file dialog for $2 stayed open"
}

# Every kind of line break, invalid UTF-8 and NUL: the bytes must come back as they are.
printf 'first line\r\nsecond\nthird\r\xc3\xa9 \xff\xfe \x00 end' >"$tmp/in.txt"

valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --num-callers=30 --child-silent-after-fork=yes --suppressions="$here/valgrind.supp" \
  --gen-suppressions=all --log-file="$tmp/memcheck.log" "$binary" >"$tmp/out" 2>&1 &
pid=$!

win=$(find_window '^Scribix$') || fail "no window named Scribix"
answer_dialog ctrl+o "$tmp/in.txt"
answer_dialog ctrl+a "$tmp/out.txt"
{ cat "$tmp/in.txt"; printf '\r\n'; } >"$tmp/expected"
for _ in $(seq "$patience"); do
  cmp -s "$tmp/out.txt" "$tmp/expected" 2>/dev/null && break
  sleep 0.2
done
cmp -s "$tmp/out.txt" "$tmp/expected" || { od -c "$tmp/out.txt" || true; fail "the saved file differs"; }

# File, Exit; the text is there, so it asks to save: No.
question=$(press_for_window alt+f+x) || fail "Exit asked nothing"
focus "$question"
sleep 1
xdotool key n

for _ in $(seq "$patience"); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "still running after Exit"
status=0
wait "$pid" || status=$?
pid=""
grep -q "ERROR SUMMARY: 0 errors" "$tmp/memcheck.log" && [ "$status" -eq 0 ] ||
  fail "memcheck found errors (exit status $status)"
grep -E "ERROR SUMMARY|definitely lost|suppressed:" "$tmp/memcheck.log"
echo "memcheck: start-up, Open, Save As and Exit with no errors; the file came back byte for byte"
