# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# shellcheck shell=bash
# The one harness of the tests that need a real X server: the end-to-end scripts and
# the Qt Tests that run on xcb. Sourcing it defines functions and does nothing else.
#
#   harness_begin             a scratch folder ($harness_dir) with an isolated home, an X
#                             server of its own on a display that the server picks, and a
#                             D-Bus session; harness_end (run on exit) takes them away
#   harness_accessibility     the accessibility bus, and Qt's bridge to it switched on
#   harness_owns PID          harness_end stops PID too
#   harness_start CMD...      starts the program ($harness_pid), its output kept aside
#   harness_launch NAME CMD...  starts it and focuses its window named NAME
#   harness_wait_window NAME  the id of a visible window so named ($harness_window)
#   harness_focus, harness_type, harness_keys, harness_close   as a user and a desktop do
#   harness_wait_exit WHAT    the program ends by itself, cleanly
#   harness_wait_for WHAT CMD..., harness_poll CMD...   CMD until it succeeds
#   harness_fail MESSAGE      says why, shows what the program wrote, and exits 1
#
# Every wait gives up after HARNESS_PATIENCE seconds (30 unless set): one setting for the
# whole run, raised where everything is slower (under Valgrind).

harness_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

harness_begin() {
  harness_dir=$(mktemp -d -t scribix-test.XXXXXX)
  harness_pid=""
  harness_starts=0
  harness_shown=()
  harness_daemons=()
  trap harness_end EXIT
  mkdir -p "$harness_dir/home/.config" "$harness_dir/runtime"
  chmod 700 "$harness_dir/runtime"
  export HOME=$harness_dir/home XDG_CONFIG_HOME=$harness_dir/home/.config
  export XDG_DATA_HOME=$harness_dir/home/.local/share XDG_CACHE_HOME=$harness_dir/home/.cache
  # The session bus keeps its files in XDG_RUNTIME_DIR, which lies outside it.
  export XDG_RUNTIME_DIR=$harness_dir/runtime
  # Nothing of the desktop the tests were started from: its display, its session
  # manager, its buses.
  unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
  export QT_QPA_PLATFORM=xcb

  # The server writes the display it took to the descriptor once it accepts clients.
  # It picks a free one under its own lock, so servers started at once never collide.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$harness_dir/display" >>"$harness_dir/xvfb.log" 2>&1 &
  harness_daemons+=("$!")
  harness_show_on_failure "$harness_dir/xvfb.log" "the X server's log"
  harness_wait_for "the X server" harness_ready "$harness_dir/display" "$!" "the X server"
  DISPLAY=:$(head -n1 "$harness_dir/display")
  export DISPLAY
  # What it said before, about the displays it found taken, is no news.
  : >"$harness_dir/xvfb.log"

  dbus-daemon --session --nofork --nopidfile --print-address=3 \
    3>"$harness_dir/bus" >>"$harness_dir/dbus.log" 2>&1 &
  harness_daemons+=("$!")
  harness_show_on_failure "$harness_dir/dbus.log" "the session bus's log"
  harness_wait_for "the session bus" harness_ready "$harness_dir/bus" "$!" "the session bus"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$harness_dir/bus")
  export DBUS_SESSION_BUS_ADDRESS
  : >"$harness_dir/dbus.log"
}

# FILE PID NAME: true once the daemon PID has written a whole line to FILE; fails if it
# ended first.
harness_ready() {
  [ -s "$1" ] && [ -z "$(tail -c1 "$1")" ] && return 0
  kill -0 "$2" 2>/dev/null || harness_fail "$3 ended at start-up"
  return 1
}

# Starts the accessibility bus before the program, so that the program finds it at
# start-up, and has Qt speak to it.
harness_accessibility() {
  export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>>"$harness_dir/dbus.log" || harness_fail "the accessibility bus did not start"
}

# Has harness_end stop the process PID too (a server that a test starts for itself).
harness_owns() {
  harness_daemons+=("$1")
}

# Adds FILE, under LABEL, to what a failure prints.
harness_show_on_failure() {
  harness_shown+=("$1" "$2")
}

