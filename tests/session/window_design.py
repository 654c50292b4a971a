"""The window as its design places it: read from the Designer form the
program is built from, not copied into the tests."""
import os

from waiting import fail

DESIGN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui",
                      "main_window.ui")


def designed_box(name):
    """(x, y, width, height) in the window of the control `name`, as the
    window's design places it, inside the frames that hold it."""
    import xml.etree.ElementTree as ElementTree

    def geometry(widget):
        rect = widget.find("./property[@name='geometry']/rect")
        return tuple(int(rect.find(field).text) for field in ("x", "y", "width", "height"))

    def find(widget, left, top):
        for child in widget.findall("./widget"):
            x, y, width, height = geometry(child)
            if child.get("name") == name:
                return left + x, top + y, width, height
            found = find(child, left + x, top + y)
            if found:
                return found
        return None

    return find(ElementTree.parse(DESIGN).getroot().find("./widget"), 0, 0) \
        or fail(f"{DESIGN} has no control called {name}")
