"""What every process test shares: the program and the target it was built
for, how a caller starts it (a Linux argument list, or on Windows the command
line typed in cmd.exe, passed to CreateProcessW unchanged by a launcher), and
the base class of the cases.

The same cases run for every target: natively, or through the emulator the
build names (MORLENT_RUNNER: Wine or qemu).
"""

import atexit
import os
import platform
import re
import shlex
import shutil
import subprocess
import tempfile
import threading
import time
import unittest

from wine_start import start

MORLENT = os.environ.get("MORLENT", "morlent")


TARGET = os.environ.get("MORLENT_TARGET", "posix-" + platform.machine())


WINDOWS = TARGET.startswith("win32-")


RUNNER = shlex.split(os.environ.get("MORLENT_RUNNER", ""))


LAUNCHER = os.environ.get("MORLENT_LAUNCHER", "")


EMULATED = bool(RUNNER)


LINE_END = b"\r\n" if WINDOWS else b"\n"  # of the text for people: --help, --explain


VERSION = os.environ.get("MORLENT_VERSION", "")  # CMake's project version


USAGE = b' Usage: Morlent TableName SortOrder "Index Label" OutputFile\r\n'


LINES = tempfile.mkdtemp(prefix="morlent-lines-")


atexit.register(shutil.rmtree, LINES, True)


def shown_bytes(data):
    """data as the trace shows bytes it escapes: <XX> on Windows, \\ooo
    elsewhere."""
    return b"".join((b"<%02X>" if WINDOWS else b"\\%03o") % b for b in data)


def typed_line(args):
    """The command line a cmd.exe user types for these arguments: the label,
    the third, between double quotes, and so any item that is empty or holds
    a blank, unless an argument holds a double quote already."""
    taken = 0
    while taken < len(args) and (args[taken] in ("--explain", "--") or
                                 args[taken].startswith("--codepage")):
        if args[taken] == "--":
            taken += 1
            break
        taken += 2 if args[taken] == "--codepage" else 1
    options, lookup = args[:taken], args[taken:]
    quoted = any('"' in a for a in lookup)

    def typed(i, a):
        wrap = not quoted and (i == 2 or a == "" or " " in a or "\t" in a)
        return ' "%s"' % a if wrap else " " + a
    options = ['"%s"' % o if o == "" or " " in o else o for o in options]
    return " ".join(["morlent"] + options) + "".join(typed(i, a) for i, a in enumerate(lookup))


def dotnet_line(args):
    """The command line .NET's ArgumentList (and PowerShell 7.3 and later)
    writes for args: an argument that is empty or holds a blank, a tab or a
    double quote is quoted, each quote escaped and the backslashes before
    it, or before the closing quote, doubled."""
    def one(arg):
        if arg and not any(c in arg for c in ' \t"'):
            return arg
        out, backslashes = '"', 0
        for c in arg:
            if c == "\\":
                backslashes += 1
                continue
            if c == '"':
                out += "\\" * (2 * backslashes + 1) + '"'
            else:
                out += "\\" * backslashes + c
            backslashes = 0
        return out + "\\" * (2 * backslashes) + '"'
    return " ".join(one(a) for a in args)


def launched(line, binary=None, hold=None):
    """The command that starts the Windows binary with this raw command line
    (a surrogate without its partner may stand in it), while the file hold is
    held open without sharing when one is named."""
    fd, path = tempfile.mkstemp(dir=LINES)
    with os.fdopen(fd, "wb") as f:
        f.write(line.encode("utf-8", "surrogatepass"))
    return RUNNER + [LAUNCHER] + (["--hold", hold] if hold else []) + [binary or MORLENT, path]


def listing(folder):
    """The names of folder in the order the target's directory search lists
    them: readdir's on Linux, FindFirstFileExW's on Windows."""
    if not WINDOWS:
        return os.listdir(folder)
    result = run([], cmd=RUNNER + [LAUNCHER, "--list", folder])
    return [n for n in result.stdout.decode().splitlines() if n not in (".", "..")]


def command(args, binary=None, user=None):
    """The command that runs morlent with these arguments on the target; user
    is a prefix that runs it as another user."""
    if WINDOWS:
        return launched(typed_line(args), binary)
    return (user or []) + RUNNER + [binary or MORLENT, *args]


def run(args, cwd=None, stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=None,
        timeout=120, cmd=None):
    """Runs morlent; what it writes is caught in files, not pipes, since
    Wine's helper processes would hold a pipe open after it ends. Through
    the launcher, a start that Wine itself failed is told by the launcher's
    missing mark and tried again (wine_start.py); a run is never repeated."""
    cmd = cmd or command(args)

    def once(line):
        return run_once(line, cwd, stdout, stderr, preexec_fn, timeout)
    if LAUNCHER and LAUNCHER in cmd:
        return start(cmd, LAUNCHER, once)
    return once(cmd)


def run_once(cmd, cwd, stdout, stderr, preexec_fn, timeout):
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        result = subprocess.run(cmd, cwd=cwd, stdin=subprocess.DEVNULL,
                                stdout=out if stdout == subprocess.PIPE else stdout,
                                stderr=err if stderr == subprocess.PIPE else stderr,
                                preexec_fn=preexec_fn, timeout=timeout)
        out.seek(0)
        err.seek(0)
        result.stdout = out.read() if stdout == subprocess.PIPE else None
        result.stderr = err.read() if stderr == subprocess.PIPE else None
    return result


