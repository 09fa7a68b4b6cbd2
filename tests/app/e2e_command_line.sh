#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real binary's command line. Without a display: --help, --version and an unknown
# option print where GNU programs do and end with their exit status. Under Xvfb: a
# file named on the command line, text piped into "scribix -" and a missing file,
# each saved back with Save As (Ctrl+A) and compared byte for byte.
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
binary=$1 here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
pid=""
fail() {
  echo "FAIL: $*"
  cat "$tmp/out" 2>/dev/null || true
  exit 1
}

if [ -z "${E2E_IN_XVFB:-}" ]; then
  # arguments | exit status | the stream that has the text | its first line
  while IFS='|' read -r args status stream first; do
    rc=0
    env -u DISPLAY "$binary" $args >"$tmp/stdout" 2>"$tmp/stderr" || rc=$?
    [ "$rc" -eq "$status" ] || fail "scribix $args exited with $rc, want $status"
    other=$([ "$stream" = stdout ] && echo stderr || echo stdout)
    [ ! -s "$tmp/$other" ] || fail "scribix $args wrote to $other: $(cat "$tmp/$other")"
    head -n1 "$tmp/$stream" | grep -qE "$first" || fail "scribix $args: '$(head -n1 "$tmp/$stream")', want /$first/"
  done <<'CASES'
--help|0|stdout|^Usage: scribix \[OPTION\]\.\.\. \[FILE\]$
-h|0|stdout|^Usage: scribix
--version|0|stdout|^scribix [0-9]+\.[0-9]+\.[0-9]+$
--frobnicate|2|stderr|^scribix: .*frobnicate
-x notes.txt|2|stderr|^scribix: .*'x'
CASES
  E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp QT_QPA_PLATFORM=xcb

# Prints the id of a visible window named Scribix other than the one given.
find_window() {
  local found
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | grep -vxF -e "${1:-none}" | head -n1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits for the program started as $pid to show its window, saves its text as $1 and
# closes it; the saved file must hold the bytes of $2.
save_and_compare() {
  local win dialog
  win=$(find_window) || fail "no window named Scribix"
  for _ in $(seq 20); do xdotool windowfocus --sync "$win" 2>/dev/null && break; sleep 0.1; done
  xdotool key ctrl+a
  dialog=$(find_window "$win") || fail "Ctrl+A showed no save dialog"
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 12 "$1"
  xdotool key Return
  for _ in $(seq 100); do cmp -s "$1" "$2" && break; sleep 0.1; done
  cmp -s "$1" "$2" || { od -c "$1" || true; fail "$1 differs from $2"; }
  /usr/bin/python3 "$here/close_window.py" "$win"
  wait "$pid" || fail "scribix exited with $?"
  ! grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$tmp/out" || fail "sanitizer report"
}

# Each kind of line break, a byte that is not UTF-8, no final line break.
printf 'first\r\nsecond\nthird\rw\xc3\xb6rld \xff' >"$tmp/notes.txt"
printf 'first\r\nsecond\nthird\rw\xc3\xb6rld \xff\r\n' >"$tmp/expected"
"$binary" "$tmp/notes.txt" >"$tmp/out" 2>&1 &
pid=$!
save_and_compare "$tmp/saved-file.txt" "$tmp/expected"

printf 'a\r\nb\r\n' >"$tmp/expected"
printf 'a\r\nb' | "$binary" - >"$tmp/out" 2>&1 &
pid=$!
save_and_compare "$tmp/saved-input.txt" "$tmp/expected"

printf '\r\n' >"$tmp/expected"
"$binary" "$tmp/missing.txt" >"$tmp/out" 2>&1 &
pid=$!
save_and_compare "$tmp/saved-empty.txt" "$tmp/expected"
grep -qxF "scribix: $tmp/missing.txt: No such file or directory" "$tmp/out" || fail "no reason on standard error"
echo "e2e: options as GNU programs, a file and standard input opened and saved back byte for byte, a missing file told"
