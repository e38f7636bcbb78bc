"""Starts a Windows program under Wine through the launcher (launch.exe),
and tells a start that Wine failed from a run of the program: the launcher
writes a mark ("status N") once its work is done, so a status without the
mark is Wine's, which could not start the launcher or the program. Only
such a start is tried again, at most three times, saying so on standard
error; a run of the program is never repeated. Used by the process tests,
the unit-test binaries (as their emulator), tests/msi_round.py.

  wine_start.py LAUNCHER PROGRAM ARGS...   runs PROGRAM with ARGS, passed as
                                           the command line the C run-time
                                           splits back into them, and ends
                                           with its status
"""

import os
import subprocess
import sys
import tempfile
import time

from wine_prefix import WINE

RETRIES = 3


def windows_path(path):
    """A Linux path as Wine's drive Z: names it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def start(command, launcher, run=subprocess.run, pause=1.0):
    """Runs command, whose first word after the runner (Wine) is launcher,
    with a mark; the CompletedProcess of the run, its status taken from the
    mark. run(command) makes one start; its output must go to files, not
    pipes, as Wine's helpers inherit descriptors. Each retry waits pause
    seconds first."""
    at = command.index(launcher) + 1
    for attempt in range(RETRIES + 1):
        fd, mark = tempfile.mkstemp(prefix="morlent-mark.")
        os.close(fd)
        os.unlink(mark)  # the launcher makes it: an empty file is no mark
        try:
            result = run(command[:at] + ["--mark", windows_path(mark)] + command[at:])
            marked = read_mark(mark)
        finally:
            if os.path.exists(mark):
                os.unlink(mark)
        if marked is not None:
            result.returncode = marked
            return result
        if attempt < RETRIES:
            sys.stderr.write("wine_start: Wine failed to start %s (status %d, no mark); "
                             "trying again (%d of %d)\n"
                             % (command[at], result.returncode, attempt + 1, RETRIES))
            time.sleep(pause)
    sys.stderr.write("wine_start: Wine failed to start %s %d times; giving up\n"
                     % (command[at], RETRIES + 1))
    return result


def read_mark(path):
    try:
        with open(path, encoding="ascii") as f:
            words = f.read().split()
    except OSError:
        return None
    if len(words) == 2 and words[0] == "status":
        return int(words[1])
    return None


def main():
    if len(sys.argv) < 3:
        raise SystemExit("usage: wine_start.py LAUNCHER PROGRAM ARGS...")
    if not os.environ.get("WINEPREFIX"):
        sys.stderr.write("wine_start: WINEPREFIX is not set; run the Windows tests with "
                         "scripts/test-target windows\n")
        return 125
    launcher, program, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    env = dict(os.environ, WINEDEBUG="-all")
    with tempfile.NamedTemporaryFile("wb", prefix="morlent-line.", delete=False) as line:
        line.write(subprocess.list2cmdline([windows_path(program)] + args).encode())
    try:
        return start([WINE, launcher, program, line.name], launcher,
                     lambda command: subprocess.run(command, env=env,
                                                    stdin=subprocess.DEVNULL)).returncode
    finally:
        os.unlink(line.name)


if __name__ == "__main__":
    sys.exit(main())
