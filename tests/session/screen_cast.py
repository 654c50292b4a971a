"""What a headless GNOME compositor (mutter) shows, and a keyboard and a
mouse on it, through mutter's own remote-desktop and screen-cast D-Bus
interfaces, the ones GNOME's remote desktop uses: each monitor's picture
comes as a PipeWire stream, read with GStreamer; keys and the pointer go
in as a remote desktop's. Keys are named as for x_input.Input."""
import contextlib
import time

import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gio, GLib, Gst  # noqa: E402
from PIL import Image  # noqa: E402

import pictures  # noqa: E402
from compositor import COMPOSITORS  # noqa: E402
import x_input  # noqa: E402
from waiting import ANSWERS_WITHIN, fail, wait_until  # noqa: E402

_REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
_SCREEN_CAST = "org.gnome.Mutter.ScreenCast"
_DISPLAY_CONFIG = "org.gnome.Mutter.DisplayConfig"
# The screen cast leaves the pointer out of the pictures: a theme to draw it
# from may not be installed, and the tests never look at it.
_CURSOR_HIDDEN = 0
# X11's pointer buttons (x_input.Input's numbers) as the evdev codes of
# linux/input-event-codes.h: BTN_LEFT, BTN_MIDDLE, BTN_RIGHT.
_BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}


class Monitor:
    """One monitor: its connector, its place in the compositor's layout,
    its size, and the stream of what it shows."""

    def __init__(self, connector, x, y, width, height):
        self.connector, self.x, self.y = connector, x, y
        self.width, self.height = width, height
        self.stream = None
        # What it showed as the remote desktop began: in a test, before the
        # program started.
        self.empty = None
        self._sink, self._last = None, None

    def grab(self, box=None):
        """The newest picture of the monitor, or of the part `box` of it:
        (x, y, width, height). A stream sends a picture when what it shows
        changes, so the newest one is what the monitor shows."""
        sample = self._sink.emit("try-pull-sample", 0)
        if sample is not None:
            caps = sample.get_caps().get_structure(0)
            size = (caps.get_value("width"), caps.get_value("height"))
            buffer = sample.get_buffer()
            mapped, info = buffer.map(Gst.MapFlags.READ)
            if mapped:
                try:
                    self._last = Image.frombytes("RGB", size, bytes(info.data), "raw", "BGRX")
                finally:
                    buffer.unmap(info)
        if self._last is None:
            return None
        if box is None:
            return self._last
        x, y, width, height = box
        return self._last.crop((x, y, x + width, y + height))


