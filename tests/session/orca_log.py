"""Orca's debug log, read in this one place: which lines are speech, and
what they say. Orca writes a SPEECH OUTPUT line for each run of text it
hands to its synthesiser: 'text' and then the voice, with no space between
them (Orca 43), a space (Orca 48, where the voice may also be a list), or
the text alone; a single character may carry a space after it ('5 ')."""
import re

_SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:voice=\S+)?\s*(?:\{.*\}|\[.*\])?\s*$")


def spoken(line):
    """The text a log line says, stripped, or None for any other line."""
    match = _SPEECH.search(line)
    return match.group(1).strip() if match else None
