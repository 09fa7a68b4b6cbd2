# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Gives every character of the text given that the keyboard map lacks a key of its own,
on a keycode that nothing uses. xdotool otherwise maps such a character for the one key
press and takes the mapping back at once, and a program that has not yet read the new
map by the time the key arrives loses the character. Prints how many it mapped."""
import os
import sys

from Xlib import display

d = display.Display()
first = d.display.info.min_keycode
count = d.display.info.max_keycode - first + 1
keymap = d.get_keyboard_mapping(first, count)
present = {keysym for row in keymap for keysym in row if keysym}
free = [first + i for i, row in enumerate(keymap) if not any(row)]

mapped = 0
for character in dict.fromkeys(os.fsencode(sys.argv[1]).decode("utf-8", "replace")):
    code = ord(character)
    if code < 0x80:
        continue
    keysym = code if code < 0x100 else 0x1000000 | code
    if keysym in present:
        continue
    if not free:
        sys.exit("no free keycode left for " + repr(character))
    d.change_keyboard_mapping(free.pop(0), [(keysym, keysym)])
    present.add(keysym)
    mapped += 1
d.sync()
print(mapped)
