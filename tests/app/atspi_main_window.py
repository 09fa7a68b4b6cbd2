# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the running main window from outside through AT-SPI, as a screen reader does,
and works it from the keyboard alone. Exits non-zero with every fault it found."""
import os
import subprocess
import sys
import time

import pyatspi

# Roles a screen reader speaks by name: each of them must carry one. Containers that
# are announced by their role alone (the menu bar, fillers, separators, scroll bars)
# may go without.
NAMED_ROLES = {
    pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_LABEL,
    pyatspi.ROLE_TOOL_BAR, pyatspi.ROLE_STATUS_BAR, pyatspi.ROLE_IMAGE,
}

faults = []


def check(condition, message):
    if not condition:
        faults.append(message)
    return condition


# The shell harness's one patience for every wait.
PATIENCE = float(os.environ.get("HARNESS_PATIENCE", "30"))


def wait_for(what, probe):
    deadline = time.monotonic() + PATIENCE
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            print(f"FAIL: timed out waiting for {what}")
            sys.exit(1)
        time.sleep(0.1)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role, name=None):
    for child in descendants(node):
        if child.getRole() == role and (name is None or child.name == name):
            return child
    return None


def has(node, state):
    node.clear_cache()
    return node.getState().contains(state)


def text_of(node):
    node.clear_cache()
    text = node.queryText()
    return text.getText(0, text.characterCount)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def scribix_app():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == "Scribix"), None)


app = wait_for("the application on the accessibility bus", scribix_app)
frame = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Scribix"))

def check_names(window):
    """Every control of window has a name or text to speak."""
    for node in descendants(window):
        if node.getRole() in NAMED_ROLES and not node.name.strip():
            path, up = [], node
            while up is not None and up != window:
                path.append(f"{up.getRoleName()} {up.name!r}")
                up = up.parent
            faults.append(f"no accessible name in {window.name}: " + " < ".join(path))


check_names(frame)

# The menus, their shortcuts and their check marks as a screen reader hears them.
menubar = find(frame, pyatspi.ROLE_MENU_BAR)
if check(menubar is not None, "no menu bar"):
    top = [item.name for item in menubar]
    check(top == ["File", "Edit", "View", "Format", "Help"], f"menu bar reads {top}")
    file_menu = find(menubar, pyatspi.ROLE_POPUP_MENU, "File")
    if check(file_menu is not None, "no File menu"):
        items = [(item.name, item.queryAction().getKeyBinding(0))
                 for item in file_menu if item.getRole() != pyatspi.ROLE_SEPARATOR]
        want = [("New", "Ctrl+N"), ("Open...", "Ctrl+O"), ("Save as...", "Ctrl+A"),
                ("Print", "Ctrl+P"), ("Exit", "Alt+x")]
        check(items == want, f"File menu reads {items}")
    checked = sorted(item.name for item in descendants(menubar)
                     if item.getRole() == pyatspi.ROLE_MENU_ITEM and has(item, pyatspi.STATE_CHECKED))
    want = sorted(["Status Bar", "Toolbar", "Left Justified text", "Use White and Black"])
    check(checked == want, f"checked items read {checked}")

toolbar = find(frame, pyatspi.ROLE_TOOL_BAR, "Toolbar")
if check(toolbar is not None, "no tool bar named Toolbar"):
    buttons = [b.name for b in toolbar if b.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check(buttons == ["New File", "Open File", "Save File", "Print File", "Copy", "Paste"],
          f"toolbar buttons read {buttons}")
statusbar = find(frame, pyatspi.ROLE_STATUS_BAR)
if check(statusbar is not None, "no status bar"):
    panels = [p.name for p in statusbar if p.getRole() == pyatspi.ROLE_LABEL]
    check(len(panels) == 3 and panels[0] == "Status" and all(panels), f"status bar reads {panels}")

# The text area: focused at start, and what is typed is what a screen reader reads.
document = find(frame, pyatspi.ROLE_TEXT, "Document")
if not check(document is not None, "no text area named Document"):
    print("\n".join("FAIL: " + f for f in faults))
    sys.exit(1)
wait_for("the text area to have the focus", lambda: has(document, pyatspi.STATE_FOCUSED))
typed = "Read this aloud, please"
xdotool("type", "--delay", "12", typed)
wait_for("the typed text", lambda: text_of(document) == typed)
check(document.queryText().caretOffset == len(typed), "caret is not after the typed text")

# From the keyboard alone: Alt+F opens the File menu, Escape closes it and gives the
# keys back to the text area.
file_menu = find(frame, pyatspi.ROLE_POPUP_MENU, "File")
xdotool("key", "alt+f")
wait_for("Alt+F to open the File menu", lambda: has(file_menu, pyatspi.STATE_SHOWING))
xdotool("key", "Escape")
wait_for("Escape to close the File menu", lambda: not has(file_menu, pyatspi.STATE_SHOWING))
xdotool("key", "Escape")
xdotool("type", "--delay", "12", "!")
wait_for("typing to reach the text area again", lambda: text_of(document) == typed + "!")

# The About box from the keyboard: Alt+H, A opens it, its controls are named, Escape
# closes it.
xdotool("key", "--delay", "50", "alt+h", "a")
about = wait_for("Alt+H, A to open the About box",
                 lambda: find(app, pyatspi.ROLE_DIALOG, "About Scribix"))
check_names(about)
address = find(about, pyatspi.ROLE_TEXT, "Contact address")
if check(address is not None, "no text field named Contact address in the About box"):
    check("@" in text_of(address), f"the contact address reads {text_of(address)!r}")
    check(has(address, pyatspi.STATE_READ_ONLY) and not has(address, pyatspi.STATE_EDITABLE),
          "the contact address is not read-only text alone")
xdotool("key", "Escape")
wait_for("Escape to close the About box", lambda: not has(about, pyatspi.STATE_SHOWING))


def press(node):
    """Presses through the bus and returns the seconds the call took to answer."""
    action = node.queryAction()
    started = time.monotonic()
    action.doAction(next(i for i in range(action.nActions) if action.getName(i).lower() == "press"))
    return time.monotonic() - started


# A screen reader's press is not blocked by a modal box. This test's registry has no
# System Info tool, so the About box's button shows a message box; OK pressed in the
# About box meanwhile leaves it until the message has been answered, then it closes.
xdotool("key", "--delay", "50", "alt+h", "a")
about = wait_for("Alt+H, A to open the About box again",
                 lambda: find(app, pyatspi.ROLE_DIALOG, "About Scribix"))
press(find(about, pyatspi.ROLE_PUSH_BUTTON, "System Info..."))
unavailable = wait_for("the System Info message", lambda: next(
    (w for w in app if w is not None and find(w, pyatspi.ROLE_LABEL,
                                              "System Information Is Unavailable At This Time")), None))
press(find(about, pyatspi.ROLE_PUSH_BUTTON, "OK"))
time.sleep(0.5)
check(has(about, pyatspi.STATE_SHOWING), "the About box went while its message box was up")
press(find(unavailable, pyatspi.ROLE_PUSH_BUTTON, "OK"))
wait_for("the About box to close once its message is answered",
         lambda: not has(about, pyatspi.STATE_SHOWING))

# The toolbar's Open answers the press before its dialog's loop starts.
seconds = press(find(toolbar, pyatspi.ROLE_PUSH_BUTTON, "Open File"))
check(seconds < 2, f"the Open button answered its press after {seconds:.1f} s")
wait_for("the Open dialog", lambda: len([w for w in app if w is not None and w.name == "Scribix"]) == 2)
xdotool("key", "Escape")
wait_for("Escape to cancel the Open dialog",
         lambda: len([w for w in app if w is not None and has(w, pyatspi.STATE_SHOWING)]) == 1)
wait_for("the text area to have the focus back", lambda: has(document, pyatspi.STATE_FOCUSED))

# The calculator: F11 opens it, every key is named, Tab reaches each key and Space
# presses it (it takes no other keys), and its display reads the result.
def top_window(name):
    app.clear_cache()
    return next((w for w in app if w is not None and w.name == name), None)


# The display is named for what it is; the number is its description.
def readout_text(readout):
    readout.clear_cache()
    return readout.description


def focused_key(calculator):
    return next((b for b in descendants(calculator)
                 if b.getRole() == pyatspi.ROLE_PUSH_BUTTON and has(b, pyatspi.STATE_FOCUSED)), None)


def press_from_keyboard(calculator, spoken):
    for _ in range(25):
        key = wait_for("a focused calculator key", lambda: focused_key(calculator))
        if key.name == spoken:
            xdotool("key", "space")
            return
        xdotool("key", "Tab")
        wait_for("Tab to move the focus", lambda: focused_key(calculator) not in (None, key))
    faults.append(f"Tab never reached the calculator key {spoken!r}")


xdotool("key", "F11")
calculator = wait_for("F11 to open the calculator", lambda: top_window("Tallymax"))
check(calculator.getRole() == pyatspi.ROLE_FRAME, f"the calculator is a {calculator.getRoleName()}, not a window")
check_names(calculator)
keys = sorted(b.name for b in descendants(calculator) if b.getRole() == pyatspi.ROLE_PUSH_BUTTON)
# The signs are read as words a listener understands.
check(keys == sorted(["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "decimal point", "plus", "minus",
                      "multiply", "divide", "equals", "percent", "clear", "clear entry"]),
      f"calculator keys read {keys}")
labels = [node for node in descendants(calculator) if node.getRole() == pyatspi.ROLE_LABEL]
if check(len(labels) == 1, f"the calculator shows {len(labels)} labels, want its display alone"):
    readout = labels[0]
    check(readout.name == "Display", f"the display is named {readout.name!r}")
    opening = readout_text(readout)
    check(opening[:1] == "0" and len(opening) == 2, f"the display opens with {opening!r}")
    calc_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tallymax$"], check=True,
                                 capture_output=True, text=True).stdout.split()[0]
    wait_for("the calculator to take the focus",
             lambda: subprocess.run(["xdotool", "windowfocus", "--sync", calc_window],
                                    stderr=subprocess.DEVNULL).returncode == 0)
    press_from_keyboard(calculator, "7")
    # An entry shows the locale's decimal separator after its digits, as the display
    # opened; a result shows none.
    wait_for("the display to read the entry", lambda: readout_text(readout) == "7" + opening[1:])
    for spoken in ["plus", "2", "equals"]:
        press_from_keyboard(calculator, spoken)
    wait_for("the display to read the result 9", lambda: readout_text(readout) == "9")

if faults:
    print("\n".join("FAIL: " + f for f in faults))
    sys.exit(1)
print(f"atspi: names on every control, menus and marks read, typed text read back: {typed!r}, "
      "About box opened and closed from the keyboard, 7 + 2 = 9 on the calculator by Tab and Space")
