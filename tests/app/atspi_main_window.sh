#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real binary on its own X server and accessibility bus, reads it through
# AT-SPI as a screen reader would, then closes it as a desktop would.
# usage: atspi_main_window.sh BINARY
set -euo pipefail
source "$(dirname "$0")/../support/harness.sh"
harness_begin
harness_accessibility
harness_launch Scribix "$1"

# Debian's interpreter: it has the pyatspi bindings.
/usr/bin/python3 "$(dirname "$0")/atspi_main_window.py" || harness_fail "read through AT-SPI"
harness_running || harness_fail "scribix died while read through AT-SPI"
harness_close "$harness_window"
harness_wait_exit "its window was closed"
