# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Prints the number in the calculator's display, read through the accessibility bus
(the display's name says what it is, its description holds the number)."""
import sys

import pyatspi


def find_calculator():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == "Tallymax":
                return window
    return None


window = find_calculator()
if window is None:
    sys.exit("no window named Tallymax on the accessibility bus")
window.clear_cache()
labels = [child for child in window if child is not None and child.getRole() == pyatspi.ROLE_LABEL]
if len(labels) != 1:
    sys.exit("expected one label in Tallymax, found %d" % len(labels))
labels[0].clear_cache()
if labels[0].name != "Display":
    sys.exit("the display is named %r, not 'Display'" % labels[0].name)
print(labels[0].description)
