"""Keys and the mouse, as a keyboard and a mouse send them: XTest events of
the keycodes that the X server's own keymap gives each key, pressed with
just the modifiers named. A keymap that gains levels then adds nothing to
what is pressed (xdotool, which works out modifiers of its own, sends
Shift+Alt+F10 for shift+F10 under xkb-data 2.48)."""
import contextlib
import os
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

# ISO_Level3_Shift (AltGr) and the dead keys are keysyms of XKB's group,
# which Xlib leaves out unless asked.
XK.load_keysym_group("xkb")

# Modifier names as the tests write them, and the key each one is.
MODIFIERS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L",
             "altgr": "ISO_Level3_Shift"}
# The keymap's columns of the first group (X11's core mapping of XKB):
# which modifier keys choose each. Level 3 is AltGr's, ISO_Level3_Shift.
_LEVEL_MODIFIERS = {0: (), 1: ("Shift_L",), 4: ("ISO_Level3_Shift",),
                    5: ("Shift_L", "ISO_Level3_Shift")}


def keysym(name):
    """The keysym of a key's name ("F10", "dead_circumflex") or of a
    character ("@")."""
    keysym = XK.string_to_keysym(name)
    if keysym == X.NoSymbol and len(name) == 1:
        # A character: Latin-1 keysyms are its code, the rest Unicode's.
        code = ord(name)
        keysym = code if code < 0x100 else 0x01000000 | code
    if keysym == X.NoSymbol:
        raise ValueError(f"no key is called {name!r}")
    return keysym


def key_name(name):
    """A key as the tests write it: a modifier by its short name, a
    character, or a keysym's name."""
    return MODIFIERS.get(name.lower(), name) if len(name) > 1 else name


def combination(combo):
    """The modifier keys and the key of a combination as the tests write
    it ("shift+F10", "+"): ([modifier, ...], key)."""
    *held, key = combo.split("+") if combo != "+" else ["+"]
    return held, key


class Input:
    """The session's X server's keyboard and pointer (DISPLAY)."""

    def __init__(self, display_name=None):
        self._display = xdisplay.Display(display_name or os.environ["DISPLAY"])

    def close(self):
        self._display.close()

    def _keymap(self):
        """{keysym: [(keycode, column), ...]}, read from the server each
        time: setxkbmap changes it under a connection that reads no events."""
        first = self._display.display.info.min_keycode
        last = self._display.display.info.max_keycode
        keymap = {}
        for offset, keysyms in enumerate(self._display.get_keyboard_mapping(first,
                                                                          last - first + 1)):
            for column, keysym in enumerate(keysyms):
                if keysym != X.NoSymbol:
                    keymap.setdefault(keysym, []).append((first + offset, column))
        return keymap

    @staticmethod
    def _key_of(name, keymap):
        """The keycode and modifier keys that give the key `name`: the key
        that has it at the lowest level of the first group."""
        for keycode, column in sorted(keymap.get(keysym(name), ()),
                                      key=lambda found: (found[1], found[0])):
            if column in _LEVEL_MODIFIERS:
                return keycode, _LEVEL_MODIFIERS[column]
        raise ValueError(f"the keymap has no key for {name!r}")

    def _keycode(self, name, keymap):
        keycode, modifiers = self._key_of(name, keymap)
        if modifiers:
            raise ValueError(f"{name!r} is not a key of its own in this keymap")
        return keycode

    def _fake(self, event, detail):
        xtest.fake_input(self._display, event, detail)

    def key_down(self, name):
        """Holds a key down: a modifier by the tests' name, or any key."""
        self._fake(X.KeyPress, self._keycode(key_name(name), self._keymap()))
        self._display.sync()

    def key_up(self, name):
        self._fake(X.KeyRelease, self._keycode(key_name(name), self._keymap()))
        self._display.sync()

    def _keycodes(self, key, held, keymap):
        """The key's keycode and those of the modifier keys pressed with it."""
        keycode, level = self._key_of(key_name(key), keymap)
        modifiers = [self._keycode(key_name(m), keymap) for m in held]
        for name in level:
            # Shift held and a key of level 2 press Shift once.
            if self._keycode(name, keymap) not in modifiers:
                modifiers.append(self._keycode(name, keymap))
        return keycode, modifiers

    def _tap(self, key, held, keymap):
        keycode, modifiers = self._keycodes(key, held, keymap)
        for modifier in modifiers:
            self._fake(X.KeyPress, modifier)
        self._fake(X.KeyPress, keycode)
        self._fake(X.KeyRelease, keycode)
        for modifier in reversed(modifiers):
            self._fake(X.KeyRelease, modifier)
        self._display.sync()

    @contextlib.contextmanager
    def holding(self, combo):
        """Holds a combination down for as long as the block runs, as a
        finger does; press() lets go at once, which no keyboard does. A key
        that opens a popup (the Menu key, Shift+F10) must be held until the
        popup shows: Weston 16 and mutter refuse a popup for a key they have
        seen released, and the program cannot ask before a release that
        comes with the press."""
        held, key = combination(combo)
        keycode, modifiers = self._keycodes(key, held, self._keymap())
        for code in (*modifiers, keycode):
            self._fake(X.KeyPress, code)
        self._display.sync()
        try:
            yield
        finally:
            for code in (keycode, *reversed(modifiers)):
                self._fake(X.KeyRelease, code)
            self._display.sync()

    def press(self, *combos, delay=0.02):
        """Presses each combination in turn, `delay` seconds apart: "Tab",
        "shift+F10", "ctrl+a", "altgr+q", "dead_circumflex", "@". The key
        after the last "+" is pressed with the modifier keys before it,
        and with those that its level in the keymap takes."""
        keymap = self._keymap()
        for i, combo in enumerate(combos):
            if i and delay:
                time.sleep(delay)
            held, key = combination(combo)
            self._tap(key, held, keymap)

    def type(self, text, delay=0.05):
        """Types `text`, a character at a time, `delay` seconds apart."""
        keymap = self._keymap()
        for i, character in enumerate(text):
            if i and delay:
                time.sleep(delay)
            self._tap(character, (), keymap)

    def move(self, x, y):
        """Moves the pointer to (x, y) on the screen."""
        xtest.fake_input(self._display, X.MotionNotify, x=x, y=y)
        self._display.sync()

    def origin_of_window(self, width, height):
        """Where a program's window puts its point (0, 0) for AT-SPI's
        desktop coordinates: the screen's own, since the X server tells
        each client where its window is."""
        return 0, 0

    def click(self, button=1, repeat=1, delay=0.08):
        for i in range(repeat):
            if i:
                time.sleep(delay)
            self._fake(X.ButtonPress, button)
            self._fake(X.ButtonRelease, button)
            self._display.sync()
