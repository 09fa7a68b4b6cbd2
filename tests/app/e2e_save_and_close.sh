#!/usr/bin/env bash
# Drives the real binary as a user would. Types text, saves it with Ctrl+A through Qt's
# own file dialog and checks the file's bytes; saves again onto the proposed name and
# answers the dialog's replace question; closes the window and checks the placement in
# ~/.config/Scribix/Scribix.ini. Then starts it again and ends it with SIGTERM, which
# must save the placement too.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${E2E_IN_XVFB:-}" ]; then
  E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

tmp=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
ini=$tmp/config/Scribix/Scribix.ini
saved=$tmp/saved.txt

fail() {
  echo "FAIL: $*"
  cat "$tmp/out" 2>/dev/null || true
  exit 1
}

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

start() {
  "$binary" >"$tmp/out" 2>&1 &
  pid=$!
  win=$(find_window) || fail "no window named Scribix"
  xdotool windowfocus --sync "$win"
}

# Waits for the program to end on its own and checks how it ended.
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "scribix still running: $1"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "scribix exited with $status after $1"
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$tmp/out"; then
    fail "sanitizer report"
  fi
}

# The four placement values: the window's outer rectangle, in twips.
check_placement() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  printf '[Settings]\nMainHeight=%d\nMainLeft=%d\nMainTop=%d\nMainWidth=%d\n' \
    $((HEIGHT * 15)) $((X * 15)) $((Y * 15)) $((WIDTH * 15)) >"$tmp/expected.ini"
}

start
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

check_placement
[ "$WIDTH" -eq 633 ] || fail "window width $WIDTH, want 633"
/usr/bin/python3 "$here/close_window.py" "$win"
wait_for_exit "its window was closed"
cmp -s "$ini" "$tmp/expected.ini" || { cat "$ini" || true; fail "settings file differs from the window's placement"; }

rm -f "$ini"
start
xdotool type --delay 12 "unsaved"
check_placement
kill -TERM "$pid"
wait_for_exit "SIGTERM"
cmp -s "$ini" "$tmp/expected.ini" || { cat "$ini" || true; fail "SIGTERM did not save the placement"; }
echo "e2e: saved and replaced byte-exact, placement written on close and on SIGTERM"
