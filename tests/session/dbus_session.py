"""The session's D-Bus: a session bus of its own, so that no test meets the
developer's desktop, and on request the accessibility bus with its registry
up before the test starts, where Qt, the tests and Orca meet."""
import os

from processes import Part, read_line
from waiting import ANSWERS_WITHIN, READY_WITHIN, wait_until

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def start(work, env):
    """Starts dbus-daemon and sets DBUS_SESSION_BUS_ADDRESS in `env` once it
    has said where it listens, which it does when it accepts clients."""
    ready_read, ready_write = os.pipe()
    part = Part("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nosyslog",
                                f"--address=unix:dir={work}", f"--print-address={ready_write}"],
                work, env, pass_fds=(ready_write,))
    os.close(ready_write)
    env["DBUS_SESSION_BUS_ADDRESS"] = read_line(ready_read, part, "its address")
    return part


def _connect(address):
    from gi.repository import Gio
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def _has_owner(connection, name):
    from gi.repository import GLib
    return connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "NameHasOwner", GLib.Variant("(s)", (name,)),
                                GLib.VariantType("(b)"), 0, int(ANSWERS_WITHIN * 1000),
                                None).unpack()[0]


def start_accessibility_bus(work, env):
    """Starts the accessibility bus and wakes its registry: a program that
    enrols while the registry is still starting goes unseen by screen
    readers. Qt's accessibility is switched on for the session's programs."""
    from gi.repository import GLib
    part = Part("at-spi-bus-launcher", [AT_SPI_BUS_LAUNCHER, "--launch-immediately"], work, env)
    session = _connect(env["DBUS_SESSION_BUS_ADDRESS"])
    wait_until(f"{part.name} to take the name org.a11y.Bus",
               lambda: _has_owner(session, "org.a11y.Bus"), within=READY_WITHIN, alive=[part],
               explain=part.output)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, -1, None).unpack()[0]
    registry = _connect(address)
    registry.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                       "org.freedesktop.DBus.Properties", "Get",
                       GLib.Variant("(ss)", ("org.a11y.atspi.Accessible", "ChildCount")),
                       None, 0, int(READY_WITHIN * 1000), None)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    return part