class RemoteDesktop:
    """A remote desktop session of the compositor on the session's D-Bus:
    its monitors' pictures, and a keyboard and pointer."""

    def __init__(self, bus_address=None, pictures=True):
        """On the session's D-Bus, or the one at `bus_address`; with no
        `pictures`, a keyboard alone, with no screen cast, whose pointer
        has no monitor to move on."""
        Gst.init(None)
        self._bus = Gio.bus_get_sync(Gio.BusType.SESSION) if bus_address is None else \
            Gio.DBusConnection.new_for_address_sync(
                bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        wait_until("mutter's screen cast on D-Bus", lambda: self._has_owner(_SCREEN_CAST)
                   and self._has_owner(_REMOTE_DESKTOP) and self._has_owner(_DISPLAY_CONFIG))
        self.monitors = self._layout()
        session, = self._call(_REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop", _REMOTE_DESKTOP,
                              "CreateSession", None, "(o)")
        self._session = session
        self._pipelines = []
        nodes = self._record(session) if pictures else {}
        self._call(_REMOTE_DESKTOP, session, _REMOTE_DESKTOP + ".Session", "Start", None)
        # The first key of a new remote desktop's keyboard reaches no window
        # in mutter 43: one that changes nothing goes first.
        self.press("shift")
        if not pictures:
            return
        context = GLib.MainContext.default()

        def all_streams():
            while context.iteration(False):
                pass
            return len(nodes) == len(self.monitors)

        wait_until("mutter's PipeWire streams of its monitors", all_streams)
        for monitor in self.monitors:
            monitor._sink = self._play(nodes[monitor.stream])
        # The first picture of each monitor: PipeWire's session manager has
        # linked the stream to its reader.
        for monitor in self.monitors:
            monitor.empty = wait_until(f"a picture of monitor {monitor.connector} over PipeWire",
                                       lambda m=monitor: m.grab())
        # Nor does a click after the first moves of its pointer in mutter
        # 50: they make the pointer, and a window under it gets its focus,
        # and its clicks, only from a later move on. The first move goes
        # here, to a corner, long before a test's own.
        self.move(self.monitors[0], 0, 0)

    def _record(self, session):
        """A screen cast of each monitor for the remote desktop `session`:
        {its stream: its PipeWire node}, filled in as mutter announces them
        once the session starts."""
        session_id = self._call(_REMOTE_DESKTOP, session, "org.freedesktop.DBus.Properties", "Get",
                                GLib.Variant("(ss)", (_REMOTE_DESKTOP + ".Session", "SessionId")),
                                "(v)")[0]
        cast, = self._call(_SCREEN_CAST, "/org/gnome/Mutter/ScreenCast", _SCREEN_CAST,
                           "CreateSession", GLib.Variant("(a{sv})", (
                               {"remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                           "(o)")
        nodes = {}
        for monitor in self.monitors:
            monitor.stream, = self._call(_SCREEN_CAST, cast, _SCREEN_CAST + ".Session",
                                         "RecordMonitor", GLib.Variant("(sa{sv})", (
                                             monitor.connector,
                                             {"cursor-mode": GLib.Variant("u", _CURSOR_HIDDEN)})),
                                         "(o)")
            self._bus.signal_subscribe(_SCREEN_CAST, _SCREEN_CAST + ".Stream",
                                       "PipeWireStreamAdded", monitor.stream, None,
                                       Gio.DBusSignalFlags.NONE,
                                       lambda *signal: nodes.setdefault(signal[2],
                                                                        signal[5][0]))
        return nodes

    def close(self):
        for pipeline in self._pipelines:
            pipeline.set_state(Gst.State.NULL)
        try:
            self._call(_REMOTE_DESKTOP, self._session, _REMOTE_DESKTOP + ".Session", "Stop", None)
        except GLib.Error:
            pass  # the compositor went first

    def _has_owner(self, name):
        return self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")[0]

    def _call(self, destination, path, interface, method, arguments, reply=None):
        return self._bus.call_sync(destination, path, interface, method, arguments,
                                   GLib.VariantType(reply) if reply else None,
                                   Gio.DBusCallFlags.NONE, int(ANSWERS_WITHIN * 1000),
                                   None).unpack()

    def _layout(self):
        """The monitors, from left to right, as the compositor lays them out."""
        _, monitors, logical, _ = self._call(_DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig",
                                             _DISPLAY_CONFIG, "GetCurrentState", None,
                                             "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
        sizes = {}
        for (connector, *_), modes, _ in monitors:
            for _, width, height, *_, properties in modes:
                if properties.get("is-current"):
                    sizes[connector] = (width, height)
        found = [Monitor(connector, x, y, *sizes[connector])
                 for x, y, _, _, _, members, _ in logical for connector, *_ in members]
        return sorted(found, key=lambda monitor: (monitor.x, monitor.y))

    def _play(self, node):
        source = Gst.ElementFactory.make("pipewiresrc")
        # PipeWire 0.3 finds a node by its id as `path`; later versions
        # keep that name for it beside `target-object`.
        source.set_property("path" if source.find_property("path") else "target-object", str(node))
        source.set_property("always-copy", True)
        pipeline = Gst.Pipeline.new(None)
        convert = Gst.ElementFactory.make("videoconvert")
        caps = Gst.ElementFactory.make("capsfilter")
        caps.set_property("caps", Gst.Caps.from_string("video/x-raw,format=BGRx"))
        sink = Gst.ElementFactory.make("appsink")
        for name, value in (("max-buffers", 1), ("drop", True), ("sync", False)):
            sink.set_property(name, value)
        for element in (source, convert, caps, sink):
            pipeline.add(element)
        source.link(convert)
        convert.link(caps)
        caps.link(sink)
        pipeline.set_state(Gst.State.PLAYING)
        self._pipelines.append(pipeline)
        return sink

    # A keyboard and a pointer, as x_input.Input's.

    def _key(self, keysym, pressed):
        self._call(_REMOTE_DESKTOP, self._session, _REMOTE_DESKTOP + ".Session",
                   "NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)))

    @staticmethod
    def _keysyms(*names):
        return [x_input.keysym(x_input.key_name(name)) for name in names]

    def _tap(self, key, held):
        *modifiers, key = self._keysyms(*held, key)
        for modifier in modifiers:
            self._key(modifier, True)
        self._key(key, True)
        self._key(key, False)
        for modifier in reversed(modifiers):
            self._key(modifier, False)

    @contextlib.contextmanager
    def holding(self, combo):
        """Holds a combination down while the block runs (x_input.Input's)."""
        held, key = x_input.combination(combo)
        for name in (*held, key):
            self.key_down(name)
        try:
            yield
        finally:
            for name in reversed((*held, key)):
                self.key_up(name)

    def press(self, *combos, delay=0.02):
        """Presses each combination in turn: "Tab", "shift+Tab", "space"."""
        for i, combo in enumerate(combos):
            if i and delay:
                time.sleep(delay)
            held, key = x_input.combination(combo)
            self._tap(key, held)

    def type(self, text, delay=0.05):
        for i, character in enumerate(text):
            if i and delay:
                time.sleep(delay)
            self._tap(character, ())

    def key_down(self, name):
        """Holds a key down: a modifier by the tests' name, or any key."""
        self._key(x_input.keysym(x_input.key_name(name)), True)

    def key_up(self, name):
        self._key(x_input.keysym(x_input.key_name(name)), False)

    def origin_of_window(self, width, height):
        """Where the point (0, 0) of the one client window, `width` x
        `height` inside its title bar and borders, is in the layout. A
        Wayland client is never told where its window is, so Qt reports
        (0, 0), and AT-SPI's desktop coordinates are the window's own. The
        window is found as what differs from the empty monitor, within
        Qt's borders, as wide left, right and below, and its title bar."""
        for monitor in self.monitors:
            found = pictures.changed(monitor.empty, monitor.grab(),
                                     COMPOSITORS["mutter"].noise)
            if found:
                frame_width, frame_height, x, y = found
                border = (frame_width - width) // 2
                return monitor.x + x + border, monitor.y + y + frame_height - height - border
        fail("no window shows on any monitor")

    def move(self, monitor, x, y):
        """Moves the pointer to (x, y) of `monitor`."""
        self._call(_REMOTE_DESKTOP, self._session, _REMOTE_DESKTOP + ".Session",
                   "NotifyPointerMotionAbsolute", GLib.Variant("(sdd)", (monitor.stream, x, y)))

    def click(self, button=1, repeat=1, delay=0.08):
        for i in range(repeat):
            if i:
                time.sleep(delay)
            for pressed in (True, False):
                self._call(_REMOTE_DESKTOP, self._session, _REMOTE_DESKTOP + ".Session",
                           "NotifyPointerButton", GLib.Variant("(ib)", (_BUTTONS[button], pressed)))
