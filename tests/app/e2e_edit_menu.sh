#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the real binary under Xvfb, types into it with xdotool and works the Edit
# menu from the keyboard (Alt+E and the items' access keys) as a user would. The text
# is read back from outside through the X clipboard: Select All, then Copy.
set -euo pipefail
export LANG=en_US.UTF-8 LC_ALL=
source "$(dirname "$0")/e2e_common.sh"

# Edit menu item by its access key.
edit() {
  xdotool key --delay 50 alt+e "$1"
}

clipboard() {
  timeout 5 xclip -o -selection clipboard 2>/dev/null || true
}

# Waits until the clipboard holds exactly $1.
expect_clipboard() {
  local got=""
  for _ in $(seq 50); do
    got=$(clipboard)
    [ "$got" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: clipboard holds '$got', want '$1'"
}

# The whole text, through Select All and Copy.
expect_text() {
  edit a
  edit c
  expect_clipboard "$1" "$2"
}

xdotool type --delay 12 "Hello world"
expect_text "Hello world" "typed text, Select All, Copy"

# Paste at the end of the text, after the caret has left the selection.
xdotool key End
edit p
expect_text "Hello worldHello world" "Paste at the caret"

# Delete removes the selection; End then types after whatever is left.
edit a
edit d
xdotool key End
xdotool type --delay 12 "x"
expect_text "x" "Delete of the selection"

# Cut takes the text to the clipboard; two Pastes bring it back twice.
edit a
edit u
expect_clipboard "x" "Cut"
edit p
edit p
expect_text "xx" "Cut, then Paste twice"

# The date and time replace the selection, in the en_US form: 10/11/00 7:54:00 PM.
edit a
edit i
got=""
for _ in $(seq 50); do
  edit a
  edit c
  got=$(clipboard)
  [[ "$got" =~ ^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2}( [0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M)?$ ]] && break
  sleep 0.1
done
[[ "$got" =~ ^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2}( [0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M)?$ ]] ||
  fail "Insert Date and Time gave '$got'"

close_and_check_exit
echo "e2e: typed, Select All, Copy, Paste, Delete, Cut and Insert Date and Time through the Edit menu; last text '$got'"
