"""The session's keyboard and pointer, by the route its display takes:
XTest events on its X server (x_input), or, in a session with no X server
(a headless compositor's), the compositor's own remote desktop
(screen_cast). Both take the same calls (press, type, holding, key_down, key_up,
move, click, origin_of_window, close), so that a test drives either without
knowing which."""
import os


class RemoteInput:
    """A headless compositor's remote desktop, its pointer moved in the
    coordinates of the whole layout, as an X server's is on its screen."""

    def __init__(self, bus_address, pointer):
        from screen_cast import RemoteDesktop
        self.desktop = RemoteDesktop(bus_address, pictures=pointer)

    def __getattr__(self, name):
        # The keys, the clicks and the rest as the remote desktop has them.
        return getattr(self.desktop, name)

    def move(self, x, y):
        """Moves the pointer to (x, y) of the compositor's layout."""
        monitor = next((m for m in self.desktop.monitors if m.x <= x < m.x + m.width
                        and m.y <= y < m.y + m.height), None)
        if monitor is None:
            raise ValueError(f"({x}, {y}) is on no monitor")
        self.desktop.move(monitor, x - monitor.x, y - monitor.y)


def Input(env=None, pointer=True):
    """The keyboard and pointer of the session whose environment is `env`
    (the test's own by default); with no `pointer`, for keys alone, on a
    remote desktop without the screen cast that its pointer moves on."""
    env = os.environ if env is None else env
    if env.get("DISPLAY"):
        import x_input
        return x_input.Input(env["DISPLAY"])
    return RemoteInput(env["DBUS_SESSION_BUS_ADDRESS"], pointer)
