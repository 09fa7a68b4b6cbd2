#!/usr/bin/env bash
# Starts the real binary on its own X server and accessibility bus, reads it through
# AT-SPI as a screen reader would, then closes it as a desktop would.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/real_window.sh"

if [ -z "${ATSPI_IN_SESSION:-}" ]; then
  # The session bus keeps its runtime files in XDG_RUNTIME_DIR, which must exist
  # before the bus starts.
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  chmod 700 "$runtime"
  export XDG_RUNTIME_DIR=$runtime ATSPI_IN_SESSION=1
  xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$(realpath "$0")" "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
  exit
fi

tmp=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp QT_QPA_PLATFORM=xcb
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$binary" >"$tmp/out" 2>&1 &
pid=$!

# Debian's interpreter: it has the pyatspi bindings.
if ! /usr/bin/python3 "$here/atspi_main_window.py"; then
  cat "$tmp/out"; exit 1
fi

win=$(wait_for_window)
close_and_wait "$win" "$pid" || { cat "$tmp/out"; exit 1; }
no_sanitizer_report "$tmp/out" || { cat "$tmp/out"; exit 1; }
