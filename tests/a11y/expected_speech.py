"""What Orca is expected to say, read from the tables in orca_says/: one
for each Orca version family (orcaNN.toml, for Orca NN and later), each
holding what differs from the table it is based_on, and in its table
[wayland] what Orca says otherwise when the program runs on Wayland. A new
Orca version that words things otherwise gets a table of its own, and no
new code."""
import os
import re
import tomllib

_TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_says")


class TableError(Exception):
    pass


def _families():
    found = (re.fullmatch(r"orca(\d+)\.toml", name) for name in os.listdir(_TABLES))
    return sorted(int(match.group(1)) for match in found if match)


_WAYLAND = "wayland"


def _read(name):
    """The entries of the table `name` and those it is based on, with its
    and their [wayland] entries merged under "wayland"."""
    with open(os.path.join(_TABLES, name), "rb") as table:
        entries = tomllib.load(table)
    base = entries.pop("based_on", None)
    wayland = entries.pop(_WAYLAND, {})
    merged = _read(base) if base is not None else {_WAYLAND: {}}
    # A misspelt entry would otherwise never be checked.
    unknown = sorted(set(entries) - set(merged)) if base is not None else []
    unknown += sorted(f"[{_WAYLAND}] {entry}" for entry in set(wayland) - set(merged)
                      - set(entries))
    if unknown:
        raise TableError(f"{name} words {unknown}, which {base or 'it'} does not have")
    merged.update(entries)
    merged[_WAYLAND] = {**merged[_WAYLAND], **wayland}
    return merged


def _alternatives(entry):
    """An entry as a list of wordings, each a list of utterances."""
    if isinstance(entry, dict):
        return [list(wording) for wording in entry["one_of"]]
    return [[entry] if isinstance(entry, str) else list(entry)]


class Expected:
    """What Orca `version` says for each thing that happens, {title} being
    the window's title `title`, to a program on Wayland when `on_wayland`."""

    def __init__(self, version, title, on_wayland=False):
        families = [family for family in _families() if family <= version]
        if not families:
            raise TableError(f"no table in {_TABLES} is for Orca {version}")
        self.family = families[-1]
        self._entries = _read(f"orca{self.family}.toml")
        wayland = self._entries.pop(_WAYLAND)
        if on_wayland:
            self._entries.update(wayland)
        self._title = title

    def wordings(self, what):
        """The ways Orca may word `what`: lists of utterances."""
        return [[utterance.replace("{title}", self._title) for utterance in wording]
                for wording in _alternatives(self._entries[what])]

    def phrases(self, what):
        """An entry that lists phrases rather than utterances (stale)."""
        return list(self._entries[what])
