#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real binary on its own X server and accessibility bus, reads it through
# AT-SPI as a screen reader would, then closes it as a desktop would.
set -euo pipefail

if [ -z "${E2E_IN_XVFB:-}" ]; then
  # The session bus keeps its runtime files in XDG_RUNTIME_DIR, which must exist
  # before the bus starts.
  runtime=$(mktemp -d)
  chmod 700 "$runtime"
  status=0
  XDG_RUNTIME_DIR=$runtime E2E_IN_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- "$(realpath "$0")" "$@" 2> >(grep -v '^dbus-daemon\[' >&2) || status=$?
  rm -rf "$runtime"
  exit "$status"
fi

export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
source "$(dirname "$0")/e2e_common.sh"

# Debian's interpreter: it has the pyatspi bindings.
/usr/bin/python3 "$e2e_here/atspi_main_window.py" || fail "read through AT-SPI"
close_and_check_exit
