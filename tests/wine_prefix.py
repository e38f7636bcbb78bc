"""One Wine of its own for a run: a prefix in a temporary folder, booted
once, one server started before the work (pinned to a processor when
asked), and at the end that server ended and the prefix removed. Used by
scripts/test-target, bench/run and tests/msi_round.py.

  wine_prefix.py [--cpu N] -- COMMAND...   runs COMMAND with WINEPREFIX set
"""

import contextlib
import os
import shutil
import subprocess
import sys
import tempfile

WINE = "/usr/lib/wine/wine64"
SERVER = "/usr/lib/wine/wineserver"


@contextlib.contextmanager
def wine_prefix(cpu=None):
    """The environment of a fresh prefix, WINEDEBUG=-all, with its server
    running (on processor cpu when given) until the block ends."""
    prefix = tempfile.mkdtemp(prefix="morlent-wine.")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    quiet = dict(env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL)
    try:
        # The one server, started first (where it is asked to run), so that
        # wineboot and the services it starts belong to it, and no output of
        # a test is held open by a helper that a test started.
        pin = ["taskset", "-c", str(cpu)] if cpu is not None else []
        subprocess.run(pin + [SERVER, "-p"], **quiet)
        # Output to files, not pipes: Wine's helpers inherit descriptors.
        with tempfile.TemporaryFile() as log:
            if subprocess.run([WINE, "wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                              stdout=log, stderr=log, timeout=600).returncode != 0:
                log.seek(0)
                raise SystemExit("wine_prefix: wineboot failed:\n" +
                                 log.read().decode(errors="replace"))
        yield env
    finally:
        subprocess.run([SERVER, "-k"], **quiet)
        subprocess.run([SERVER, "-w"], **quiet)
        shutil.rmtree(prefix, ignore_errors=True)


def main():
    args = sys.argv[1:]
    cpu = None
    if args[:1] == ["--cpu"]:
        cpu, args = args[1], args[2:]
    if args[:1] != ["--"] or len(args) < 2:
        raise SystemExit("usage: wine_prefix.py [--cpu N] -- COMMAND...")
    with wine_prefix(cpu) as env:
        return subprocess.run(args[1:], env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
