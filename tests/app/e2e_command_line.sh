#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The real binary's command line. Without a display: --help, --version and an unknown
# option print where GNU programs do and end with their exit status. On its own X
# server: a file named on the command line, text piped into "scribix -" and a missing
# file, each saved back with Save As (Ctrl+A) and compared byte for byte.
# usage: e2e_command_line.sh BINARY
set -euo pipefail
export LANG=C.UTF-8 LC_ALL=C.UTF-8
binary=$1
source "$(dirname "$0")/../support/harness.sh"
harness_begin
tmp=$harness_dir

# arguments | exit status | the stream that has the text | its first line
while IFS='|' read -r args status stream first; do
  rc=0
  # shellcheck disable=SC2086 # the arguments are words
  env -u DISPLAY "$binary" $args >"$tmp/stdout" 2>"$tmp/stderr" || rc=$?
  [ "$rc" -eq "$status" ] || harness_fail "scribix $args exited with $rc, want $status"
  other=$([ "$stream" = stdout ] && echo stderr || echo stdout)
  [ ! -s "$tmp/$other" ] || harness_fail "scribix $args wrote to $other: $(cat "$tmp/$other")"
  head -n1 "$tmp/$stream" | grep -qE "$first" || harness_fail "scribix $args: '$(head -n1 "$tmp/$stream")', want /$first/"
done <<'CASES'
--help|0|stdout|^Usage: scribix \[OPTION\]\.\.\. \[FILE\]$
-h|0|stdout|^Usage: scribix
--version|0|stdout|^scribix [0-9]+\.[0-9]+\.[0-9]+$
--frobnicate|2|stderr|^scribix: .*frobnicate
-x notes.txt|2|stderr|^scribix: .*'x'
CASES

holds() {
  cmp -s "$1" "$2"
}

# Waits for the program just started to show its window, saves its text as $1 and
# closes it; the saved file must hold the bytes of $2.
save_and_compare() {
  local win
  harness_wait_window Scribix
  win=$harness_window
  harness_focus "$win"
  harness_keys ctrl+a
  harness_wait_window Scribix "$win"
  harness_focus "$harness_window"
  harness_type "$1"
  harness_keys Return
  harness_poll holds "$1" "$2" || { od -c "$1" || true; harness_fail "$1 differs from $2"; }
  harness_close "$win"
  harness_wait_exit "its window was closed"
}

# Each kind of line break, a byte that is not UTF-8, no final line break.
printf 'first\r\nsecond\nthird\rw\xc3\xb6rld \xff' >"$tmp/notes.txt"
printf 'first\r\nsecond\nthird\rw\xc3\xb6rld \xff\r\n' >"$tmp/expected"
harness_start "$binary" "$tmp/notes.txt"
save_and_compare "$tmp/saved-file.txt" "$tmp/expected"

printf 'a\r\nb' >"$tmp/input"
printf 'a\r\nb\r\n' >"$tmp/expected"
harness_input=$tmp/input harness_start "$binary" -
save_and_compare "$tmp/saved-input.txt" "$tmp/expected"

printf '\r\n' >"$tmp/expected"
harness_start "$binary" "$tmp/missing.txt"
save_and_compare "$tmp/saved-empty.txt" "$tmp/expected"
grep -qxF "scribix: $tmp/missing.txt: No such file or directory" "$harness_dir/program.err" ||
  harness_fail "no reason on standard error"
echo "e2e: options as GNU programs, a file and standard input opened and saved back byte for byte, a missing file told"
