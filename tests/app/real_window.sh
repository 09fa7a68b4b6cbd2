# Shell functions for tests that drive the real binary on an X server; source it.
real_window_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Prints the id of the window named Scribix once it exists (up to 10 s).
wait_for_window() {
  local win
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name '^Scribix$' 2>/dev/null | head -n1 || true)
    if [ -n "$win" ]; then
      echo "$win"
      return 0
    fi
    sleep 0.1
  done
  echo "FAIL: no window named Scribix" >&2
  return 1
}

# Closes window WIN the way a window manager does and waits (up to 5 s) for process
# PID, a child of this shell, to end with success.
close_and_wait() {
  local win=$1 pid=$2 status=0
  /usr/bin/python3 "$real_window_dir/close_window.py" "$win"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: scribix still running after its window was closed"
    return 1
  fi
  wait "$pid" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: scribix exited with $status"
    return 1
  fi
}

# Fails when the program's output FILE holds a sanitizer report.
no_sanitizer_report() {
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$1"; then
    echo "FAIL: sanitizer report"
    return 1
  fi
}