def serial(test):
    """Marks a test that times, interrupts, counts system calls or limits the
    run's resources: CTest runs it alone (see list_tests.py)."""
    return test


# What a write to a pipe whose reader has gone gives: EPIPE's code on Linux;
# on Windows the system's own code, "no data" (232), or under Wine "pipe not
# connected" (233).
PIPE_GONE = (232, 233) if WINDOWS else (160,)


def closed_pipe():
    """The writing end of a pipe whose reading end is closed already."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    return write_end


def sanitized():
    return os.environ.get("MORLENT_SANITIZED") == "1"


class ThreadedRead:
    """Reads a FIFO whole in a thread of its own while a writer runs; data is
    what came. A writer that never opened it is stood in for at the end."""

    def __init__(self, path):
        self.path, self.data = path, None
        self.thread = threading.Thread(target=self.read, daemon=True)

    def read(self):
        with open(self.path, "rb") as f:
            self.data = f.read()

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.thread.join(timeout=5)
        if self.thread.is_alive():
            os.close(os.open(self.path, os.O_WRONLY | os.O_NONBLOCK))
            self.thread.join()


# The tools cases need that scripts/deps installs, by the package that holds
# each: under CI, where it has installed them, one missing fails the case.
DEPS_TOOLS = {"strace": "strace", "script": "bsdutils", "unshare": "util-linux",
              "setpriv": "util-linux", "mkfs.ext2": "e2fsprogs"}


class ProcessTest(unittest.TestCase):
    """A case that runs the program: a temporary directory of its own,
    self.tmp, and the skips and runs that depend on the target."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        os.chmod(self.tmp, 0o755)
        self.addCleanup(shutil.rmtree, self.tmp)

    def only_on_linux(self, why):
        """Skips a case that cannot exist on Windows, saying why."""
        if WINDOWS:
            self.skipTest("not on Windows: " + why)

    def only_natively(self, why):
        """Skips a case that an emulator cannot show, saying why."""
        if EMULATED:
            self.skipTest("not under an emulator: " + why)

    def needs_tools(self, *tools):
        """Skips the case when a tool it needs is missing, or fails it under
        CI=true, where scripts/deps has installed every one. A missing right
        (not root, ptrace refused) is a skip anywhere."""
        missing = [tool for tool in tools if shutil.which(tool) is None]
        if not missing:
            return
        why = "needs %s, which scripts/deps test installs (%s)" % (
            ", ".join(missing), ", ".join(sorted({DEPS_TOOLS[tool] for tool in missing})))
        if os.environ.get("CI") == "true":
            self.fail(why + "; missing under CI")
        self.skipTest(why)

    def unprivileged(self):
        """A prefix that runs a command as nobody, or None when this is not
        root or the target runs under Wine, whose prefix belongs to the user
        who made it."""
        if os.geteuid() != 0 or WINDOWS:
            return None
        self.needs_tools("setpriv")
        return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]

    def wait_until_blocked(self, process, call):
        """Returns once process sleeps in the system call named call; skips the
        test when that cannot be seen."""
        numbers = SYSCALLS.get(platform.machine())
        if numbers is None:
            self.skipTest("no system call numbers known for " + platform.machine())
        binary = os.path.realpath(MORLENT)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if blocked_in_open(process.pid, binary, numbers[call]):
                return
            time.sleep(0.01)
        self.skipTest("cannot see the process blocked in " + call)

    def traced(self, args, cwd, *options, stdout=subprocess.PIPE, preexec_fn=None,
               program=None):
        """Runs morlent (or program, a command that runs it) natively under
        strace with options; skips the test where strace cannot trace."""
        self.only_on_linux("strace traces Linux system calls")
        self.only_natively("strace would see the emulator's calls, not the program's")
        self.needs_tools("strace")
        result = subprocess.run(["strace", "-f", *options, *(program or [MORLENT]), *args],
                                cwd=cwd,
                                stdin=subprocess.DEVNULL, stdout=stdout,
                                stderr=subprocess.PIPE, timeout=60, preexec_fn=preexec_fn)
        if b"PTRACE" in result.stderr or b"Operation not permitted" in result.stderr:
            self.skipTest("this machine does not allow ptrace: %r" % result.stderr)
        return result


KNOWN_PAGES = (b"437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, "
               b"869, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, "
               b"1258")


# System call numbers, as /proc/PID/syscall shows them.
SYSCALLS = {"x86_64": {"openat": "257", "write": "1"}, "aarch64": {"openat": "56", "write": "64"}}


def blocked_in_open(pid, binary, openat):
    """True once pid runs binary and sleeps inside openat."""
    try:
        if os.readlink("/proc/%d/exe" % pid) != binary:
            return False
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/syscall" % pid) as f:
            call = f.read().split()[0]
    except (OSError, IndexError):
        return False
    return state == "S" and call == openat


def calls_of(log, name):
    """The calls named name in an strace log, each as (arguments, result)."""
    return [(m.group(1), m.group(2)) for m in
            re.finditer(r"^(?:\d+ +)?%s\((.*)\) += (-?\d+)" % name, log, re.M)]
