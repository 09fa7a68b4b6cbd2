# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the end-to-end scripts: sourced with the path of the binary as $1. Runs the
# script again under its own Xvfb, starts the binary there with its settings in a
# temporary home, finds its window and gives it the focus ($win, process $pid, output
# $tmp/out). start_scribix starts it again the same way once it has ended.
if [ -z "${E2E_IN_XVFB:-}" ]; then
  E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

e2e_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tmp=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp QT_QPA_PLATFORM=xcb
e2e_binary=$1

fail() {
  echo "FAIL: $*"
  cat "$tmp/out"
  exit 1
}

start_scribix() {
  "$e2e_binary" >"$tmp/out" 2>&1 &
  pid=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "no window named Scribix"

  # A window just mapped may not take the focus yet.
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$win" 2>/dev/null && break
    sleep 0.1
  done
}
start_scribix

# Closes the window through the window manager protocol, as a desktop would, and
# checks that the program ends cleanly.
close_and_check_exit() {
  kill -0 "$pid" || fail "scribix died"
  /usr/bin/python3 "$e2e_here/close_window.py" "$win"
  check_exit "its window was closed"
}

# Waits for the program to end by itself after what $1 says, and checks that it ended
# cleanly.
check_exit() {
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    fail "scribix still running after $1"
  fi
  wait "$pid" || fail "scribix exited with $? after $1"
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$tmp/out"; then
    fail "sanitizer report"
  fi
}
