#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# File, Print in the real binary under Xvfb, against the test print servers that
# scripts/test.sh starts (scripts/cups-test-env.sh), driven from outside as a user would:
#   1. Ctrl+P on the default queue: the "Printing" window shows and the queue's PDF
#      holds the typed text; OK closes the window.
#   2. Ctrl+P on a queue that holds its jobs, then Cancel: the job is cancelled and
#      no PDF ever appears.
#   3. Ctrl+P with no printer at all: one message box, no "Printing" window, no crash.
#   4. Ctrl+P on a print server that never answers, then SIGTERM: the progress box shows
#      while the request waits, the program stays until the request has given up, says
#      so in one message, and ends by itself once that is answered.
# Exits 77 (skipped) with the reason when the print servers are not there.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)

if [ -n "${SCRIBIX_TEST_CUPS_SKIP:-}" ]; then
  echo "SKIP: $SCRIBIX_TEST_CUPS_SKIP"; exit 77
fi
if [ -z "${SCRIBIX_TEST_CUPS_SERVER:-}" ]; then
  echo "SKIP: no test print server: run scripts/test.sh, which starts one"; exit 77
fi
if [ -z "${E2E_IN_XVFB:-}" ]; then
  E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

server=$SCRIBIX_TEST_CUPS_SERVER
tmp=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp QT_QPA_PLATFORM=xcb
unset LPDEST PRINTER

fail() {
  echo "FAIL: $*"
  [ ! -f "$tmp/out" ] || cat "$tmp/out"
  exit 1
}

# wait_for_window NAME [COUNT]: prints the newest of at least COUNT windows so named.
wait_for_window() {
  local ids
  for _ in $(seq 100); do
    ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)
    if [ "$(printf '%s' "$ids" | grep -c .)" -ge "${2:-1}" ]; then
      printf '%s\n' "$ids" | tail -n1
      return 0
    fi
    sleep 0.1
  done
  return 1
}

window_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# start LINE...: starts the editor with the environment given before it and types
# each line, pressing Enter between them.
start() {
  "$binary" >"$tmp/out" 2>&1 &
  pid=$!
  main=$(wait_for_window Scribix) || fail "no window named Scribix"
  xdotool windowfocus --sync "$main"
  xdotool type --delay 12 "$1"
  shift
  local line
  for line in "$@"; do
    xdotool key Return
    xdotool type --delay 12 "$line"
  done
}

# ended AFTER: scribix ends by itself within five seconds of AFTER, cleanly.
ended() {
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "scribix still running after $1"
  wait "$pid" || fail "scribix exited with $? after $1"
  pid=""
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$tmp/out"; then
    fail "sanitizer report"
  fi
}

stop() {
  /usr/bin/python3 "$here/close_window.py" "$main"
  ended "its window was closed"
}

newest_job() {
  # Lines read "QUEUE-ID user size date".
  lpstat -h "$server" -W all -o "$1" | sed -n "s/^$1-\([0-9]\+\) .*/\1/p" | sort -n | tail -n1
}

pdf_of() {
  echo "$SCRIBIX_TEST_CUPS_PDF_DIR/Scribix-job_$1.pdf"
}

# 1. Print on the default queue.
token="e2e-$RANDOM$RANDOM"
# ASCII only: xdotool drops non-ASCII keys under load (tst_cups_printer prints UTF-8).
CUPS_SERVER=$server start "Printed by $token" "and a second line"
xdotool key ctrl+p
printing=$(wait_for_window Printing) || fail "no Printing window after Ctrl+P"
job=$(newest_job ScribixPDF)
[ -n "$job" ] || fail "no job on the default queue"
pdf=$(pdf_of "$job")
for _ in $(seq 300); do
  [ -s "$pdf" ] && [ -z "$(lpstat -h "$server" -o ScribixPDF)" ] && break
  sleep 0.1
done
[ -s "$pdf" ] || fail "no PDF $pdf for job $job"
text=$(pdftotext -enc UTF-8 "$pdf" -)
rm -f "$pdf"
grep -qx "Printed by $token" <<<"$text" || fail "job $job's PDF reads: $text"
grep -qx "and a second line" <<<"$text" || fail "job $job's PDF lost the second line: $text"
# OK (Command2 at 120,56, 65 x 25) closes the notice.
xdotool mousemove --window "$printing" 152 68 click 1
window_gone Printing || fail "the Printing window stayed after OK"
stop

# 2. Cancel a job that the queue still holds.
LPDEST=$SCRIBIX_TEST_CUPS_HELD_QUEUE CUPS_SERVER=$server start "Never printed"
xdotool key ctrl+p
printing=$(wait_for_window Printing) || fail "no Printing window for the held job"
job=$(newest_job "$SCRIBIX_TEST_CUPS_HELD_QUEUE")
[ -n "$job" ] || fail "no job on the held queue"
lpstat -h "$server" -o "$SCRIBIX_TEST_CUPS_HELD_QUEUE" | grep -q "^$SCRIBIX_TEST_CUPS_HELD_QUEUE-$job " \
  || fail "job $job is not waiting in the queue"
# Cancel (Command1 at 16,56, 65 x 25).
xdotool mousemove --window "$printing" 48 68 click 1
window_gone Printing || fail "the Printing window stayed after Cancel"
lpstat -h "$server" -o "$SCRIBIX_TEST_CUPS_HELD_QUEUE" | grep -q "^$SCRIBIX_TEST_CUPS_HELD_QUEUE-$job " \
  && fail "job $job is still queued after Cancel"
lp -h "$server" -i "$job" -H resume >/dev/null 2>&1 && fail "cancelled job $job could be released"
sleep 2
[ -e "$(pdf_of "$job")" ] && fail "cancelled job $job left $(pdf_of "$job")"
stop

# 3. No printer at all: one message, no notice.
CUPS_SERVER=$SCRIBIX_TEST_CUPS_EMPTY_SERVER start "Nowhere to go"
xdotool key ctrl+p
box=$(wait_for_window Scribix 2) || fail "no message box when there is no printer"
xdotool search --onlyvisible --name '^Printing$' >/dev/null 2>&1 && fail "a Printing window showed without a printer"
kill -0 "$pid" || fail "scribix died without a printer"
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | grep -c .)" -eq 1 ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | grep -c .)" -eq 1 ] || fail "the message box stayed"
stop

# 4. A server that takes the connection and never answers.
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
time.sleep(60)' "$tmp/stuck.sock" &
stuck=$!
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; kill "$stuck" 2>/dev/null || true; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -S "$tmp/stuck.sock" ] && break; sleep 0.1; done
CUPS_SERVER=$tmp/stuck.sock start "Waiting for a stuck server"
xdotool key ctrl+p
# The window that only a turning event loop can map: the progress box.
box=$(wait_for_window Scribix 2) || fail "no progress box while the print server did not answer"
# Narrower than the message that comes once the request has given up.
width=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "$width" -lt 300 ] || fail "no progress box while the print server did not answer (a $width px wide window)"
kill -TERM "$pid"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "scribix ended on SIGTERM before the print request had ended"
message=""
for _ in $(seq 150); do
  for w in $(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null); do
    [ "$w" = "$main" ] || [ "$w" = "$box" ] || message=$w
  done
  [ -n "$message" ] && break
  sleep 0.1
done
[ -n "$message" ] || fail "no message once the stuck print server was given up"
xdotool windowfocus --sync "$message"
xdotool key Return
ended "the message that followed SIGTERM"

echo "e2e print: job printed and read back, held job cancelled, no-printer message shown, stuck server waited for"

