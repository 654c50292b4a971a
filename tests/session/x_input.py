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


# Windows, as a window manager or a pager finds and asks for them: by their
# process or name, where they are on the screen, the states and frame a
# window manager gives them, and the EWMH requests wmctrl or a title bar
# sends.

_NET_WM_STATE_REMOVE, _NET_WM_STATE_ADD = 0, 1


class Windows:
    """The top-level windows of the session's X server (DISPLAY)."""

    def __init__(self, display_name=None):
        self._display = xdisplay.Display(display_name or os.environ["DISPLAY"])
        self._root = self._display.screen().root

    def close(self):
        self._display.close()

    def _atom(self, name):
        return self._display.intern_atom(name)

    def _window(self, window):
        return self._display.create_resource_object("window", window)

    def _all(self, parent=None):
        from Xlib import error
        parent = parent or self._root
        try:
            children = parent.query_tree().children
        except error.XError:
            return  # gone while it was looked at
        for child in children:
            yield child
            yield from self._all(child)

    def _viewable(self, window):
        from Xlib import error
        try:
            return window.get_attributes().map_state == X.IsViewable
        except error.XError:
            return False

    def of_process(self, pid):
        """The ids of the shown windows whose _NET_WM_PID is `pid`."""
        found = []
        for window in self._all():
            values = self.property(window.id, "_NET_WM_PID")
            if values and values[0] == pid and self._viewable(window):
                found.append(window.id)
        return found

    def name(self, window):
        """A window's title: _NET_WM_NAME, or WM_NAME without it."""
        for prop in ("_NET_WM_NAME", "WM_NAME"):
            values = self.property(window, prop)
            if values is not None:
                return bytes(values).decode("utf-8", "replace")
        return None

    def named(self, name, prefix=False):
        """The ids of the shown windows with the title `name`, or with a
        title that starts with it."""
        def matches(title):
            return title is not None and (title.startswith(name) if prefix else title == name)
        return [window.id for window in self._all()
                if matches(self.name(window)) and self._viewable(window)]

    def property(self, window, name):
        """The values of the property `name` of `window`, or None."""
        from Xlib import error
        try:
            prop = (window if not isinstance(window, int) else self._window(window)) \
                .get_full_property(self._atom(name), X.AnyPropertyType)
        except error.XError:
            return None
        return list(prop.value) if prop else None

    def geometry(self, window):
        """(x, y, width, height) of `window`, on the screen."""
        drawable = self._window(window)
        size = drawable.get_geometry()
        place = self._root.translate_coords(drawable, 0, 0)
        return place.x, place.y, size.width, size.height

    def states(self, window):
        """The names of the _NET_WM_STATE atoms a window manager set."""
        return {self._display.get_atom_name(atom)
                for atom in self.property(window, "_NET_WM_STATE") or []}

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame, or None before it has one."""
        values = self.property(window, "_NET_FRAME_EXTENTS")
        return tuple(values) if values and len(values) == 4 else None

    def _request(self, window, kind, data):
        from Xlib.protocol import event
        message = event.ClientMessage(window=self._window(window), client_type=self._atom(kind),
                                      data=(32, (list(data) + [0] * 5)[:5]))
        self._root.send_event(message, event_mask=X.SubstructureRedirectMask
                              | X.SubstructureNotifyMask)
        self._display.sync()

    def add_states(self, window, *names):
        """Asks the window manager to add up to two states, as wmctrl -b add does."""
        self._request(window, "_NET_WM_STATE",
                      [_NET_WM_STATE_ADD, *(self._atom(n) for n in names)])

    def remove_states(self, window, *names):
        self._request(window, "_NET_WM_STATE",
                      [_NET_WM_STATE_REMOVE, *(self._atom(n) for n in names)])

    def activate(self, window):
        """Asks the window manager to activate `window`, as a pager does."""
        self._request(window, "_NET_ACTIVE_WINDOW", [2, X.CurrentTime])

    def active(self):
        """The id of the window the window manager calls active, or None."""
        values = self.property(self._root, "_NET_ACTIVE_WINDOW")
        return values[0] if values else None

    def focus(self, window):
        self._window(window).set_input_focus(X.RevertToParent, X.CurrentTime)
        self._display.sync()

    def focused(self):
        """The id of the window with the keyboard focus."""
        focus = self._display.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def move(self, window, x, y):
        """Moves a window no window manager manages."""
        self._window(window).configure(x=x, y=y)
        self._display.sync()

    def pointer(self):
        """(x, y) of the pointer on the screen."""
        where = self._root.query_pointer()
        return where.root_x, where.root_y
