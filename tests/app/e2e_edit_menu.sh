#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real binary on its own X server, types into it with xdotool and works the
# Edit menu from the keyboard (Alt+E and the items' access keys) as a user would. The
# text is read back from outside through the X clipboard: Select All, then Copy.
# usage: e2e_edit_menu.sh BINARY
set -euo pipefail
export LANG=en_US.UTF-8 LC_ALL=
source "$(dirname "$0")/../support/harness.sh"
harness_begin
harness_launch Scribix "$1"
win=$harness_window

# Edit menu item by its access key.
edit() {
  harness_keys alt+e "$1"
}

clipboard() {
  timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}

clipboard_holds() {
  got=$(clipboard)
  [ "$got" = "$1" ]
}

# The whole text, through Select All and Copy.
expect_text() {
  edit a
  edit c
  harness_poll clipboard_holds "$1" || harness_fail "$2: clipboard holds '$got', want '$1'"
}

harness_type "Hello world"
expect_text "Hello world" "typed text, Select All, Copy"

# Paste at the end of the text, after the caret has left the selection.
harness_keys End
edit p
expect_text "Hello worldHello world" "Paste at the caret"

# Delete removes the selection; End then types after whatever is left.
edit a
edit d
harness_keys End
harness_type "x"
expect_text "x" "Delete of the selection"

# Cut takes the text to the clipboard; two Pastes bring it back twice.
edit a
edit u
harness_poll clipboard_holds "x" || harness_fail "Cut: clipboard holds '$got', want 'x'"
edit p
edit p
expect_text "xx" "Cut, then Paste twice"

# The date and time replace the selection, in the en_US form: 10/11/00 7:54:00 PM.
copied_date() {
  edit a
  edit c
  got=$(clipboard)
  [[ "$got" =~ ^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2}( [0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M)?$ ]]
}
edit a
edit i
harness_poll copied_date || harness_fail "Insert Date and Time gave '$got'"

harness_running || harness_fail "scribix died"
harness_close "$win"
harness_wait_exit "its window was closed"
echo "e2e: typed, Select All, Copy, Paste, Delete, Cut and Insert Date and Time through the Edit menu; last text '$got'"