harness_fail() {
  echo "FAIL: $*"
  local i
  for ((i = 0; i < ${#harness_shown[@]}; i += 2)); do
    if [ -s "${harness_shown[i]}" ]; then
      echo "--- ${harness_shown[i + 1]} ---"
      cat "${harness_shown[i]}"
    fi
  done
  exit 1
}

# Starts CMD in the background with the environment set up so far. It reads its
# standard input from the file $harness_input (nothing unless set); its standard output
# and error go to files of their own, which every failure prints, one section per start.
harness_start() {
  harness_starts=$((harness_starts + 1))
  local out=$harness_dir/program.out err=$harness_dir/program.err
  if [ "$harness_starts" -eq 1 ]; then
    harness_show_on_failure "$out" "what the program wrote to its standard output"
    harness_show_on_failure "$err" "what the program wrote to its standard error"
  fi
  echo "[start $harness_starts: ${*##*/}]" >>"$out"
  echo "[start $harness_starts: ${*##*/}]" >>"$err"
  "$@" <"${harness_input:-/dev/null}" >>"$out" 2>>"$err" &
  harness_pid=$!
}

# Starts CMD, waits for its window named NAME ($harness_window) and gives it the focus.
harness_launch() {
  local name=$1
  shift
  harness_start "$@"
  harness_wait_window "$name"
  harness_focus "$harness_window"
}

harness_running() {
  [ -n "$harness_pid" ] && kill -0 "$harness_pid" 2>/dev/null
}

# Runs CMD until it succeeds, for up to HARNESS_PATIENCE seconds; false if it never did.
harness_poll() {
  local deadline=$((${EPOCHREALTIME/./} + ${HARNESS_PATIENCE:-30} * 1000000))
  until "$@"; do
    ((${EPOCHREALTIME/./} < deadline)) || return 1
    sleep 0.1
  done
}

# Like harness_poll, and fails saying what it waited for; it stops waiting early when
# the program it started has ended.
harness_wait_for() {
  harness_poll harness_unless_ended "$@" || harness_fail "gave up after ${HARNESS_PATIENCE:-30} s waiting for $1"
}

# WHAT CMD...: whether CMD succeeds; fails when the program has ended meanwhile.
harness_unless_ended() {
  local what=$1
  shift
  "$@" && return 0
  if [ -n "$harness_pid" ] && ! harness_running; then
    local status=0
    wait "$harness_pid" || status=$?
    harness_pid=""
    harness_fail "the program ended with status $status while waiting for $what"
  fi
  return 1
}

# The ids of the visible windows named exactly NAME, one a line.
harness_windows() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

harness_window_other_than() {
  local name=$1
  shift
  harness_window=$(harness_windows "$name" | grep -vxF "${@/#/-e}" -e none | head -n1 || true)
  [ -n "$harness_window" ]
}

# Waits for a visible window named NAME other than the ids given after it; its id is
# left in $harness_window.
harness_wait_window() {
  harness_wait_for "a window named $1" harness_window_other_than "$@"
}

harness_no_window() {
  [ -z "$(harness_windows "$1")" ]
}

harness_wait_gone() {
  harness_wait_for "the window named $1 to close" harness_no_window "$1"
}

# Gives the window ID the keyboard focus; a window just mapped may not take it yet.
harness_focus() {
  harness_wait_for "window $1 to take the focus" xdotool windowfocus --sync "$1"
}

# Types TEXT into whatever has the focus. Characters beyond ASCII get keys of their own
# first, and the program a moment to read the new keyboard map. A shorter delay loses
# characters.
harness_type() {
  if [[ "$1" == *[^[:ascii:]]* ]]; then
    local mapped
    mapped=$(/usr/bin/python3 "$harness_support/map_keys.py" "$1") || harness_fail "could not map the keys of '$1'"
    [ "$mapped" -eq 0 ] || sleep 0.5
  fi
  xdotool type --delay 12 "$1"
}

# Presses the keys given (xdotool's names: ctrl+a, Return, alt+e), one after another.
harness_keys() {
  xdotool key --delay 50 "$@"
}

# Asks the window ID to close the way a window manager does.
harness_close() {
  /usr/bin/python3 "$harness_support/close_window.py" "$1"
}

harness_ended() {
  ! harness_running
}

# Waits for the program to end by itself after WHAT, and checks that it ended with
# status 0 and without a sanitizer report.
harness_wait_exit() {
  harness_poll harness_ended || harness_fail "the program still runs after $1"
  local status=0
  wait "$harness_pid" || status=$?
  harness_pid=""
  [ "$status" -eq 0 ] || harness_fail "the program exited with status $status after $1"
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$harness_dir/program.err"; then
    harness_fail "sanitizer report after $1"
  fi
}

# Ends what harness_begin and harness_start left running, and removes the scratch folder.
harness_end() {
  local status=$?
  if [ -n "${harness_pid:-}" ]; then
    kill "$harness_pid" 2>/dev/null || true
    harness_poll harness_ended || kill -KILL "$harness_pid" 2>/dev/null || true
    wait "$harness_pid" 2>/dev/null || true
  fi
  local daemon
  # The bus first: the accessibility bus it started goes with it, then the X server.
  for daemon in $(printf '%s\n' "${harness_daemons[@]}" | tac); do
    kill "$daemon" 2>/dev/null || true
    wait "$daemon" 2>/dev/null || true
  done
  rm -rf "$harness_dir"
  return "$status"
}
