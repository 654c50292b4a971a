#!/usr/bin/python3
"""Runs a test in a desktop session of its own, made of the parts it asks
for, each started in order and waited for by its own sign of being ready:

  an X server (Xvfb, on a display the session claims, x_server.py), unless
                   the session asks for nothing but a compositor that runs
                   with none (mutter headless, tools.txt's wayland-only);
  a D-Bus session bus, always, so that no test meets the developer's;
  --wm NAME        an X11 window manager (openbox, xfwm4, kwin_x11, mutter);
  --compositor NAME a Wayland compositor (weston or kwin_wayland on the X
                   server, or mutter headless), with
                   --outputs N of --output-size WIDTHxHEIGHT;
  --a11y           the accessibility bus and its registry;
  --orca           Orca, the screen reader (with --a11y), its log in
                   BMI_ORCA_LOG;
  --needs TOOL     a program or python3:MODULE the test runs (tools.txt).

The session has a home, configuration, cache and runtime folder of its own
(BMI_SESSION_DIR), and the programs in it run on its display: DISPLAY, or
WAYLAND_DISPLAY with QT_QPA_PLATFORM=wayland under a compositor; with no X
server there is no DISPLAY, and the keyboard and pointer are the
compositor's own (session_input.py). When the
test ends, every part is stopped in reverse order; the session's status is
the test's, or a failure when a part did not stop as it should. A missing
tool fails the test, naming its Debian package; a window manager that cannot
run on X11 at all (a mutter without its X11 backend) skips it, with status
77 and one line saying why.

Usage: desktop_session.py [OPTION...] -- COMMAND [ARG...]
"""
import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import tools  # noqa: E402
from waiting import CANNOT_RUN_HERE, fail  # noqa: E402

def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--screen", default="1280x1024", help="the X screen, WIDTHxHEIGHT")
    parser.add_argument("--wm", help="an X11 window manager")
    parser.add_argument("--compositor", help="a Wayland compositor")
    parser.add_argument("--outputs", type=int, default=1)
    parser.add_argument("--output-size", default="800x600")
    parser.add_argument("--a11y", action="store_true")
    parser.add_argument("--orca", action="store_true")
    parser.add_argument("--needs", action="append", default=[])
    parser.add_argument("--hang-after", type=float,
                        help="seconds after which the test counts as hung (short of its time-out)")
    parser.add_argument("command", nargs="+")
    return parser.parse_args()


# What names the developer's desktop. Qt takes its theme from the first of
# these it finds, and GNOME's gives a message box's OK button the mnemonic
# Alt+O ("&OK"), which Orca 51 then says for it where it says Enter for the
# button without one.
DESKTOP_NAMES = ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                 "KDE_FULL_SESSION")


def session_environment(work):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                        "SESSION_MANAGER", "XDG_SESSION_TYPE", *DESKTOP_NAMES,
                        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
    for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                         ("XDG_DATA_HOME", "home/.local/share"), ("XDG_CACHE_HOME", "home/.cache"),
                         ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(work, folder)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    env["BMI_SESSION_DIR"] = work
    # The session's modules on the test's path, before any of the caller's,
    # so that a test started by hand finds them as one CTest starts does.
    env["PYTHONPATH"] = os.pathsep.join(
        [os.path.dirname(os.path.abspath(__file__)), *filter(None, env.get("PYTHONPATH", "").split(os.pathsep))])
    env["QT_QPA_PLATFORM"] = "xcb"
    env["GSETTINGS_BACKEND"] = "memory"
    return env


# How much of each log a hung test shows: its last lines.
HUNG_LOG_LINES = 30


def wait_for_test(test, hang_after, work):
    """The test's status. A test still running after `hang_after` seconds
    hangs, and its time-out would end it without a word: it is aborted,
    which has Python print where each of its threads was
    (PYTHONFAULTHANDLER), and the end of each log in the session's folder
    is shown: the parts' and those of what the test started itself."""
    try:
        return test.wait(timeout=hang_after)
    except subprocess.TimeoutExpired:
        pass
    print(f"FAIL: desktop session: the test still ran after {hang_after:.0f} s; where it "
          f"was:", file=sys.stderr, flush=True)
    test.send_signal(signal.SIGABRT)
    test.wait()
    for log in sorted(glob.glob(os.path.join(work, "*.log"))):
        with open(log, errors="replace") as said:
            lines = said.read().splitlines()[-HUNG_LOG_LINES:]
        print(f"desktop session: the end of {os.path.basename(log)}:", *lines, sep="\n",
              file=sys.stderr)
    return 1


