"""The build's settings that a test compares the program with (its window's
title, its icon's sizes): as CTest hands them to the test, or, for a test
started by hand on the program of a build tree, as the build wrote them
beside that program (labels_and_environment.cmake)."""
import os

from waiting import fail

SUFFIX = ".test-settings"


def value(name, program):
    """The setting `name` (BMI_WINDOW_TITLE, ...) of the build of `program`."""
    if os.environ.get(name):
        return os.environ[name]
    written = program + SUFFIX
    try:
        with open(written, encoding="utf-8") as lines:
            for line in lines:
                key, _, setting = line.rstrip("\n").partition("=")
                if key == name:
                    return setting
    except FileNotFoundError:
        pass
    fail(f"{name} is not set, nor written in {written}: CTest sets it, and a build tree "
         "writes it beside its program")
