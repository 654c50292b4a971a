#!/usr/bin/python3
"""The real program under real X key and mouse events, read back over AT-SPI.

Run in a desktop session with an accessibility bus.
With the US and the German keyboard layouts: Alt, Super, AltGr and dead-key
typing in the entries; pasting a line with its line break through Shift+Insert,
Ctrl+V, the context menu and the middle button; Enter and keypad Enter on the
focused Calculate button; the arrow keys in both radio sets; and a double-click
on each link, with a stand-in URL opener that logs what it is handed.
Usage: keyboard_and_mouse.py BMICALC
"""
import os
import signal
import subprocess
import sys
import threading
import time

import pyatspi

from atspi_support import AccessibleProgram, Events, centre, fail, find, result, wait_for
from x_input import Input

# Longer than libatspi waits for an answer by itself.
SLOW_ANSWER = 2.0


START = time.monotonic()


def log(message):
    print(f"[{time.monotonic() - START:6.1f}s] {message}", flush=True)


def settle():
    # What a refused key does is nothing, which shows only by waiting: long
    # enough for the program to have handled what the X server delivered.
    time.sleep(0.3)


def main():
    # In the session's folder, which goes with it unless the test fails.
    work = os.path.join(os.environ["BMI_SESSION_DIR"], "opener")
    os.makedirs(work)
    opened_log = os.path.join(work, "opened")
    # Qt hands URLs to xdg-open on a desktop it does not know; this one only
    # logs them.
    opener = os.path.join(work, "xdg-open")
    with open(opener, "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened_log}"\n')
    os.chmod(opener, 0o755)

    program = AccessibleProgram(sys.argv[1],
                      env=dict(os.environ, PATH=work + os.pathsep + os.environ["PATH"]))
    keys = Input()
    clipboard_owners = []
    problems = []

    def check(what, got, expected):
        if got != expected:
            problems.append(f"{what}: got {got!r}, expected {expected!r}")

    try:
        window = program.window
        fields = {"Height": find(window, pyatspi.ROLE_TEXT, "Height:"),
                  "Weight": find(window, pyatspi.ROLE_TEXT, "Weight:")}
        calculate = find(window, pyatspi.ROLE_PUSH_BUTTON, "Calculate")
        radios = {name: find(window, pyatspi.ROLE_RADIO_BUTTON, name)
                  for name in ("centimeters/kilograms", "inches/pounds", "Male", "Female")}
        links = pyatspi.findAllDescendants(window, lambda o: o.getRole() == pyatspi.ROLE_LINK)
        program.focus_window()

        def text(name):
            return fields[name].queryText().getText(0, -1)

        def click(obj, button, repeat=1):
            keys.move(*centre(obj))
            keys.click(button, repeat=repeat)

        def focus(obj):
            click(obj, 1)
            wait_for("the focus", lambda: obj.getState().contains(pyatspi.STATE_FOCUSED))

        def prepare(name, initial, select_all=False):
            fields[name].queryEditableText().setTextContents(initial)
            focus(fields[name])
            keys.press("End")
            if select_all:
                keys.press("shift+Home")
            settle()

        # Typing: (field, initial text, whole text selected, keys, expected).
        typing = {
            "us": [
                ("Height", "", False, ["alt+a", "alt+space", "alt+minus", "alt+plus"], ""),
                ("Weight", "12345", False, ["alt+6", "alt+7", "alt+period"], "12345"),
                ("Weight", "12", False, ["alt+6"], "12"),
                ("Height", "", False, ["super+x", "super+9"], ""),
                ("Height", "175.5", False, ["ctrl+BackSpace"], "175.5"),
                ("Height", "1", False, ["7", "5", "a", "minus", "8"], "1758"),
            ],
            "de": [
                # AltGr+Q is "@" on a German keyboard: refused without a
                # selection, typed over one.
                ("Height", "1", False, ["ISO_Level3_Shift+q"], "1"),
                ("Height", "1", True, ["ISO_Level3_Shift+q"], "@"),
                # A character of level 3 is typed with AltGr of its own.
                ("Height", "1", True, ["@"], "@"),
                ("Weight", "12345", False, ["alt+6", "super+9", "ISO_Level3_Shift+7"], "12345"),
                # Dead keys and what they compose go through the filter too.
                ("Weight", "7", False, ["dead_circumflex", "e", "dead_circumflex", "5", "1"],
                 "71"),
                ("Height", "1", False, ["z", "y", "comma", "5"], "1,5"),
            ],
        }
        for layout, cases in typing.items():
            subprocess.run(["setxkbmap", layout], check=True)
            for name, initial, select_all, typed, expected in cases:
                prepare(name, initial, select_all)
                keys.press(*typed, delay=0.012)
                settle()
                check(f"{layout}: {name} {initial!r} then {' '.join(typed)}", text(name),
                      expected)
                log(f"{layout}: {' '.join(typed)}: {text(name)!r}")
        subprocess.run(["setxkbmap", "us"], check=True)

        # Pasting a line keeps what comes before its line break.
        def offer(selection, content):
            # In the foreground, serving the text until another owner takes it.
            owner = subprocess.Popen(["xclip", "-quiet", "-selection", selection],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            owner.stdin.write(content.encode())
            owner.stdin.close()
            clipboard_owners.append(owner)
            # Pasted from once the X server names it the selection's owner.
            wait_for(f"xclip to own the {selection} selection", lambda: subprocess.run(
                ["xclip", "-o", "-selection", selection], capture_output=True,
                timeout=5).stdout == content.encode())

        pastes = [
            ("shift+insert", "Height", "", False, "175\r\n", "175"),
            ("ctrl+v over a selection", "Weight", "99", True, "70\n", "70"),
            ("context menu", "Height", "", False, "180\n", "180"),
            ("middle button", "Weight", "", False, "82\r\n", "82"),
        ]
        shown = Events("object:state-changed:showing")
        for way, name, initial, select_all, content, expected in pastes:
            prepare(name, initial, select_all)
            if way == "shift+insert":
                offer("clipboard", content)
                keys.press("shift+Insert")
            elif way == "ctrl+v over a selection":
                offer("clipboard", content)
                keys.press("ctrl+v")
            elif way == "context menu":
                offer("clipboard", content)
                shown.clear()
                click(fields[name], 3)
                shown.wait("the context menu", lambda o: o.getRole() == pyatspi.ROLE_POPUP_MENU)
                keys.press("p")  # its &Paste entry
            else:
                offer("primary", content)
                click(fields[name], 2)
            settle()
            check(f"{content!r} pasted into {name} by {way}", text(name), expected)
            log(f"{way}: {text(name)!r}")

        # Enter and keypad Enter press the focused Calculate button, and do
        # nothing in a field.
        prepare("Weight", "70")
        prepare("Height", "175")
        keys.press("Return", "KP_Enter")
        settle()
        check("BMI after Enter in a field", result(window, "Your Body Mass Index:"), "")
        for key, weight, bmi in (("Return", "70", "22.8571428571429"),
                                 ("KP_Enter", "100", "32.6530612244898")):
            prepare("Weight", weight)
            keys.press("Tab", "Tab")  # the gender, then Calculate
            wait_for("Calculate focused", lambda: calculate.getState().contains(
                pyatspi.STATE_FOCUSED))
            keys.press(key)
            settle()
            check(f"BMI after {key} on Calculate", result(window, "Your Body Mass Index:"), bmi)

        # The arrow keys go round each radio set.
        def checked():
            return [n for n, r in radios.items() if r.getState().contains(pyatspi.STATE_CHECKED)]

        arrows = [
            ("Male", "Right", ["centimeters/kilograms", "Female"]),
            ("Female", "Down", ["centimeters/kilograms", "Male"]),
            ("Male", "Left", ["centimeters/kilograms", "Female"]),
            ("Female", "Up", ["centimeters/kilograms", "Male"]),
            ("centimeters/kilograms", "Up", ["inches/pounds", "Male"]),
            ("inches/pounds", "Right", ["centimeters/kilograms", "Male"]),
            ("centimeters/kilograms", "Down", ["inches/pounds", "Male"]),
            ("inches/pounds", "Down", ["centimeters/kilograms", "Male"]),
        ]
        for start, key, expected in arrows:
            focus(radios[start])
            keys.press(key)
            settle()
            check(f"{key} from {start}", checked(), expected)

        # A double-click opens a link once; two separate clicks twice.
        def opened():
            try:
                with open(opened_log) as f:
                    return f.read().splitlines()
            except FileNotFoundError:
                return []

        for link in links:
            before = len(opened())
            click(link, 1, repeat=2)
            time.sleep(1.0)  # the opener runs asynchronously
            check(f"openings after a double-click on {link.name}", len(opened()) - before, 1)
            for _ in range(2):
                time.sleep(0.8)  # longer than a double-click's interval
                keys.click(1)
            time.sleep(1.0)
            check(f"openings after two clicks on {link.name}", len(opened()) - before, 3)

        # A program slow to answer, as on a loaded machine, is waited for:
        # stopped for longer than libatspi waits by itself once a program
        # has been up for a while (0.8 s after its first 15 s, which this
        # test has taken by now), it still gives the field's text.
        prepare("Height", "175", False)
        os.kill(program.process.pid, signal.SIGSTOP)
        threading.Timer(SLOW_ANSWER, os.kill, (program.process.pid, signal.SIGCONT)).start()
        check("the text read from a program slow to answer", text("Height"), "175")

        if problems:
            fail("\n  ".join([""] + problems))
        print("X11: typing, pasting, Enter, arrow keys and link clicks as expected")
    finally:
        for owner in clipboard_owners:
            owner.kill()
            owner.wait()
        keys.close()
        program.stop()


if __name__ == "__main__":
    main()
