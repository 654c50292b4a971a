"""What the AT-SPI tests share: starting the program and finding it on the
accessibility bus, giving its window the keyboard, waiting, and reading
what a screen reader reads. Keys and the mouse are x_input's on X11, and on
Wayland those of the compositor's own route (WaylandScreen).

The tests run in a desktop session (tests/session/desktop_session.py) with
an accessibility bus that is up before they start, and the tools they need.
CTest hands them the build's settings they compare the program with:
BMI_WINDOW_TITLE, the window's title.
"""
import os

from gi.repository import GLib

from program_run import Program
from waiting import ANSWERS_WITHIN, STARTS_WITHIN, WITHIN, fail, wait_until
from x_input import Input
from x_windows import Windows


try:
    import pyatspi
except ImportError:
    fail("python3 cannot import pyatspi (scripts/install-deps.sh test installs python3-pyatspi)")

# libatspi gives up on a call the program has not answered within 0.8 s
# ("Did not receive a reply"), which a program on a loaded machine, its
# first run in a fresh testbed, overran while it drew. A slow answer is
# still the answer.
pyatspi.setTimeout(int(ANSWERS_WITHIN * 1000), int(STARTS_WITHIN * 1000))

TITLE = os.environ.get("BMI_WINDOW_TITLE") or fail(
    "BMI_WINDOW_TITLE is not set: CTest sets it to the window title the build chose")


def wait_for(what, probe, timeout=WITHIN, alive=()):
    def tolerant():
        try:
            return probe()
        except Exception:  # the tree changes under us while the window updates
            return None
    return wait_until(what, tolerant, within=timeout, alive=alive)


def find(root, role, name=None):
    # By the role itself: at-spi2-core 2.56 (Debian 13) names some roles
    # otherwise ("button" for a push button).
    return pyatspi.findDescendant(
        root, lambda o: o.getRole() == role and (name is None or o.name == name))


def _relations(obj):
    """Each relation `obj` has, as its type and its target, the way a
    screen reader reads them from its relation set."""
    return [(r.getRelationType(), r.getTarget(i)) for r in obj.getRelationSet()
            for i in range(r.getNTargets())]


def labelled_by(obj):
    return [target.name for kind, target in _relations(obj)
            if kind == pyatspi.RELATION_LABELLED_BY]


def relations_to(obj, target):
    """The relations in which `obj` names `target`, by their AT-SPI names
    ("label-for", "labelled-by"), each once. Objects are told apart by
    their path on the bus: all are the program's."""
    return sorted({kind.value_nick for kind, other in _relations(obj)
                   if other.path == target.path})


def result(window, caption):
    """The result value its caption labels, read by its own name: empty
    until a result shows, never the caption's text."""
    label = pyatspi.findDescendant(
        window, lambda o: o.getRole() == pyatspi.ROLE_LABEL and caption in labelled_by(o))
    return label.name if label else None


def centre(obj, coords=pyatspi.DESKTOP_COORDS):
    """Where on the screen to click an object; with WINDOW_COORDS, where in
    its window."""
    e = obj.queryComponent().getExtents(coords)
    return e.x + e.width // 2, e.y + e.height // 2


class X11Screen:
    """The session's X server as the program's screen: keys and the pointer
    by XTest (`keys`, an x_input.Input), where AT-SPI's desktop coordinates
    are the screen's."""

    def __init__(self):
        self.keys = Input()

    def close(self):
        self.keys.close()

    def show(self, program):
        """Gives the program's window the keyboard."""
        program.focus_window()

    def click(self, obj, button=1):
        self.keys.move(*centre(obj))
        self.keys.click(button)


class WaylandScreen:
    """The one output of a Wayland compositor as the program's screen:
    keys and the pointer as `keys` (press, type, holding, click, as
    x_input.Input's), by XTest for a compositor whose output is a window of
    the session's X server (Weston, KWin), or by mutter's remote desktop.

    A Wayland client is told nothing of where its window is on the screen,
    so Qt reports every extent relative to the window itself; the window is
    found on the output by its pixels instead, as what differs from the
    empty output. Made before the program starts, to see the output empty."""

    def __init__(self, compositor):
        # Pillow, and for mutter GStreamer, which only these sessions need.
        import contextlib
        import pictures
        from outputs import of_session
        self._closing = contextlib.ExitStack()
        made = self._closing.enter_context(of_session())
        if made.compositor != compositor:
            fail(f"the session runs {made.compositor}, not {compositor}")
        self._output, = made.outputs
        self.keys = made.keyboard
        if isinstance(self.keys, Input):
            # Weston follows the pointer once it has come into its output
            # window from outside, not where it already was when the
            # window opened.
            left, top, width, height = self._output.box
            self.keys.move(left + width, top + height)
        # The pointer stays on the output, which keys from the X server
        # then reach (Weston, KWin), below the rows looked at.
        self._output.park()
        self._empty = pictures.settled(self._output.grab) or fail(
            "the empty output kept changing")
        self._origin = None

    def close(self):
        self._closing.close()

    def show(self, program):
        """Waits for the program's window to be the active one, as it is
        when it opens, and finds its place on the output: the window's
        content, inside the title bar and borders Qt draws (or none). The
        borders left, right and below are as wide; the title bar is above."""
        import pictures
        wait_for("the window active", lambda: program.window.getState().contains(
            pyatspi.STATE_ACTIVE), alive=[program])
        window = program.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)

        seen = [None]

        def frame():
            # The same in two pictures in a row: the whole window drawn.
            # (Never a settled picture: the text cursor blinks in Height.)
            # A window differs from an empty output by far more than a
            # dithered desktop (mutter's) from itself.
            found = pictures.changed(self._output.grab(), self._empty, tolerance=8)
            before, seen[0] = seen[0], found
            return found if found and found == before and found[0] >= window.width \
                and found[1] >= window.height and (found[0] - window.width) % 2 == 0 else None

        width, height, x, y = wait_until(
            f"a frame around the {window.width}x{window.height} window on the output", frame,
            explain=lambda: pictures.keep("output", self._empty, self._output.grab()))
        border = (width - window.width) // 2
        self._origin = x + border, y + height - window.height - border

    def click(self, obj, button=1):
        x, y = centre(obj, pyatspi.WINDOW_COORDS)
        x, y = self._origin[0] + x, self._origin[1] + y
        # Two moves a pixel apart before the click, so that the compositor
        # sees the pointer come to the spot (the remote desktop of mutter 50
        # gives its clicks only after a first move, which it makes as it
        # starts).
        self._output.point(x - 1, y)
        self._output.point(x, y)
        self.keys.click(button)