def main():
    args = arguments()
    if args.orca:
        args.a11y = True
    # Each part's programs, checked before anything starts.
    # An X server, unless the session has nothing but a compositor that
    # needs none.
    with_x_server = bool(args.wm) or args.compositor not in tools.of_part("wayland-only")
    needed = tools.of_part("session") + (tools.of_part("x11") if with_x_server else [])
    if args.wm:
        needed += [args.wm, *tools.of_part(args.wm)]
    if args.compositor:
        needed += [args.compositor, *tools.of_part(args.compositor)]
    if args.a11y:
        needed += tools.of_part("a11y")
    if args.orca:
        needed += tools.of_part("orca")
    tools.require(*needed, *args.needs)
    if args.wm:
        # Before anything starts: there is nothing to stop when it cannot.
        import window_manager
        window_manager.skip_unless_runs_on_x11(args.wm)

    # Imported once the tools are known to be there.
    import dbus_session

    work = tempfile.mkdtemp(prefix="bmi-session-")
    env = session_environment(work)
    parts, orca, status = [], None, 1

    def end(signum, _frame):
        raise SystemExit(128 + signum)

    signal.signal(signal.SIGTERM, end)
    signal.signal(signal.SIGINT, end)
    try:
        if with_x_server:
            import x_server
            parts.append(x_server.start(work, env, args.screen))
            # The session's own connections to its server need its cookie too.
            os.environ.update(DISPLAY=env["DISPLAY"], XAUTHORITY=env["XAUTHORITY"])
        parts.append(dbus_session.start(work, env))
        if args.wm:
            parts.append(window_manager.start(args.wm, work, env))
        if args.compositor:
            import compositor
            parts += compositor.start(args.compositor, work, env, args.outputs,
                                      args.output_size)
        if args.a11y:
            parts.append(dbus_session.start_accessibility_bus(work, env))
        if args.orca:
            from screen_reader import CannotStartHere, Orca
            try:
                orca = Orca(work, env)
            except CannotStartHere as reason:
                reason, orca_part = reason.args
                parts.append(orca_part)
                print(f"SKIP: {reason}")
                status = CANNOT_RUN_HERE
                return status
            parts.append(orca.part)
        from processes import die_with_parent
        test = subprocess.Popen(args.command, env=dict(env, PYTHONFAULTHANDLER="1"),
                                preexec_fn=die_with_parent)
        try:
            status = wait_for_test(test, args.hang_after, work)
        finally:
            if test.poll() is None:
                test.terminate()
                test.wait()
        if orca is not None:
            from session_input import Input
            keyboard = Input(env, pointer=False)
            problem = orca.stop(wake=lambda: keyboard.press("shift"))
            keyboard.close()
            if problem:
                # A session that failed keeps its folder, Orca's log in it,
                # though its test passed.
                status = 1
                fail(problem)
    finally:
        for part in reversed(parts):
            part.stop()
        if status in (0, CANNOT_RUN_HERE):
            shutil.rmtree(work, ignore_errors=True)
        else:
            # Under autopkgtest the testbed, and its /tmp, go when the test
            # ends; what autopkgtest keeps is its artifacts folder.
            artifacts = os.environ.get("AUTOPKGTEST_ARTIFACTS")
            if artifacts:
                kept = os.path.join(artifacts, os.path.basename(work))
                shutil.copytree(work, kept, symlinks=True, ignore_dangling_symlinks=True,
                                ignore=shutil.ignore_patterns("*.sock", "runtime"),
                                dirs_exist_ok=True)
                work = kept
            print(f"desktop session: the test ended with status {status}; what its parts "
                  f"wrote is in {work}", file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
