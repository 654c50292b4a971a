#!/usr/bin/python3
"""Reads the running program the way a screen reader does, over AT-SPI.

Run in a desktop session with an accessibility bus: types a height and a weight with real key
events, opens each entry's context menu in each way there is and moves in
it, presses Calculate from the keyboard, reads the BMI and the status back
by their captions (empty before the first result) and what a screen reader
is handed to say of them, checks which way each caption's relations go,
calculates twice more with other results, and reads a message box.
On X11, or on Wayland under the compositor COMPOSITOR the session runs
(weston, kwin_wayland, mutter), with the program on Qt's Wayland platform.
Usage: atspi_e2e.py BMICALC [COMPOSITOR]
"""
import sys

import pyatspi

from atspi_support import (AccessibleProgram, Events, Handed, fail, find, relations_to, result,
                           screen_of_session, wait_for)


def check_handed(program, handed, bmi, status, before=None):
    """What a screen reader is handed for the result `bmi` and `status`:
    the result with its captions, as a notification before Qt 6.8 and as
    Qt's announcement from it; a notification is another object than the
    notification `before`, which is gone from the status bar and the bus.
    Returns what was handed."""
    expected = f"Your Body Mass Index: {bmi}. Weight Status: {status}."
    text, notification = handed.wait(f"the result {bmi} handed to a screen reader")
    if text != expected:
        fail(f"a screen reader was handed {text!r} for the result shown, not {expected!r}")
    if program.results_in_status_area != (notification is not None):
        fail(f"the result was handed as {'a notification' if notification else 'an announcement'}"
             f" on Qt {program.app.toolkitVersion}")
    if notification is not None:
        if before is not None and notification.path == before[1].path:
            fail(f"the notification of {expected!r} has the path of the one before, "
                 f"{before[0]!r}: {notification.path}")
        if before is not None and not before[1].getState().contains(pyatspi.STATE_DEFUNCT):
            fail(f"the notification before, {before[0]!r}, is still there "
                 f"({before[1].path}) beside the one of {expected!r}")
        area = notification.parent
        held = [(n.path, n.name) for n in area] if area is not None else None
        if held != [(notification.path, text)]:
            fail(f"the status bar holds {held}, not the new notification alone "
                 f"({notification.path})")
    return text, notification


