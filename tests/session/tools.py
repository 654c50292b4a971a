"""The programs and Python modules a session or a test needs, and the one
way a missing one is reported: the test fails, naming the Debian package
that installs it (tools.txt)."""
import importlib.util
import os
import shutil
import sys

from waiting import fail

_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools.txt")


def _rows():
    with open(_TABLE, encoding="utf-8") as lines:
        for line in lines:
            fields = line.split("#", 1)[0].split()
            if fields:
                yield fields[0], fields[1], fields[2] if len(fields) > 2 else None


def packages():
    """{program or python3:MODULE: Debian package}, as tools.txt lists them."""
    return {tool: package for tool, package, _ in _rows()}


def of_part(part):
    """The tools a part of a session needs: session, x11, a11y, orca, a
    compositor's by its name; or the compositors of wayland-only."""
    return [tool for tool, _, needed_by in _rows() if part in (needed_by or "").split(",")]


def _present(tool):
    kind, _, name = tool.partition(":")
    if kind == "python3":
        return importlib.util.find_spec(name) is not None
    if kind == "gi":
        if not _present("python3:gi"):
            return False
        import gi
        library, _, version = name.rpartition("-")
        try:
            gi.require_version(library, version)
        except ValueError:  # not installed in that version
            return False
        return True
    if kind == "gst":
        if not _present("gi:Gst-1.0"):
            return False
        import gi
        gi.require_version("Gst", "1.0")
        from gi.repository import Gst
        Gst.init(None)
        return Gst.ElementFactory.find(name) is not None
    if kind == "file":
        import glob
        return bool(glob.glob(name))
    return shutil.which(tool) is not None


def require(*tools):
    """Stops the test at once when a tool is missing, naming its package."""
    table = packages()
    # Each once, though two parts of a session need it.
    missing = [tool for tool in dict.fromkeys(tools) if not _present(tool)]
    if missing:
        named = ", ".join(f"{tool} (Debian package {table[tool]})" if tool in table
                          else f"{tool} (which tests/session/tools.txt does not list)"
                          for tool in missing)
        fail(f"not installed: {named}; scripts/install-deps.sh test installs them")


if __name__ == "__main__":
    # tools.py TOOL... [-- COMMAND [ARG...]]: the same check for a test that
    # runs a tool directly, which then runs as COMMAND.
    arguments = sys.argv[1:]
    command = arguments[arguments.index("--") + 1:] if "--" in arguments else []
    require(*(arguments[:arguments.index("--")] if command else arguments))
    if command:
        os.execvp(command[0], command)
