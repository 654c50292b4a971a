#!/usr/bin/python3
"""Reads the running program the way a screen reader does, over AT-SPI.

Run inside an X server and a D-Bus session (run_atspi.sh provides both):
types a height and a weight with real key events, presses Calculate from the
keyboard, reads the BMI and the status back by their captions (empty before
the first result), and reads a message box. Usage: atspi_e2e.py BMICALC
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

TITLE = "Brenvo Body Mass Index calculator :: "


def fail(message):
    print("FAIL:", message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = probe()
        except Exception:  # the tree changes under us while the window updates
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def find(root, role, name=None):
    # By the role itself: at-spi2-core 2.56 (Debian 13) names some roles
    # otherwise ("button" for a push button).
    return pyatspi.findDescendant(
        root, lambda o: o.getRole() == role and (name is None or o.name == name))


def labelled_by(obj):
    return [r.getTarget(i).name for r in obj.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for i in range(r.getNTargets())]


def session_name_has_owner(name):
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def main():
    program = sys.argv[1]
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stderr=subprocess.DEVNULL)
    # The program and this reader must meet on the same accessibility bus:
    # wait until the launcher owns its name, or a second one would be
    # started on demand.
    wait_for("the accessibility bus", lambda: session_name_has_owner("org.a11y.Bus"))
    desktop = pyatspi.Registry.getDesktop(0)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    app_process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        app = wait_for("the application on the accessibility bus",
                       lambda: next((a for a in desktop if a and a.name == "bmicalc"), None))
        window = wait_for("the main window", lambda: next(
            (w for w in app if w.name.startswith(TITLE)), None))
        if window.getRole() != pyatspi.ROLE_FRAME:
            fail(f"the window is a {window.getRoleName()!r}, not a frame")

        # What a screen reader announces for the controls.
        height = find(window, pyatspi.ROLE_TEXT, "Height:")
        weight = find(window, pyatspi.ROLE_TEXT, "Weight:")
        calculate = find(window, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
        for what, obj in (("Height field", height), ("Weight field", weight),
                          ("Calculate button", calculate)):
            if obj is None:
                fail(f"no accessible {what} with a useful name")
        for name in ("centimeters/kilograms", "inches/pounds", "Male", "Female"):
            if find(window, pyatspi.ROLE_RADIO_BUTTON, name) is None:
                fail(f"no radio button named {name!r}")
        links = pyatspi.findAllDescendants(window, lambda o: o.getRole() == pyatspi.ROLE_LINK)
        if len(links) != 2:
            fail(f"expected two links, found {[l.name for l in links]}")
        for link in links:
            action = link.queryAction()
            if action.nActions < 1 or not action.getKeyBinding(0):
                fail(f"link {link.name!r} has no action with a key binding")

        # Real key presses: Height has the focus at start.
        x_window = xdotool("search", "--sync", "--onlyvisible", "--name", "^" + TITLE).split()[0]
        xdotool("windowfocus", "--sync", x_window)
        xdotool("type", "--delay", "40", "175")
        xdotool("key", "Tab")
        xdotool("type", "--delay", "40", "70")
        wait_for("the typed entries", lambda: height.queryText().getText(0, -1) == "175"
                 and weight.queryText().getText(0, -1) == "70")

        def result(caption):
            # The result label is the one its caption labels, named by its
            # own text: empty until a result shows, never the caption's.
            label = pyatspi.findDescendant(
                window, lambda o: o.getRole() == pyatspi.ROLE_LABEL and caption in labelled_by(o))
            return label.name if label else None

        for caption in ("Your Body Mass Index:", "Weight Status:"):
            if result(caption) != "":
                fail(f"before any result, the value captioned {caption!r} reads "
                     f"{result(caption)!r}, not empty")

        # Tab to the gender choice, Tab to Calculate, Space presses it.
        xdotool("key", "Tab", "Tab", "space")

        bmi = wait_for("the BMI", lambda: result("Your Body Mass Index:"))
        status = wait_for("the status", lambda: result("Weight Status:"))
        if (bmi, status) != ("22.8571428571429", "Normal"):
            fail(f"read back BMI {bmi!r} and status {status!r}")

        # Clear the weight and calculate again: a message box says why.
        xdotool("key", "shift+Tab", "shift+Tab", "ctrl+a")  # back to Weight, all selected
        xdotool("key", "BackSpace")
        wait_for("an empty weight", lambda: weight.queryText().getText(0, -1) == "")
        xdotool("key", "Tab", "Tab", "space")
        box = wait_for("the message box", lambda: next(
            (w for w in app if w and find(w, pyatspi.ROLE_LABEL, "Please, enter weight.")), None))
        if box.name != "bmicalc":
            fail(f"the message box is captioned {box.name!r}")
        xdotool("key", "Return")
        wait_for("the message box to close", lambda: all(
            find(w, pyatspi.ROLE_LABEL, "Please, enter weight.") is None for w in app if w))
        if result("Your Body Mass Index:") != "22.8571428571429":
            fail("the message changed the shown result")
        print("AT-SPI: names, links, typed entries, result and message box as expected")
    finally:
        app_process.terminate()
        app_process.wait(timeout=10)
        bus.terminate()


if __name__ == "__main__":
    main()