def main():
    # Before the program starts: a Wayland output is looked at empty.
    screen = screen_of_session(*sys.argv[2:3])
    keys = screen.keys
    try:
        program = AccessibleProgram(sys.argv[1])
    except SystemExit:
        screen.close()
        raise
    try:
        window = program.window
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

        # Key presses as a keyboard sends them: Height has the focus at start.
        screen.show(program)
        keys.type("175", delay=0.04)
        keys.press("Tab")
        keys.type("70", delay=0.04)
        wait_for("the typed entries", lambda: height.queryText().getText(0, -1) == "175"
                 and weight.queryText().getText(0, -1) == "70")

        # Each entry's context menu, by the mouse, the Menu key and
        # Shift+F10: a popup menu as Qt presents any program's, whose items
        # take the focus and are named; Escape gives the entry the focus back.
        heard = Events("object:state-changed:focused", "object:state-changed:showing")
        qt_items = ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"]
        for field in (height, weight):
            for way in ("right click", "Menu", "shift+F10"):
                what = f"the {field.name} context menu opened by {way}"
                screen.click(field, 1)
                wait_for(f"{field.name} focused",
                         lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
                caret = field.queryText().caretOffset
                heard.clear()

                def opened():
                    return heard.wait(what, lambda o: o.getRole() == pyatspi.ROLE_POPUP_MENU)
                if way == "right click":
                    screen.click(field, 3)
                    menu = opened()
                else:
                    # Held until the menu shows, as a finger holds a key
                    # (x_input.Input.holding); its release must leave the
                    # menu open, as on X11, for Down to move in it.
                    with keys.holding(way):
                        menu = opened()
                # Qt names an item by its text and its shortcut after a tab.
                items = [item.name.split("\t")[0] for item in menu
                         if item.getRole() == pyatspi.ROLE_MENU_ITEM]
                if items != qt_items:
                    fail(f"{what} has the items {items}, not {qt_items}")
                heard.clear()
                keys.press("Down")
                item = heard.wait(f"an item of {what} focused",
                                  lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM)
                if item.name.split("\t")[0] not in qt_items:
                    fail(f"Down in {what} focused {item.getRoleName()} {item.name!r}")
                keys.press("Escape")
                heard.wait(f"{field.name} focused again after {what}",
                           lambda o: o.getRole() == pyatspi.ROLE_TEXT and o.name == field.name)
                if field.queryText().caretOffset != caret:
                    fail(f"after {what} and Escape the caret is at "
                         f"{field.queryText().caretOffset} in {field.name}, not {caret}")
        if (height.queryText().getText(0, -1), weight.queryText().getText(0, -1)) != ("175", "70"):
            fail("opening and closing the context menus changed the entries")

        for caption in ("Your Body Mass Index:", "Weight Status:"):
            if result(window, caption) != "":
                fail(f"before any result, the value captioned {caption!r} reads "
                     f"{result(window, caption)!r}, not empty")

        # From Weight, Tab to the gender choice, Tab to Calculate, Space
        # presses it.
        handed = Handed()
        handed.clear()
        keys.press("Tab", "Tab", "space")

        bmi = wait_for("the BMI", lambda: result(window, "Your Body Mass Index:"))
        status = wait_for("the status", lambda: result(window, "Weight Status:"))
        if (bmi, status) != ("22.8571428571429", "Normal"):
            fail(f"read back BMI {bmi!r} and status {status!r}")
        said = check_handed(program, handed, bmi, status)

        # Each caption is the label for its field or value, and that is
        # labelled by it, in this direction alone: the other way round a
        # screen reader would read the field as the caption's label.
        for caption, target in (("Height:", height), ("Weight:", weight),
                                ("Your Body Mass Index:", find(window, pyatspi.ROLE_LABEL, bmi)),
                                ("Weight Status:", find(window, pyatspi.ROLE_LABEL, status))):
            label = find(window, pyatspi.ROLE_LABEL, caption)
            for source, other, expected in ((label, target, ["label-for"]),
                                            (target, label, ["labelled-by"])):
                found = relations_to(source, other)
                if found != expected:
                    fail(f"the {source.getRoleName()} {source.name!r} names the "
                         f"{other.getRoleName()} {other.name!r} in the relations {found}, "
                         f"not {expected} (caption {caption!r})")

        # A new result, then the first again, each straight after the one
        # before: a screen reader is handed each with its own text, and
        # before Qt 6.8 as a new notification, the one before gone. One
        # that took over the path of the one before could be read with the
        # text a screen reader keeps for that path.
        for new_weight, expected in (("85", ("27.7551020408163", "Overweight")),
                                     ("70", ("22.8571428571429", "Normal"))):
            handed.clear()
            keys.press("shift+Tab", "shift+Tab")  # back to Weight, all selected
            keys.type(new_weight, delay=0.04)
            wait_for(f"the weight {new_weight}",
                     lambda: weight.queryText().getText(0, -1) == new_weight)
            keys.press("Tab", "Tab", "space")
            wait_for(f"the BMI for {new_weight} kg",
                     lambda: result(window, "Your Body Mass Index:") == expected[0])
            shown = (expected[0], result(window, "Weight Status:"))
            if shown != expected:
                fail(f"for {new_weight} kg read back BMI and status {shown}, not {expected}")
            said = check_handed(program, handed, *shown, before=said)

        # Clear the weight and calculate again: a message box says why.
        keys.press("shift+Tab", "shift+Tab", "ctrl+a")  # back to Weight, all selected
        keys.press("BackSpace")
        wait_for("an empty weight", lambda: weight.queryText().getText(0, -1) == "")
        keys.press("Tab", "Tab", "space")
        box = wait_for("the message box", lambda: next(
            (w for w in program.app if w and find(w, pyatspi.ROLE_LABEL, "Please, enter weight.")),
            None))
        if box.name != "bmicalc":
            fail(f"the message box is captioned {box.name!r}")
        keys.press("Return")
        wait_for("the message box to close", lambda: all(
            find(w, pyatspi.ROLE_LABEL, "Please, enter weight.") is None for w in program.app if w))
        if result(window, "Your Body Mass Index:") != "22.8571428571429":
            fail("the message changed the shown result")
        print("AT-SPI: names, links, typed entries, context menus, result and message box "
              "as expected")
    finally:
        screen.close()
        program.stop()


if __name__ == "__main__":
    main()
