"""Keys and the mouse, as a keyboard and a mouse send them: XTest events of
the keycodes that the X server's own keymap gives each key, pressed with
just the modifiers named. A keymap that gains levels then adds nothing to
what is pressed (xdotool, which works out modifiers of its own, sends
Shift+Alt+F10 for shift+F10 under xkb-data 2.48)."""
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

    def _tap(self, key, held, keymap):
        keycode, level = self._key_of(key_name(key), keymap)
        modifiers = [self._keycode(key_name(m), keymap) for m in held]
        for name in level:
            # Shift held and a key of level 2 press Shift once.
            if self._keycode(name, keymap) not in modifiers:
                modifiers.append(self._keycode(name, keymap))
        for modifier in modifiers:
            self._fake(X.KeyPress, modifier)
        self._fake(X.KeyPress, keycode)
        self._fake(X.KeyRelease, keycode)
        for modifier in reversed(modifiers):
            self._fake(X.KeyRelease, modifier)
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
            *held, key = combo.split("+") if combo != "+" else ["+"]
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

    def described(self):
        """The windows that have a title or a process, each as (id, title,
        _NET_WM_PID, shown): what a failure to find one says there is
        instead. A window not shown may wait for its window manager to let
        it map."""
        found = []
        for window in self._all():
            title = self.name(window.id)
            pid = (self.property(window.id, "_NET_WM_PID") or [None])[0]
            if title is not None or pid is not None:
                found.append((hex(window.id), title, pid, self._viewable(window)))
        return found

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

    def under_pointer(self):
        """The ids of the windows the pointer is in, from the top-level one
        down to the deepest, as the X server hands out a click there."""
        chain, window = [], self._root
        while True:
            child = window.query_pointer().child
            if not child:
                return chain
            chain.append(child.id)
            window = child

    def top_level(self, window):
        """The id of the child of the root window that holds `window`: its
        window manager's frame, once it has one."""
        current = self._window(window)
        while True:
            parent = current.query_tree().parent
            if parent.id == self._root.id:
                return current.id
            current = parent

    def pointer(self):
        """(x, y) of the pointer on the screen."""
        where = self._root.query_pointer()
        return where.root_x, where.root_y
