"""Keys and the mouse, as a keyboard and a mouse send them: XTest events of
the keycodes that the X server's own keymap gives each key, pressed with
just the modifiers named. A keymap that gains levels then adds nothing to
what is pressed (xdotool, which works out modifiers of its own, sends
Shift+Alt+F10 for shift+F10 under xkb-data 2.48)."""
import os
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

# Modifier names as the tests write them, and the key each one is.
MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L"}
# The keymap's columns of the first group (X11's core mapping of XKB):
# which modifiers choose each.
_LEVEL_MODIFIERS = {0: (), 1: ("Shift_L",), 4: ("ISO_Level3_Shift",),
                    5: ("Shift_L", "ISO_Level3_Shift")}


def _keysym(name):
    keysym = XK.string_to_keysym(name)
    if keysym == X.NoSymbol and len(name) == 1:
        # A character: Latin-1 keysyms are its code, the rest Unicode's.
        code = ord(name)
        keysym = code if code < 0x100 else 0x01000000 | code
    if keysym == X.NoSymbol:
        raise ValueError(f"no key is called {name!r}")
    return keysym


class Input:
    """The session's X server's keyboard and pointer (DISPLAY)."""

    def __init__(self, display_name=None):
        self._display = xdisplay.Display(display_name or os.environ["DISPLAY"])

    def close(self):
        self._display.close()

    def _key_of(self, name):
        """The keycode and modifier keys that give the key `name`."""
        keysym = _keysym(name)
        for keycode, column in sorted(self._display.keysym_to_keycodes(keysym),
                                      key=lambda found: found[1]):
            if column in _LEVEL_MODIFIERS:
                return keycode, _LEVEL_MODIFIERS[column]
        raise ValueError(f"the keymap has no key for {name!r}")

    def _fake(self, event, detail):
        xtest.fake_input(self._display, event, detail)

    def _keycode(self, name):
        keycode, modifiers = self._key_of(name)
        if modifiers:
            raise ValueError(f"{name!r} is not a key of its own in this keymap")
        return keycode

    def key_down(self, name):
        """Holds a key down: a modifier by the tests' name, or any key."""
        self._fake(X.KeyPress, self._keycode(MODIFIERS.get(name, name)))
        self._display.sync()

    def key_up(self, name):
        self._fake(X.KeyRelease, self._keycode(MODIFIERS.get(name, name)))
        self._display.sync()

    def _tap(self, key, held=()):
        keycode, level = self._key_of(MODIFIERS.get(key.lower(), key) if len(key) > 1 else key)
        modifiers = [self._keycode(MODIFIERS[m.lower()]) for m in held]
        modifiers += [self._keycode(m) for m in level]
        for modifier in modifiers:
            self._fake(X.KeyPress, modifier)
        self._fake(X.KeyPress, keycode)
        self._fake(X.KeyRelease, keycode)
        for modifier in reversed(modifiers):
            self._fake(X.KeyRelease, modifier)
        self._display.sync()

    def press(self, *combos, delay=0.0):
        """Presses each combination in turn: "Tab", "shift+F10", "ctrl+a"."""
        for i, combo in enumerate(combos):
            if i and delay:
                time.sleep(delay)
            *held, key = combo.split("+") if combo != "+" else ["+"]
            self._tap(key, held)

    def type(self, text, delay=0.05):
        """Types `text`, a character at a time, `delay` seconds apart."""
        for i, character in enumerate(text):
            if i and delay:
                time.sleep(delay)
            self._tap(character)

    def move(self, x, y):
        """Moves the pointer to (x, y) on the screen."""
        xtest.fake_input(self._display, X.MotionNotify, x=x, y=y)
        self._display.sync()

    def click(self, button=1, repeat=1, delay=0.08):
        for i in range(repeat):
            if i:
                time.sleep(delay)
            self._fake(X.ButtonPress, button)
            self._fake(X.ButtonRelease, button)
            self._display.sync()
