#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs CMD (a Qt Test on the xcb platform) on an X server and a session bus of its own,
# in an isolated home, and exits with its status.
# usage: on_x_server.sh CMD...
set -euo pipefail
source "$(dirname "$0")/harness.sh"
harness_begin
status=0
"$@" || status=$?
exit "$status"