def screen_of_session(compositor=None):
    """The program's screen: the session's X server, or the output of the
    Wayland compositor `compositor` the session runs."""
    return WaylandScreen(compositor) if compositor else X11Screen()


class Events:
    """The objects that AT-SPI events of the given kinds name, in order, as
    a screen reader hears them: for example what takes the focus
    ("object:state-changed:focused") or what shows ("...:showing"). They
    arrive while wait() runs."""

    def __init__(self, *kinds):
        self._heard = []
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self._hear, kind)

    def _hear(self, event):
        if event.detail1:
            self._heard.append(event.source)

    def clear(self):
        _pump()
        self._heard.clear()

    def wait(self, what, matches, timeout=WITHIN):
        """The first object heard since clear() that `matches`."""
        def heard():
            _pump()
            return next((o for o in self._heard if self._matches(matches, o)), None)
        return wait_until(what, heard, within=timeout)

    @staticmethod
    def _matches(matches, heard):
        try:
            return matches(heard)
        except Exception:  # gone since: a closed menu's items
            return False


class Handed:
    """What the program hands a screen reader to say without the focus
    moving, in order, as a screen reader hears it: Qt's announcement from
    the window, whose event carries its text, or a notification of the
    window's status area becoming showing, read by its name as the event
    arrives (AccessibleProgram.results_in_status_area says which to
    expect). Each is (text, the notification, or None for an announcement).
    They arrive while wait() runs."""

    def __init__(self):
        self._heard = []
        for kind in ("object:announcement", "object:state-changed:showing"):
            pyatspi.Registry.registerEventListener(self._hear, kind)

    def _hear(self, event):
        try:
            if event.type == "object:announcement":
                self._heard.append((str(event.any_data), None))
            elif event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                self._heard.append((event.source.name, event.source))
        except Exception:  # gone before it was read: nothing a screen reader could say
            pass

    def clear(self):
        _pump()
        self._heard.clear()

    def wait(self, what):
        """The first thing handed since clear()."""
        def first():
            _pump()
            return self._heard[0] if self._heard else None
        return wait_until(what, first, within=15.0)


def _pump():
    """Hands on the AT-SPI events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


# Qt 6.8 brought Qt's own announcement to Linux; before it the program
# says a result as a notification in a status area of its own. A build
# chooses its side by the Qt it is built with; a test, which may meet an
# installed program, by the Qt the program runs with, as the program tells
# the accessibility bus. CTest hands over the version, which CMakeLists.txt
# names.
ANNOUNCEMENT_FROM_QT = tuple(int(n) for n in (
    os.environ.get("BMI_QT_ACCESSIBILITY_CHANGED_IN") or fail(
        "BMI_QT_ACCESSIBILITY_CHANGED_IN is not set: CTest sets it to the Qt version that "
        "changed what assistive technology meets")).split("."))


class AccessibleProgram:
    """The program under test, started with Qt's accessibility on, and its
    application and window as the accessibility bus shows them."""

    def __init__(self, path, env=None):
        self._started = Program(
            [path], env=dict(env or os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        self.process = self._started.process
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            self.app = wait_for(
                "the application on the accessibility bus",
                lambda: next((a for a in desktop if a and a.name == "bmicalc"), None),
                timeout=STARTS_WITHIN, alive=[self._started])
            self.window = wait_for("the main window", lambda: next(
                (w for w in self.app if w and w.name == TITLE), None), alive=[self._started])
        except SystemExit:
            self.stop()
            raise

    def stop(self):
        self._started.stop()

    def check_alive(self, when=""):
        self._started.check_alive(when)

    @property
    def results_in_status_area(self):
        """Whether the program hands a result to a screen reader as a
        notification of its window's status area (before Qt 6.8), rather
        than as Qt's announcement."""
        qt = tuple(int(n) for n in self.app.toolkitVersion.split(".")[:2])
        return qt < ANNOUNCEMENT_FROM_QT

    def focus_window(self):
        """Gives the window the keyboard, through the X server."""
        windows = Windows()
        window = wait_until("the program's window on the X server",
                            lambda: windows.of_process(self.process.pid),
                            within=STARTS_WITHIN, alive=[self._started])[0]
        windows.focus(window)
        wait_until("the focus in the window", lambda: windows.focused() == window)
        windows.close()
