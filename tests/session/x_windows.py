"""Windows, as a window manager or a pager finds and asks for them: by their
process or name, where they are on the screen, the states and frame a
window manager gives them, and the EWMH requests wmctrl or a title bar
sends."""
import os

from Xlib import X, display as xdisplay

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

    def normal_hints(self, window):
        """What a window asks of the window manager (WM_NORMAL_HINTS), as
        {"minimum": (w, h), "maximum": (w, h), "user position": (x, y)},
        each there only when the window sets it; None without the property.
        Read from the property's words (flags, x, y, width, height, minimum
        width and height, maximum ...): python3-xlib leaves out the place."""
        from Xlib import Xutil
        values = self.property(window, "WM_NORMAL_HINTS")
        if not values or len(values) < 9:
            return None
        flags, x, y, _, _, min_width, min_height, max_width, max_height = values[:9]
        found = {}
        if flags & Xutil.PMinSize:
            found["minimum"] = (min_width, min_height)
        if flags & Xutil.PMaxSize:
            found["maximum"] = (max_width, max_height)
        if flags & Xutil.USPosition:
            # Signed, as the property's words are.
            found["user position"] = tuple(v - (1 << 32) if v >= 1 << 31 else v for v in (x, y))
        return found

    def icon_sizes(self, window):
        """The (width, height) of each image of the window's icon
        (_NET_WM_ICON: width, height and its pixels, image after image)."""
        values = self.property(window, "_NET_WM_ICON") or []
        sizes, at = [], 0
        while at + 2 <= len(values):
            width, height = values[at], values[at + 1]
            sizes.append((width, height))
            at += 2 + width * height
        return sizes
