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
source "$here/../support/harness.sh"
harness_begin
server=$SCRIBIX_TEST_CUPS_SERVER
unset LPDEST PRINTER

# start LINE...: starts the editor with the environment given before it and types
# each line, pressing Enter between them.
start() {
  harness_launch Scribix "$binary"
  main=$harness_window
  harness_type "$1"
  shift
  local line
  for line in "$@"; do
    harness_keys Return
    harness_type "$line"
  done
}

stop() {
  harness_close "$main"
  harness_wait_exit "its window was closed"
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
harness_wait_window Printing
printing=$harness_window
job=$(newest_job ScribixPDF)
[ -n "$job" ] || harness_fail "no job on the default queue"
pdf=$(pdf_of "$job")
printed() {
  [ -s "$pdf" ] && [ -z "$(lpstat -h "$server" -o ScribixPDF)" ]
}
harness_poll printed || harness_fail "no PDF $pdf for job $job"
text=$(pdftotext -enc UTF-8 "$pdf" -)
rm -f "$pdf"
grep -qx "Printed by $token" <<<"$text" || harness_fail "job $job's PDF reads: $text"
grep -qx "and a second line" <<<"$text" || harness_fail "job $job's PDF lost the second line: $text"
# OK (Command2 at 120,56, 65 x 25) closes the notice.
xdotool mousemove --window "$printing" 152 68 click 1
harness_wait_gone Printing
stop

# 2. Cancel a job that the queue still holds.
LPDEST=$SCRIBIX_TEST_CUPS_HELD_QUEUE CUPS_SERVER=$server start "Never printed"
xdotool key ctrl+p
harness_wait_window Printing
printing=$harness_window
job=$(newest_job "$SCRIBIX_TEST_CUPS_HELD_QUEUE")
[ -n "$job" ] || harness_fail "no job on the held queue"
lpstat -h "$server" -o "$SCRIBIX_TEST_CUPS_HELD_QUEUE" | grep -q "^$SCRIBIX_TEST_CUPS_HELD_QUEUE-$job " \
  || harness_fail "job $job is not waiting in the queue"
# Cancel (Command1 at 16,56, 65 x 25).
xdotool mousemove --window "$printing" 48 68 click 1
harness_wait_gone Printing
lpstat -h "$server" -o "$SCRIBIX_TEST_CUPS_HELD_QUEUE" | grep -q "^$SCRIBIX_TEST_CUPS_HELD_QUEUE-$job " \
  && harness_fail "job $job is still queued after Cancel"
lp -h "$server" -i "$job" -H resume >/dev/null 2>&1 && harness_fail "cancelled job $job could be released"
sleep 2
[ -e "$(pdf_of "$job")" ] && harness_fail "cancelled job $job left $(pdf_of "$job")"
stop

# 3. No printer at all: one message, no notice.
CUPS_SERVER=$SCRIBIX_TEST_CUPS_EMPTY_SERVER start "Nowhere to go"
xdotool key ctrl+p
harness_wait_window Scribix "$main"
box=$harness_window
[ -z "$(harness_windows Printing)" ] || harness_fail "a Printing window showed without a printer"
harness_running || harness_fail "scribix died without a printer"
harness_focus "$box"
harness_keys Return
one_window() {
  [ "$(harness_windows Scribix)" = "$main" ]
}
harness_wait_for "the message box to close" one_window
stop

# 4. A server that takes the connection and never answers.
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
time.sleep(60)' "$harness_dir/stuck.sock" &
harness_owns "$!"
harness_wait_for "the stuck print server's socket" test -S "$harness_dir/stuck.sock"
CUPS_SERVER=$harness_dir/stuck.sock start "Waiting for a stuck server"
harness_keys ctrl+p
# The window that only a turning event loop can map: the progress box.
harness_wait_window Scribix "$main"
box=$harness_window
# Narrower than the message that comes once the request has given up.
width=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "$width" -lt 300 ] || harness_fail "no progress box while the print server did not answer (a $width px wide window)"
kill -TERM "$harness_pid"
sleep 1
harness_running || harness_fail "scribix ended on SIGTERM before the print request had ended"
harness_wait_window Scribix "$main" "$box"
harness_focus "$harness_window"
harness_keys Return
harness_wait_exit "the message that followed SIGTERM"

echo "e2e print: job printed and read back, held job cancelled, no-printer message shown, stuck server waited for"

