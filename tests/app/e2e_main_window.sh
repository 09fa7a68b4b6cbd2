#!/usr/bin/env bash
# Starts the real binary under Xvfb, finds its window, types into it, checks its size
# and closes it through the window manager protocol, as a desktop would.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${E2E_IN_XVFB:-}" ]; then
  E2E_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

tmp=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp QT_QPA_PLATFORM=xcb
"$binary" >"$tmp/out" 2>&1 &
pid=$!

win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window named Scribix"; cat "$tmp/out"; exit 1; }

# A window just mapped may not take the focus yet.
for _ in $(seq 20); do
  xdotool windowfocus --sync "$win" 2>/dev/null && break
  sleep 0.1
done
xdotool type --delay 12 "Hello from the keyboard"
kill -0 "$pid" || { echo "FAIL: scribix died while typing"; cat "$tmp/out"; exit 1; }

geometry=$(xdotool getwindowgeometry --shell "$win")
eval "$geometry"
# Client area 633 x 560 plus the menu bar.
[ "$WIDTH" -eq 633 ] || { echo "FAIL: width $WIDTH, want 633"; exit 1; }
if [ "$HEIGHT" -le 560 ] || [ "$HEIGHT" -ge 620 ]; then
  echo "FAIL: height $HEIGHT, want 560 plus a menu bar"; exit 1
fi

/usr/bin/python3 "$here/close_window.py" "$win"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: scribix still running after its window was closed"; exit 1
fi
wait "$pid" || { echo "FAIL: scribix exited with $?"; cat "$tmp/out"; exit 1; }
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$tmp/out"; then
  echo "FAIL: sanitizer report"; cat "$tmp/out"; exit 1
fi
echo "e2e: window ${WIDTH}x${HEIGHT}, typed, closed cleanly"
