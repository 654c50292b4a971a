"""What the AT-SPI tests share: starting the program and finding it on the
accessibility bus, giving its window the keyboard, waiting, and reading
what a screen reader reads. Keys and the mouse are x_input's.

The tests run in a desktop session (tests/session/desktop_session.py) with
an accessibility bus that is up before they start, and the tools they need.
CTest hands them the build's settings they compare the program with:
BMI_WINDOW_TITLE, the window's title.
"""
import os

from gi.repository import GLib

from program_run import Program
from waiting import ANSWERS_WITHIN, STARTS_WITHIN, WITHIN, fail, wait_until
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


def centre(obj):
    """Where on the screen to click an object."""
    e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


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
