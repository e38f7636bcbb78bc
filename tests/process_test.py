"""Runs the built morlent binary the way a caller does and checks its exact output.

The same cases run for every target: natively, or through the emulator the
build names (MORLENT_RUNNER: Wine or qemu). On Windows each case is handed
over as the command line a caller types in cmd.exe, by a launcher that
passes it to CreateProcessW unchanged.
"""

import atexit
import os
import platform
import re
import resource
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from headerblock import header_block, index_file, strings, write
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


def only_on_linux(test, why):
    """Skips a case that cannot exist on Windows, saying why."""
    if WINDOWS:
        test.skipTest("not on Windows: " + why)


def only_natively(test, why):
    """Skips a case that an emulator cannot show, saying why."""
    if EMULATED:
        test.skipTest("not under an emulator: " + why)


class UsageLine(unittest.TestCase):
    def test_no_argument_prints_usage(self):
        result = run([])
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, USAGE)
        self.assertEqual(result.stderr, b"")

    def test_a_line_that_names_no_lookup_is_an_error(self):
        # Such a line names no label or no table: the table file must not be
        # taken for the result file, nor yesterday's result for today's, nor
        # the usage line on standard output for an answer.
        with tempfile.TemporaryDirectory() as tmp:
            files = {"CUST.db": b"table data", "r.txt": b".XG9\r\n"}
            for name, data in files.items():
                write(os.path.join(tmp, name), data)
            calls = [
                ["CUST.db"], ["CUST.db", "ascii"], ["out.txt"], ['"CUST.db'],
                ['x"', "CUST.db"], ["CUST", 'ascii "By City'],
                ["CUST", "ascii"],                           # a job's third variable empty
                ["CUST", "ascii", '"By Zip', "r.txt"],       # a label's quote never closed
                ['"old"/CUST', "ascii"],                      # quotes in the folder's name
                ["", "", "", ""],                              # every variable empty
                ["/data/", "ascii", "By City", "r.txt"],      # a folder, no table name
                ["--explain", ".db", "ascii", "By City", "r.txt"],  # a table without a name
                ["--explain"],
            ] + ([] if WINDOWS else [[" "]])
            for args in calls:
                result = run(args, cwd=tmp)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (125, b"", USAGE), args)
                self.assertEqual(sorted(os.listdir(tmp)), sorted(files), args)
                for name, data in files.items():
                    with open(os.path.join(tmp, name), "rb") as f:
                        self.assertEqual(f.read(), data, args)
            # A usage line that standard error cannot take leaves the status.
            with open("/dev/full", "wb") as full:
                result = run(["CUST", "ascii"], cwd=tmp, stderr=full)
            self.assertEqual(result.returncode, 125)

    def test_usage_to_a_file_is_written_at_the_end(self):
        with tempfile.TemporaryFile() as out:
            result = run([], stdout=out)
            out.seek(0)
            self.assertEqual((result.returncode, out.read()), (0, USAGE))

    def test_usage_to_full_device_is_a_runtime_error(self):
        with open("/dev/full", "wb") as full:
            result = run([], stdout=full)
        self.assertEqual(result.returncode, 101)
        # The report cannot reach standard output either, so it goes to stderr.
        self.assertEqual(result.stderr, b"Runtime error 101 at 0002:0001.\r\n")

    @serial
    def test_usage_to_a_pipe_without_reader(self):
        # The run is not killed: the reader's absence is a failed write.
        write_end = closed_pipe()
        result = run([], stdout=write_end)
        os.close(write_end)
        self.assertIn(result.returncode, PIPE_GONE)
        self.assertEqual(result.stderr,
                         b"Runtime error %03d at 0001:0001.\r\n" % result.returncode)

    @serial
    def test_usage_with_stdout_closed_reports_on_stderr(self):
        only_on_linux(self, "Wine gives a closed descriptor 1 to files of its own, so a "
                            "program under it cannot be started without standard output")
        result = run([], stdout=None, preexec_fn=lambda: os.close(1))
        self.assertEqual(result.returncode, 6)
        self.assertEqual(result.stderr, b"Runtime error 006 at 0002:0001.\r\n")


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


def unprivileged():
    """A prefix that runs a command as nobody, or None when this is not root
    or the target runs under Wine, whose prefix belongs to the user who made it."""
    if os.geteuid() != 0 or shutil.which("setpriv") is None or WINDOWS:
        return None
    return ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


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


class TempDirTest(unittest.TestCase):
    """A test with a temporary directory of its own, self.tmp."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        os.chmod(self.tmp, 0o755)
        self.addCleanup(shutil.rmtree, self.tmp)


class Lookup(TempDirTest):
    """The whole job on table directories made here."""

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def make(self, files, where=""):
        """files: name (bytes as latin-1) -> content, or None for a directory."""
        os.makedirs(self.path(where), exist_ok=True)
        for name, data in files.items():
            path = self.path(where, os.fsdecode(name.encode("latin-1")))
            if data is None:
                os.mkdir(path)
            else:
                write(path, data)

    def lookup(self, table, label="By City", sort_order="ascii", out="result.txt", cwd=None):
        result = run([table, sort_order, label, out], cwd=cwd or self.tmp)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(os.path.join(cwd or self.tmp, out.replace("\\", "/")), "rb") as f:
            return f.read()

    def test_cases(self):
        match = index_file(b"ascii", b"By City")
        other = index_file(b"ascii", b"By Name")
        cases = [
            # (what a wrong answer would show, files, table, answer)
            ("the typical run",
             {"CUST.db": b"x", "CUST.PX": b"x", "CUST.XG0": other, "CUST.YG0": match,
              "CUST.XG1": match}, "CUST.db", b".XG1\r\n"),
            ("no candidate gives .X00",
             {"CUST.db": b"x", "CUST.XG0": other}, "CUST.db", b".X00\r\n"),
            ("non-candidates are never judged",
             {"CUST.db": match, "CUST.X00": match, "CUST.XF9": match, "CUST.YG0": match,
              "CUST.XG": match, "CUST": match}, "CUST", b".X00\r\n"),
            ("a directory named like a candidate changes nothing",
             {"CUST.XG0": None, "CUST.XG1": match}, "CUST", b".XG1\r\n"),
            ("the extension follows the last dot: a backup or a longer extension is no candidate",
             {"CUST.XG0.BAK": match, "CUST.XG01": match}, "CUST", b".X00\r\n"),
            ("a table name may hold dots", {"cust.v2.db": b"x", "cust.v2.XG1": match},
             "cust.v2.db", b".XG1\r\n"),
            ("no file of cust.v2 is one of cust", {"cust.v2.XG1": match}, "cust", b".X00\r\n"),
            ("lower-case names qualify and are answered upper-cased",
             {"cust.xg0": match}, "CUST", b".XG0\r\n"),
            ("the table name is matched without regard to case",
             {"CUST.XG3": match}, "cust.DB", b".XG3\r\n"),
            ("another table's index is not this table's",
             {"CUSTX.XG0": match, "CUS.XG1": match}, "CUST", b".X00\r\n"),
            ("* stands for any table name",
             {"ORDERS.XG2": match}, "*", b".XG2\r\n"),
            ("a hidden file is never listed, not even for *",
             {".XG0": match}, "*", b".X00\r\n"),
            # Linux takes the name's bytes as they are; Windows answers in the
            # OEM code page (a case of its own).
            ("a third character above 127 qualifies",
             {"CUST.X\xe9Z": match}, "CUST", b".X\xe9Z\r\n") if not WINDOWS else None,
            ("a short index file is rejected",
             {"CUST.XG0": match[:2047]}, "CUST", b".X00\r\n"),
        ]
        for fault, files, table, answer in filter(None, cases):
            with self.subTest(fault):
                case = str(len(os.listdir(self.tmp)))
                self.make(files, where=case)
                self.assertEqual(self.lookup(os.path.join(case, table)), answer)

    def test_first_match_in_directory_order_wins(self):
        names = ["CUST.XG%d" % i for i in range(8)]
        for name in names:
            write(self.path(name), index_file(b"ascii", b"By City"))
        first = [n for n in listing(self.tmp) if n in names][0]
        self.assertEqual(self.lookup("CUST"), first[4:].encode() + b"\r\n")

    def test_links_to_files_count_links_to_directories_do_not(self):
        self.make({"real": index_file(b"ascii", b"By City"), "dir": None})
        os.symlink("dir", self.path("CUST.XG0"))
        os.symlink("real", self.path("CUST.XG1"))
        self.assertEqual(self.lookup("CUST"), b".XG1\r\n")

    def test_relative_and_backslash_paths(self):
        self.make({"CUST.XG5": index_file(b"ascii", b"By City")}, where="data/sub")
        os.mkdir(self.path("out"))
        self.assertEqual(self.lookup("data\\sub\\CUST.db", out="out\\r.txt"), b".XG5\r\n")
        self.assertEqual(self.lookup("data/sub/CUST", out="out/r.txt"), b".XG5\r\n")

    def test_a_folder_not_there_stops_one_without_the_tables_files_answers(self):
        # A share that is not mounted looks exactly like a missing folder:
        # no ".X00" may stand for it.
        result = run(["nowhere/CUST.db", "ascii", "By City", "result.txt"], cwd=self.tmp)
        self.assertEqual((result.returncode, result.stdout),
                         (3, b"Runtime error 003 at 0003:0004.\r\n"), result.stderr)
        self.assertFalse(os.path.exists(self.path("result.txt")))
        self.make({"ORDERS.db": b"rows", "ORDERS.XG0": index_file(b"ascii", b"By City")},
                  where="other")
        self.assertEqual(self.lookup("other/CUST.db"), b".X00\r\n")

    def test_old_longer_result_file_is_replaced(self):
        write(self.path("result.txt"), b"old content, longer than one line\r\n" * 10)
        self.assertEqual(self.lookup("CUST"), b".X00\r\n")

    def test_result_to_standard_output(self):
        write(self.path("CUST.XG1"), index_file(b"ascii", b"By City"))
        # A result name that is empty, blank, or a pair of double quotes
        # around nothing or a blank: no file is named.
        calls = [run(args, cwd=self.tmp) for args in (["CUST", "ascii", "By City"],
                                                     ["CUST", "ascii", "By City", " "])]
        quoted = ['""', '" "']
        calls += [run([], cwd=self.tmp, cmd=launched('morlent CUST ascii "By City" ' + name))
                  if WINDOWS else run(["CUST", "ascii", "By City", name], cwd=self.tmp)
                  for name in quoted]
        for result in calls:
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (0, b".XG1\r\n", b""))
        self.assertEqual(os.listdir(self.tmp), ["CUST.XG1"])

    def test_caller_quoted_tail(self):
        write(self.path("CUST.XG1"), index_file(b"ascii", b"By City"))
        result = run(['CUST ascii "by city" out.txt'], cwd=self.tmp)
        self.assertEqual(result.returncode, 0)
        with open(self.path("out.txt"), "rb") as f:
            self.assertEqual(f.read(), b".XG1\r\n")

    def test_unreadable_candidate_is_passed_over_but_never_answered_for(self):
        only_on_linux(self, "the case sets Linux permissions for another user")
        prefix = unprivileged()
        if prefix is None:
            self.skipTest("needs root to act as another user")
        self.make({"CUST.XG0": index_file(b"ascii", b"By City"),
                   "CUST.XG1": index_file(b"ascii", b"By City"),
                   "CUST.XG2": index_file(b"ascii", b"By City")})
        os.chmod(self.path("CUST.XG0"), 0o000)  # unreadable
        os.chmod(self.path("CUST.XG1"), 0o444)  # read-only: still found
        os.chmod(self.path("CUST.XG2"), 0o000)
        binary = self.path("morlent")
        shutil.copy(MORLENT, binary)
        result = run([], cwd=self.tmp, cmd=command(["CUST", "ascii", "By City"], binary, prefix))
        self.assertEqual((result.returncode, result.stdout), (0, b".XG1\r\n"))
        # The only match the user may not read: its answer is unknown.
        os.chmod(self.path("CUST.XG1"), 0o000)
        result = run([], cwd=self.tmp, cmd=command(["CUST", "ascii", "By City"], binary, prefix))
        self.assertEqual((result.returncode, result.stdout),
                         (5, b"Runtime error 005 at 0003:0002.\r\n"))
        # Nor may a folder the user may not list answer ".X00".
        self.make({"CUST.XG1": index_file(b"ascii", b"By City")}, where="locked")
        os.chmod(self.path("locked"), 0o711)
        result = run([], cwd=self.tmp, cmd=command(["locked/CUST", "ascii", "By City"], binary,
                                                   prefix))
        self.assertEqual((result.returncode, result.stdout),
                         (5, b"Runtime error 005 at 0003:0004.\r\n"))


class Callers(TempDirTest):
    """Every kind of caller's command line names the items it meant: a path
    with blanks, an empty item, a quoted result path, the whole line as one
    argument, the argument lists of Python, .NET and PowerShell, and the
    lines typed for DOS."""

    def setUp(self):
        super().setUp()
        for folder in ("Data", "My Data"):
            os.mkdir(os.path.join(self.tmp, folder))
            for name, data in (("CUST.db", b"rows"),
                               ("CUST.XG0", index_file(b"ascii", b"By Name")),
                               ("CUST.XG1", index_file(b"ascii", b"By City")),
                               ("CUST.XG2", index_file(b"ascii", b"ByCity")),
                               # Found for an empty sort order: its label is
                               # the string after the name strings.
                               ("CUST.XG3", header_block(strings(b"CUSTOMER", b"By City"))),
                               # Labels with a double quote of their own, and
                               # the one a quote-split reading takes instead.
                               ("CUST.XG4", index_file(b"ascii", b'By "City"')),
                               ("CUST.XG5", index_file(b"ascii", b'12" Pipe')),
                               ("CUST.XH1", index_file(b"ascii", b'"Big" City')),
                               ("CUST.XH2", index_file(b"ascii", b"Big")),
                               ("CUST.XH3", index_file(b"ascii", b'a\\"b')),
                               ("CUST.XH0", index_file(b"ascii", b"City"))):
                write(os.path.join(self.tmp, folder, name), data)
        os.mkdir(os.path.join(self.tmp, "Out Dir"))

    def result_file(self, out):
        path = os.path.join(self.tmp, out.replace("\\", "/"))
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        return data

    def check(self, result, out, answer):
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(self.result_file(out), answer)
        self.assertEqual(result.stdout, b"")

    # (what a wrong answer would show, the arguments a caller passes, the
    # result file, its line)
    ARGUMENT_CASES = [
        ("a table path with blanks", ["My Data/CUST.db", "ascii", "By City", "r1.txt"],
         "r1.txt", b".XG1\r\n"),
        ("a quoted result path beside a bare label",
         ["Data\\CUST.db", "ascii", "ByCity", "Out Dir\\L3.TXT"], "Out Dir/L3.TXT", b".XG2\r\n"),
        ("a quoted table path beside a bare label", ["My Data\\CUST", "ascii", "ByCity", "R8.TXT"],
         "R8.TXT", b".XG2\r\n"),
        ("an empty item shifts nothing", ["My Data/CUST", "", "By City", "r2.txt"], "r2.txt",
         b".XG3\r\n"),
        ("the rest of the arguments is the result file",
         ["Data/CUST", "ascii", "By City", "Out", "Dir/r3.txt"], "Out Dir/r3.txt", b".XG1\r\n"),
        ("the whole line as one argument", ['Data/CUST ascii "By City" r4.txt'], "r4.txt",
         b".XG1\r\n"),
        ("the sort order left out, as DOS callers did: the label's first word",
         ["Data/CUST", '"By', 'City"', "o1.txt"], "o1.txt", b".X00\r\n"),
        ("the whole line as one argument, the result name quoted",
         ['Data/CUST ascii "By City" "Out Dir/r5.txt"'], "Out Dir/r5.txt", b".XG1\r\n"),
    ]

    def test_argument_lists(self):
        # On Linux the arguments themselves; on Windows both the line a cmd
        # user types and the one Python builds from a list (as .NET and
        # PowerShell do: only items with blanks, or empty, are quoted).
        lines = [("typed", command)] + ([("list", lambda args: launched(
            "morlent " + subprocess.list2cmdline(args)))] if WINDOWS else [])
        for fault, args, out, answer in self.ARGUMENT_CASES:
            for how, make in lines:
                with self.subTest(fault, caller=how):
                    self.check(run([], cwd=self.tmp, cmd=make(args)), out, answer)

    # Items with double quotes of their own, as a list caller passes them:
    # the arguments on Linux, the line Python builds from the list on
    # Windows (a quote inside an item escaped as \"). (what a wrong answer
    # would show, the items, the result file, its line)
    LIST_CASES = [
        ("a label with quotes read as DOS read it", ["Data/CUST", "ascii", 'By "City"', "r1.txt"],
         "r1.txt", b".XG4\r\n"),
        ("a label with one quote taken for no label", ["Data/CUST", "ascii", '12" Pipe', "r2.txt"],
         "r2.txt", b".XG5\r\n"),
        ("a quoted label's last word taken into the result name",
         ["Data/CUST", "ascii", 'By "City" Zone', "r3.txt"], "r3.txt", b".X00\r\n"),
        ("a table path with blanks cut at its first blank",
         ["My Data/CUST", "ascii", 'By "City"', "r4.txt"], "r4.txt", b".XG4\r\n"),
        ("an empty sort order read as a DOS line", ["Data/CUST", "", "By City", "r5.txt"],
         "r5.txt", b".XG3\r\n"),
        ("an empty sort order before a bare label", ["Data/CUST", "", "ByCity", "r6.txt"],
         "r6.txt", b".X00\r\n"),
        ("a result name the caller wrapped in quotes", ["Data/CUST", "ascii", "By City", '"r7.txt"'],
         "r7.txt", b".XG1\r\n"),
        ("a label opening with its own quotes read as a DOS label",
         ["Data/CUST", "ascii", '"Big" City', "r8.txt"], "r8.txt", b".XH1\r\n"),
        ("a label with a backslash before its quote",
         ["Data/CUST", "ascii", 'a\\"b', "r9.txt"], "r9.txt", b".XH3\r\n"),
    ]

    def list_command(self, args, quote=subprocess.list2cmdline):
        if WINDOWS:
            return launched("morlent " + quote(args))
        return command(args)

    def test_items_with_quotes_of_their_own(self):
        before = sorted(os.listdir(self.tmp))
        # On Windows, the lines Python's list2cmdline writes, and those of
        # .NET (ArgumentList, and its Arguments escaping) and PowerShell 7.3
        # and later, which quote alike.
        for quote in (subprocess.list2cmdline,) + ((dotnet_line,) if WINDOWS else ()):
            for fault, args, out, answer in self.LIST_CASES:
                with self.subTest(fault, quote=quote.__name__):
                    self.check(run([], cwd=self.tmp, cmd=self.list_command(args, quote)), out,
                               answer)
            # A label that opens with a quote it never closes names no lookup.
            with self.subTest("a quote never closed", quote=quote.__name__):
                result = run([], cwd=self.tmp,
                             cmd=self.list_command(["Data/CUST", "ascii", '"City', "r0.txt"], quote))
                self.assertEqual((result.returncode, result.stderr), (125, USAGE))
            self.assertEqual(sorted(os.listdir(self.tmp)), before)
        # Three items: a label opening with its quote was quoted by hand, and
        # the rest of the third item is the result file, as the caller table
        # says.
        result = run([], cwd=self.tmp, cmd=self.list_command(["Data/CUST", "ascii", '"By City" r10.txt']))
        self.check(result, "r10.txt", b".XG1\r\n")
        # An empty item and a label, no result file: the line on standard output.
        result = run([], cwd=self.tmp, cmd=self.list_command(["Data/CUST", "", "By City"]))
        self.assertEqual((result.returncode, result.stdout), (0, b".XG3\r\n"))
        self.assertEqual(sorted(os.listdir(self.tmp)), before)  # no file named by a label

    # (the arguments, the exit status, what the result file then holds:
    # None when the old line must stay). r.txt holds a stale line before
    # each; a refused call changes and creates nothing.
    OPTION_CASES = [
        (["--", "Data/CUST", "ascii", "By City", "r.txt"], 0, b".XG1\r\n"),
        (["--foo", "Data/CUST", "ascii", "By City", "r.txt"], 125, None),
        (["--explian", "Data/CUST", "ascii", "By City", "r.txt"], 125, None),
        (["--Explain", "Data/CUST", "ascii", "By City", "r.txt"], 125, None),
        (["--explain=yes", "Data/CUST", "ascii", "By City", "r.txt"], 125, None),
        (["-explain", "Data/CUST", "ascii", "By City", "r.txt"], 125, None),
        # Its message repeats the word escaped: no terminal sequence gets out.
        (["--\x1b]0;x\x07\x1b[2J", "Data/CUST", "ascii", "By City", "r.txt"], 125, None),
        (["--CODEPAGE=437", "Data/CUST", "ascii", "By City", "r.txt"], 125, None),
        (["--help", "Data/CUST", "ascii", "By_City", "r.txt"], 125, None),
        (["Data/CUST", "ascii", "By City", "r.txt", "--explain"], 0, b".XG1\r\n"),
        (["Data/CUST", "ascii", "By City", "--explain", "r.txt"], 0, b".XG1\r\n"),
        (["Data/CUST", "ascii", "By City", "r.txt", "--explian"], 125, None),
        (["Data/CUST", "ascii", "By City", "r.txt", "--version"], 125, None),
    ]

    def test_options(self):
        before = sorted(os.listdir(self.tmp)) + ["r.txt"]
        for args, status, answer in self.OPTION_CASES:
            with self.subTest(args=args):
                write(os.path.join(self.tmp, "r.txt"), b".XG9\r\n")
                result = run(args, cwd=self.tmp)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                self.assertEqual(result.stdout, b"")
                self.assertEqual(sorted(os.listdir(self.tmp)), before)
                with open(os.path.join(self.tmp, "r.txt"), "rb") as f:
                    self.assertEqual(f.read(), answer or b".XG9\r\n")
                if status == 125:
                    self.assertRegex(result.stderr, rb"^morlent: .*--help" + LINE_END + b"$")
                    self.assertNotIn(b"\x1b", result.stderr)
                elif "--explain" in args:
                    self.assertIn(b"match: ", result.stderr)

    def test_result_file_is_never_a_table_file(self):
        data = os.path.join(self.tmp, "Data")
        os.link(os.path.join(data, "CUST.XG1"), os.path.join(self.tmp, "link.txt"))
        os.link(os.path.join(data, "CUST.db"), os.path.join(self.tmp, "db.txt"))
        write(os.path.join(data, "CUST.PX"), b"primary")
        if not WINDOWS:
            os.mkfifo(os.path.join(self.tmp, "fifo"))
            # Links in the result's place: the write follows them.
            os.symlink("../Data/CUST.db", os.path.join(self.tmp, "Out Dir", "to-db.txt"))
            os.symlink("to-db.txt", os.path.join(self.tmp, "Out Dir", "chain.txt"))
            os.symlink("../Data/CUST.XG7", os.path.join(self.tmp, "Out Dir", "dangling.txt"))
            os.symlink("Data", os.path.join(self.tmp, "Folder Link"))
        sep = "\\" if WINDOWS else "/"

        def contents():
            files = {}
            for folder in ("Data", "My Data"):
                for name in os.listdir(os.path.join(self.tmp, folder)):
                    with open(os.path.join(self.tmp, folder, name), "rb") as f:
                        files[folder, name] = f.read()
            return files
        before = contents()
        cases = [
            # (what a wrong answer would destroy, the result file, its status)
            ("the table's own index file", "Data/CUST.XG1", 5),
            ("the table file, smaller than any index", "Data/CUST.db", 5),
            ("an index file the table does not have yet", "Data/cust.XG9", 5),
            ("an index file by another spelling",
             sep.join(["Data", "..", "Data", "cust.xg1"]), 5),
            ("a hard link to an index file", "link.txt", 5),
            ("a hard link to the table file, found by its identity", "db.txt", 5),
            ("the table's primary index, however small", "Data/CUST.PX", 5),
            ("an index file's companion the table does not have yet", "Data/cust.yg0", 5),
            ("nothing: a name below the companions'", "Data/CUST.YF0", 0),
            ("another table's index file", "My Data/CUST.XG1", 5),
            ("nothing: a new file", "Out Dir/new.txt", 0),
            ("nothing: a file of another table's name", "Data/CUSTOMER.XG1", 0),
        ] + ([] if WINDOWS else [
            ("the table file through a link", "Out Dir/to-db.txt", 5),
            ("the table file through a chain of links", "Out Dir/chain.txt", 5),
            ("a new index file made through a dangling link", "Out Dir/dangling.txt", 5),
            ("an index name in the table's folder through a linked folder",
             "Folder Link/CUST.XG8", 5),
        ])
        for fault, out, status in cases:
            with self.subTest(fault):
                result = run(["Data/CUST", "ascii", "By City", out], cwd=self.tmp)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                if status:
                    self.assertEqual(result.stdout, b"Runtime error 005 at 0002:0002.\r\n")
                else:
                    self.assertEqual(self.result_file(out), b".XG1\r\n")
                self.assertEqual(contents(), before)
        self.assertEqual(os.path.getsize(os.path.join(self.tmp, "link.txt")), 2048)
        self.assertEqual(os.path.getsize(os.path.join(self.tmp, "db.txt")), 4)
        # Standard output appended to a table file: refused before the line
        # is written; to a log, however long, the answer is appended.
        log = os.path.join(self.tmp, "answers.txt")
        write(log, b"x" * 4096)
        # The index files the search opens: the match and those listed before it.
        listed = [n for n in listing(data) if n.startswith("CUST.X")]
        opened = listed[:listed.index("CUST.XG1") + 1]
        for out, status in ([("Data/CUST.db", 5)] + [("Data/" + n, 5) for n in opened] +
                            [("answers.txt", 0)]):
            with self.subTest("standard output appended to " + out):
                with open(os.path.join(self.tmp, out), "ab") as f:
                    result = run(["Data/CUST", "ascii", "By City"], cwd=self.tmp, stdout=f)
                # The report too goes to standard error, not into the file.
                self.assertEqual((result.returncode, result.stderr),
                                 (status, b"Runtime error 005 at 0002:0002.\r\n" if status else b""))
                self.assertEqual(contents(), before)
        with open(log, "rb") as f:
            self.assertEqual(f.read(), b"x" * 4096 + b".XG1\r\n")
        if not WINDOWS:
            # A FIFO is not opened by the look: its reader gets the line.
            fifo = os.path.join(self.tmp, "fifo")
            with ThreadedRead(fifo) as reader:
                result = run(["Data/CUST", "ascii", "By City", fifo], cwd=self.tmp)
            self.assertEqual((result.returncode, reader.data), (0, b".XG1\r\n"))

    def test_tab_in_a_table_path(self):
        only_on_linux(self, "no Windows name holds a tab")
        os.rename(os.path.join(self.tmp, "My Data"), os.path.join(self.tmp, "My\tData"))
        self.check(run(["My\tData/CUST", "ascii", "By City", "r.txt"], cwd=self.tmp), "r.txt",
                   b".XG1\r\n")

    def test_windows_lines(self):
        if not WINDOWS:
            self.skipTest("only Windows hands over the raw line")
        cases = [
            ('morlent "My Data\\CUST.db" ascii "By City" R1.TXT', "R1.TXT", b".XG1\r\n"),
            ('morlent Data\\CUST.db ascii "By City" "Out Dir\\R.TXT"', "Out Dir/R.TXT",
             b".XG1\r\n"),
            ('morlent Data\\CUST.db ascii ByCity "Out Dir\\L3.TXT"', "Out Dir/L3.TXT",
             b".XG2\r\n"),
            ('morlent "My Data\\CUST" ascii ByCity R8.TXT', "R8.TXT", b".XG2\r\n"),
            ('morlent "Data\\CUST" "ascii" "By City" "Out Dir\\all.txt"', "Out Dir/all.txt",
             b".XG1\r\n"),
            ('morlent --explain "My Data\\CUST" ascii "By City" ex.txt', "ex.txt", b".XG1\r\n"),
            # DOS-shaped lines keep the DOS reading, quirks and all.
            ('morlent Data\\CUST ascii "By City"q1.txt', "q1.txt", b".XG1\r\n"),
            ('morlent\tData\\CUST\tascii\t"By City" q2.txt', "q2.txt", b".XG1\r\n"),
            ('morlent Data\\CUST ascii "By City" q3"x', 'q3"x', None),
            # Empty variables before the label: no lookup, where DOS answered
            # ".X00" for the table '"By'.
            ('morlent   "By City" q4.txt', "q4.txt", 125),
        ]
        for line, out, answer in cases:
            with self.subTest(line):
                result = run([], cwd=self.tmp, cmd=launched(line))
                if answer == 125:
                    self.assertEqual((result.returncode, result.stderr), (125, USAGE))
                    self.assertFalse(os.path.exists(os.path.join(self.tmp, out)))
                elif answer is None:  # no Windows name holds a double quote
                    self.assertEqual(result.returncode, 123, result.stdout)
                    self.assertEqual(result.stdout, b"Runtime error 123 at 0002:0002.\r\n")
                else:
                    self.check(result, out, answer)

    def test_batch_file_through_cmd(self):
        if not WINDOWS:
            self.skipTest("cmd.exe is Windows'")
        exe = "Z:" + os.path.abspath(MORLENT).replace("/", "\\")
        # Each call's status goes to a file of its own; the last is the job's.
        calls = [('"My Data\\CUST.db" ascii "By City" R2.TXT --explain 2>nul', "s2", b"0"),
                 ('--foo Data\\CUST ascii "By City" R3.TXT 2>nul', "s3", b"125"),
                 ('Data\\CUST ascii "By City" Data\\CUST.XG1 >nul', "s4", b"5"),
                 ('-- Data\\CUST ascii "By City" R5.TXT', "s5", b"0")]
        job = ['@echo off'] + ['"%s" %s\r\n>%s.txt echo %%ERRORLEVEL%%' % (exe, line, status)
                               for line, status, _ in calls]
        job += ['"%s" "My Data\\CUST.db" ascii "By City" "Out Dir\\R1.TXT"' % exe,
                "exit /b %ERRORLEVEL%", ""]
        with open(os.path.join(self.tmp, "job.bat"), "wb") as f:
            f.write("\r\n".join(job).encode())
        result = run([], cwd=self.tmp, cmd=launched("cmd /c job.bat", "cmd"))
        self.check(result, "Out Dir/R1.TXT", b".XG1\r\n")
        for _, status, code in calls:
            self.assertEqual(self.result_file(status + ".txt").strip(), code, status)
        self.assertEqual((self.result_file("R2.TXT"), self.result_file("R5.TXT")),
                         (b".XG1\r\n", b".XG1\r\n"))
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "R3.TXT")))
        with open(os.path.join(self.tmp, "Data", "CUST.XG1"), "rb") as f:
            self.assertEqual(len(f.read()), 2048)

    def test_table_named_by_its_short_name(self):
        if not WINDOWS:
            self.skipTest("only Windows gives files 8.3 short names")
        folder = os.path.join(self.tmp, "Data")
        for name in ("CUST.XG0", "CUST.XG1", "CUST.XG2", "CUST.XG3"):
            os.rename(os.path.join(folder, name), os.path.join(folder, "CUSTOMERS" + name[4:]))
        os.rename(os.path.join(folder, "CUST.db"), os.path.join(folder, "CUSTOMERS.db"))
        listed = run([], cmd=RUNNER + [LAUNCHER, "--short", os.path.join(folder, "CUSTOMERS.db")])
        short = listed.stdout.decode().strip()
        if listed.returncode != 0 or short.upper() == "CUSTOMERS.DB":
            self.skipTest("this file system gives no short names: %r" % (listed.stdout + listed.stderr))
        result = run([], cwd=self.tmp, cmd=launched('morlent Data\\%s ascii "By City" r.txt' % short))
        self.check(result, "r.txt", b".XG1\r\n")
        # A long name with dots: its short name stands for the table cust.v2.
        for name in os.listdir(folder):
            os.rename(os.path.join(folder, name), os.path.join(folder, "cust.v2" + name[9:]))
        listed = run([], cmd=RUNNER + [LAUNCHER, "--short", os.path.join(folder, "cust.v2.db")])
        short = listed.stdout.decode().strip()
        self.assertNotIn(".v2", short, "no short name was made")
        result = run([], cwd=self.tmp, cmd=launched('morlent Data\\%s ascii "By City" r.txt' % short))
        self.check(result, "r.txt", b".XG1\r\n")

    def test_windows_spellings_of_a_table_file(self):
        # Every other way Windows names the table's files is judged by what
        # the system resolves it to: none may be written.
        if not WINDOWS:
            self.skipTest("Windows' own spellings of a name")
        folder = os.path.join(self.tmp, "Data")
        os.rename(os.path.join(folder, "CUST.db"), os.path.join(folder, "CUSTOMERS.db"))
        os.rename(os.path.join(folder, "CUST.XG1"), os.path.join(folder, "CUSTOMERS.XG1"))
        # A companion too small to be refused for its size: only its name
        # tells, and its short name must be made long to tell it.
        write(os.path.join(folder, "CUSTOMERS.YG1"), b"small")
        os.mkdir(os.path.join(self.tmp, "Long Folder Name"))

        def short(path):
            listed = run([], cmd=RUNNER + [LAUNCHER, "--short", path])
            if listed.returncode != 0:
                self.skipTest("no short name here: %r" % listed.stderr)
            return listed.stdout.decode().strip()
        db, data = short(os.path.join(folder, "CUSTOMERS.db")), short(self.tmp + "/Long Folder Name")
        companion = short(os.path.join(folder, "CUSTOMERS.YG1"))
        if db.upper() == "CUSTOMERS.DB":
            self.skipTest("this file system gives no short names")
        os.rmdir(os.path.join(self.tmp, "Long Folder Name"))
        os.rename(folder, os.path.join(self.tmp, "Long Folder Name"))
        table = "Long Folder Name\\CUSTOMERS"
        # Another drive letter for the same folder, as subst or a mapped
        # drive gives one.
        drive = os.path.join(os.environ["WINEPREFIX"], "dosdevices", "m:")
        os.symlink(self.tmp, drive)
        self.addCleanup(os.remove, drive)

        def contents():
            where = os.path.join(self.tmp, "Long Folder Name")
            return {n: open(os.path.join(where, n), "rb").read() for n in sorted(os.listdir(where))}
        before = contents()
        cases = [
            # (what a wrong answer would destroy, the table, the result file)
            ("the .db, its trailing dot dropped", table, "Long Folder Name\\CUSTOMERS.db."),
            ("the .db, its trailing blanks and dots dropped", table,
             '"Long Folder Name\\CUSTOMERS.db . ."'),
            ("the .db by its short name", table, "Long Folder Name\\" + db),
            ("a small companion by its short name", table, "Long Folder Name\\" + companion),
            ("the same in other letters", table, "Long Folder Name\\" + companion.lower()),
            ("the .db by its long name, the table by its short one",
             "Long Folder Name\\" + db[:-3], "Long Folder Name\\CUSTOMERS.db"),
            ("an index name, the folder by its short name", table, data + "\\CUSTOMERS.XG9"),
            ("an index name through another drive letter", table,
             "M:\\Long Folder Name\\CUSTOMERS.XG9"),
            ("the .db through the folder's \\\\?\\ spelling", table,
             '"\\\\?\\Z:%s\\Long Folder Name\\CUSTOMERS.db"' % self.tmp.replace("/", "\\")),
            ("a new index file, its trailing dot dropped", table,
             "Long Folder Name\\CUSTOMERS.XG9."),
        ]
        for fault, typed_table, out in cases:
            with self.subTest(fault):
                result = run([], cwd=self.tmp,
                             cmd=launched('morlent "%s" ascii "By City" %s' % (typed_table, out)))
                self.assertEqual((result.returncode, result.stdout),
                                 (5, b"Runtime error 005 at 0002:0002.\r\n"), result.stderr)
                self.assertEqual(contents(), before)
        # The answer itself is found as before.
        result = run([], cwd=self.tmp, cmd=launched('morlent "%s" ascii "By City" r.txt' % table))
        self.check(result, "r.txt", b".XG1\r\n")


KNOWN_PAGES = (b"437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, "
               b"869, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, "
               b"1258")


class CodePages(TempDirTest):
    """Labels beyond ASCII, compared in the code page the table was written in."""

    def test_cases(self):
        cases = [
            # (what a wrong answer would show, the option, the typed label,
            # the label's bytes in the header, whether it matches)
            ("Western DOS", ["--codepage=850"], "Caf\u00e9", b"Caf\x82", True),
            ("Western Windows", ["--codepage", "1252"], "Caf\u00e9", b"Caf\xe9", True),
            ("another page's bytes", ["--codepage=1252"], "Caf\u00e9", b"Caf\x82", False),
            ("Central European", ["--codepage=852"], "\u0141\u00f3d\u017a", b"\x9d\xa2d\xab", True),
            ("Cyrillic", ["--codepage=866"], "\u0413\u043e\u0440\u043e\u0434",
             b"\x83\xae\xe0\xae\xa4", True),
            ("Greek", ["--codepage=737"], "\u0391\u03b8\u03ae\u03bd\u03b1",
             b"\x80\x9f\xe3\xa4\x98", True),
            ("Nordic", ["--codepage=865"], "S\u00f8k", b"S\x9bk", True),
            ("the euro in 858", ["--codepage=858"], "\u20acuro", b"\xd5uro", True),
            ("the euro in 1252", ["--codepage=1252"], "\u20acuro", b"\x80uro", True),
            ("a character the page lacks is no ?", ["--codepage=437"], "Caf\u20ac", b"Caf?", False),
            ("only ASCII letters fold", ["--codepage=850"], "caf\u00e9", b"CAF\x90", False),
            ("ASCII letters fold", ["--codepage=850"], "caf\u00e9", b"CAF\x82", True),
            # Double-byte pages: a trail byte that is an ASCII letter stays.
            ("Japanese, lower-case trail bytes", ["--codepage=932"],
             "\u9867\u5ba2\u30c7\u30fc\u30bf", "顧客データ".encode("cp932"), True),
            ("Japanese, the trail bytes folded", ["--codepage=932"],
             "\u9867\u5ba2\u30c7\u30fc\u30bf", b"\x8c\xda\x8b\x51\x83\x46\x81\x5b\x83\x5e",
             False),
            ("Traditional Chinese", ["--codepage=950"], "By \u53f0", b"By \xa5\x78", True),
            ("Simplified Chinese", ["--codepage=936"], "\u5ba2\u6237", b"\xbf\xcd\xbb\xa7", True),
            ("Korean", ["--codepage=949"], "\ud55c\uad6d", b"\xc7\xd1\xb1\xb9", True),
            # Linux takes the bytes as typed when no page is named.
            ("bytes as typed", [], os.fsdecode(b"Caf\x82"), b"Caf\x82", True)
            if not WINDOWS else None,
            ("UTF-8 as typed", [], "Caf\u00e9", b"Caf\x82", False) if not WINDOWS else None,
        ]
        for fault, option, label, header, matches in filter(None, cases):
            with self.subTest(fault):
                case = os.path.join(self.tmp, str(len(os.listdir(self.tmp))))
                os.mkdir(case)
                write(os.path.join(case, "CUST.XG1"), index_file(b"ascii", header))
                result = run(option + ["CUST", "ascii", label, "out.txt"], cwd=case)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                with open(os.path.join(case, "out.txt"), "rb") as f:
                    self.assertEqual(f.read(), b".XG1\r\n" if matches else b".X00\r\n")

    def test_windows_trace_in_the_lookups_page(self):
        # Without a console the trace is written in the page the lookup
        # compares in, so that what it shows of a header reads as the header
        # does; a character that page lacks is escaped, never a look-alike.
        if not WINDOWS:
            self.skipTest("Linux writes the trace as the bytes it holds")
        write(os.path.join(self.tmp, "\u0e44\u0e17\u0e22.XG1"),
              index_file(b"ascii", "顧客".encode("cp932")))
        result = run(["--explain", "--codepage=932", "*", "ascii", "By City", "out.txt"],
                     cwd=self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        thai = shown_bytes("\u0e44\u0e17\u0e22".encode())
        self.assertIn(thai + b'.XG1: index file, rejected: label after the sort order is "'
                      + "顧客".encode("cp932") + b'"', result.stderr)

    def test_unknown_code_page(self):
        for option, said in ((["--codepage=65001"], b'morlent: unknown code page "65001"; known: '),
                             (["--codepage", "x"], b'morlent: unknown code page "x"; known: '),
                             (["--explain", "--codepage"], b"morlent: --codepage needs a code page: "
                                                           b"one of "),
                             # Text around the number is no code page.
                             (["--codepage=437x"], b'morlent: unknown code page "437x"; known: '),
                             (["--codepage=+437"], b'morlent: unknown code page "+437"; known: '),
                             (["--codepage=-437"], b'morlent: unknown code page "-437"; known: '),
                             (["--codepage", "4 37"], b'morlent: unknown code page "4 37"; known: '),
                             (["--codepage", " 437"], b'morlent: unknown code page " 437"; known: '),
                             (["--codepage", "437 "], b'morlent: unknown code page "437 "; known: ')):
            result = run(option + ["CUST", "ascii", "L", "out.txt"] * (option[-1] != "--codepage"),
                         cwd=self.tmp)
            self.assertEqual((result.returncode, result.stdout, result.stderr),
                             (125, b"", said + KNOWN_PAGES + LINE_END), option)
        self.assertEqual(os.listdir(self.tmp), [])

    def test_trace_shows_header_text_as_text(self):
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By Caf\x90"))
        write(os.path.join(self.tmp, "CUST.XG2"), index_file(b"ascii", b"By Caf\x82"))
        order = [n for n in listing(self.tmp) if n.startswith("CUST.")]
        lines = {"CUST.XG1": 'CUST.XG1: index file, rejected: label after the sort order is '
                             '"By Caf\u00c9", before it "CUSTOMER"; wanted "BY CAF\u00e9"',
                 "CUST.XG2": 'CUST.XG2: index file, match: label after the sort order is '
                             '"By Caf\u00e9"'}
        expected = [lines[n] for n in order[:order.index("CUST.XG2") + 1]]
        for options in (["--codepage=850", "--explain"], ["--explain", "--codepage", "850"]):
            result = run(options + ["CUST", "ascii", "By Caf\u00e9", "out"], cwd=self.tmp)
            self.assertEqual(result.returncode, 0)
            # Without a console, as here, the trace is UTF-8 on Linux, and on
            # Windows in the page the lookup compares in.
            said = result.stderr.decode("cp850" if WINDOWS else "utf-8")
            self.assertEqual(said.split(LINE_END.decode())[:-1], expected, options)

    def test_trace_says_why_a_label_cannot_match(self):
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"Caf?"))
        result = run(["--explain", "--codepage=437", "CUST", "ascii", "Caf\u20ac", "out"],
                     cwd=self.tmp)
        # Written in 437 on Windows, which has no euro sign: escaped.
        euro = shown_bytes("\u20ac".encode()).decode() if WINDOWS else "\u20ac"
        self.assertEqual(result.stderr.decode(), 'the label "CAF%s" has a character that code '
                         "page 437 lacks, so no index file can match" % euro + LINE_END.decode())
        with open(os.path.join(self.tmp, "out"), "rb") as f:
            self.assertEqual(f.read(), b".X00\r\n")
        if not WINDOWS:
            # A UTF-8 script asking for a label written on DOS is told of the option.
            result = run(["--explain", "CUST", "ascii", "Caf\u00e9", "out"], cwd=self.tmp)
            self.assertTrue(result.stderr.startswith(
                b"the sort order or the label holds bytes above 127, compared as typed; for a "
                b"table written in a DOS or Windows code page, name it with --codepage=N\n"),
                result.stderr)

    @serial
    def test_windows_console_code_page(self):
        # What chcp set is the page, as cmd reads the batch file in the OEM
        # page: yen, byte 157 in 437, is byte 190 in 850. The trace reads
        # right on the console and, in that page, in a file cmd redirected.
        if not WINDOWS:
            self.skipTest("chcp is Windows'")
        if shutil.which("script") is None:
            self.skipTest("script (util-linux) gives Wine the terminal its console needs")
        write(os.path.join(self.tmp, "CUST.XG3"), index_file(b"ascii", b"\xbe"))
        write(os.path.join(self.tmp, "CUST.XG4"), index_file(b"ascii", b"\x9d"))
        write(os.path.join(self.tmp, "CUST.XG5"), index_file(b"ascii", b"By Caf\x82"))
        exe = ("Z:" + os.path.abspath(MORLENT).replace("/", "\\")).encode()
        with open(os.path.join(self.tmp, "job.bat"), "wb") as f:
            f.write(b'@echo off\r\n"%s" CUST ascii "\x9d" before.txt\r\nchcp 850 >nul\r\n'
                    b'"%s" CUST ascii "\x9d" after.txt\r\n'
                    b'"%s" --explain CUST* ascii "By Caf\x82" r.txt 2> trace.txt\r\n' % (exe, exe, exe))
        runner = " ".join(shlex.quote(a) for a in RUNNER + ["cmd", "/c", "job.bat"])
        with tempfile.TemporaryFile() as screen:
            ran = subprocess.run(["script", "-qec", runner, "/dev/null"], cwd=self.tmp,
                                 stdin=subprocess.DEVNULL, stdout=screen, stderr=screen,
                                 timeout=120)
            screen.seek(0)
            shown = screen.read()[-300:]
        if not os.path.exists(os.path.join(self.tmp, "before.txt")):
            self.skipTest("script could not give the batch job a terminal here (status %d): %r"
                          % (ran.returncode, shown))
        with open(os.path.join(self.tmp, "before.txt"), "rb") as f:
            before = f.read()
        if before != b".XG4\r\n":
            self.skipTest("Wine gave the batch job no console of code page 437: %r" % before)
        with open(os.path.join(self.tmp, "after.txt"), "rb") as f:
            self.assertEqual(f.read(), b".XG3\r\n")
        with open(os.path.join(self.tmp, "trace.txt"), "rb") as f:
            self.assertIn(b'"By Caf\x82"', f.read())  # e-acute in 850, as the header holds it

    def run_at_console_page(self, page, line, out):
        """Runs morlent with the raw line at a console whose input code page
        is page; what it wrote to out and its trace, or a skip where script
        cannot give Wine's console a terminal."""
        if not WINDOWS:
            self.skipTest("console code pages are Windows'")
        if shutil.which("script") is None:
            self.skipTest("script (util-linux) gives Wine the terminal its console needs")
        fd, path = tempfile.mkstemp(dir=LINES)
        with os.fdopen(fd, "wb") as f:
            f.write(line.encode())
        runner = " ".join(shlex.quote(a) for a in RUNNER + [LAUNCHER, "--console-cp", str(page),
                                                             MORLENT, path])
        with tempfile.TemporaryFile() as screen:
            ran = subprocess.run(["script", "-qec", runner + " 2>trace.txt", "/dev/null"],
                                 cwd=self.tmp, stdin=subprocess.DEVNULL, stdout=screen,
                                 stderr=screen, timeout=120)
            screen.seek(0)
            shown = screen.read()[-300:]
        if not os.path.exists(os.path.join(self.tmp, out)):
            self.skipTest("script could not give the run a console at page %d here (status %d): "
                          "%r" % (page, ran.returncode, shown))
        with open(os.path.join(self.tmp, out), "rb") as f, \
                open(os.path.join(self.tmp, "trace.txt"), "rb") as trace:
            return f.read(), trace.read()

    def test_windows_console_at_utf8_compares_in_the_oem_page(self):
        # A console at 65001 is no page DOS programs wrote headers in: the
        # label is written in the OEM page, and the trace says so.
        if WINDOWS:
            oem = run([], cmd=RUNNER + [LAUNCHER, "--oemcp"]).stdout.decode().strip()
            if oem != "437":
                self.skipTest("the case is written for OEM page 437, not %s" % oem)
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By Caf\x82"))  # 437
        answer, trace = self.run_at_console_page(
            65001, 'morlent --explain CUST ascii "By Caf\u00e9" r.txt', "r.txt")
        self.assertEqual(answer, b".XG1\r\n")
        self.assertIn(b"the console's code page 65001 is no page index files were written in, "
                      b"so the sort order and the label are compared in the OEM code page 437",
                      trace)

    def test_windows_double_byte_console_page_the_program_does_not_carry(self):
        # Johab (1361) through the system: its lead bytes come from the
        # system, so no trail byte is taken for a letter and upper-cased.
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"\x89\x41"))  # ge
        write(os.path.join(self.tmp, "CUST.XG2"), index_file(b"ascii", b"\x89\x61"))  # gyeo
        for label, out, answer in (("\uac8c", "r1.txt", b".XG1\r\n"),
                                   ("\uaca8", "r2.txt", b".XG2\r\n")):
            with self.subTest(label):
                got, _ = self.run_at_console_page(
                    1361, 'morlent CUST ascii "%s" %s' % (label, out), out)
                self.assertEqual(got, answer)


# System call numbers, as /proc/PID/syscall shows them.
SYSCALLS = {"x86_64": {"openat": "257", "write": "1"}, "aarch64": {"openat": "56", "write": "64"}}


def wait_until_blocked(test, process, call):
    """Returns once process sleeps in the system call named call; skips the
    test when that cannot be seen."""
    numbers = SYSCALLS.get(platform.machine())
    if numbers is None:
        test.skipTest("no system call numbers known for " + platform.machine())
    binary = os.path.realpath(MORLENT)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        if blocked_in_open(process.pid, binary, numbers[call]):
            return
        time.sleep(0.01)
    test.skipTest("cannot see the process blocked in " + call)


def traced(test, args, cwd, *options, stdout=subprocess.PIPE, preexec_fn=None):
    """Runs morlent natively under strace with options; skips the test where
    strace cannot trace."""
    only_on_linux(test, "strace traces Linux system calls")
    only_natively(test, "strace would see the emulator's calls, not the program's")
    if shutil.which("strace") is None:
        test.skipTest("strace is needed")
    result = subprocess.run(["strace", "-f", *options, MORLENT, *args], cwd=cwd,
                            stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, timeout=60, preexec_fn=preexec_fn)
    if b"PTRACE" in result.stderr or b"Operation not permitted" in result.stderr:
        test.skipTest("this machine does not allow ptrace: %r" % result.stderr)
    return result


class OnlyWhatItShould(TempDirTest):
    """Nothing opened but regular files, no answer without a look, an
    interrupt that always ends the run, and what was written never written
    again."""

    MATCH = index_file(b"ascii", b"By City")

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def result_file(self, name="r"):
        with open(self.path(name), "rb") as f:
            return f.read()

    @serial
    def test_only_regular_files_are_opened(self):
        only_on_linux(self, "the case makes FIFOs and links to devices")
        os.mkfifo(self.path("CUST.XG2"))
        os.symlink("CUST.XG2", self.path("CUST.XG3"))  # a link to the FIFO
        os.symlink("/dev/null", self.path("CUST.XG4"))  # a link to a device
        write(self.path("real"), self.MATCH)
        os.symlink("real", self.path("CUST.XG5"))  # a link to a file: found
        log = self.path("log")
        result = traced(self, ["CUST", "ascii", "By City", "r"], self.tmp, "-e", "trace=open,openat",
                        "-o", log)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.result_file(), b".XG5\r\n")
        with open(log) as f:
            opened = [line for line in f if "CUST.XG" in line]
        self.assertEqual([line for line in opened if "CUST.XG5" not in line], [], opened)

    @serial
    def test_index_files_of_a_deep_folder_are_opened_where_listed(self):
        # The folder's path is short enough to list, its index files' paths
        # are too long to open: opened relative to the listed folder, they
        # are found.
        only_on_linux(self, "Windows paths are made absolute with their own prefix")
        table = "T" * 200
        folder = os.path.join(*["d%02d" % i + "x" * 196 for i in range(20)])
        os.makedirs(self.path(folder))
        where = os.open(self.path(folder), os.O_RDONLY | os.O_DIRECTORY)
        try:
            index = os.open(table + ".XG1", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=where)
            os.write(index, self.MATCH)
            os.close(index)
        finally:
            os.close(where)
        self.assertGreater(len(folder) + len(table) + 5, 4096)
        result = run([os.path.join(folder, table), "ascii", "By City", "r"], cwd=self.tmp)
        self.assertEqual((result.returncode, self.result_file()), (0, b".XG1\r\n"), result.stdout)

    @serial
    def test_out_of_descriptors_is_a_runtime_error(self):
        only_on_linux(self, "the descriptor limit is Linux's")
        only_natively(self, "the emulator holds descriptors of its own")
        if sanitized():
            self.skipTest("the sanitizers hold descriptors of their own")
        write(self.path("CUST.XG1"), self.MATCH)
        answers = {}
        for limit in (3, 4, 5):
            result = run(["CUST", "ascii", "By City"], cwd=self.tmp, preexec_fn=lambda:
                         resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit)))
            answers[limit] = (result.returncode, result.stdout)
        # 3: no descriptor for the folder; 4: none for the index file.
        report = (4, b"Runtime error 004 at 0001:0003.\r\n")
        self.assertEqual(answers, {3: report, 4: report, 5: (0, b".XG1\r\n")})

    @serial
    def test_interrupted_listing_goes_on(self):
        write(self.path("CUST.XG1"), self.MATCH)
        result = traced(self, ["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                        "-e", "inject=getdents64:error=EINTR:when=1")
        self.assertEqual((result.returncode, self.result_file()), (0, b".XG1\r\n"))

    @serial
    def test_what_was_written_is_never_written_again(self):
        # An interrupt that lands as a write ends, standard output a file.
        write(self.path("CUST.XG1"), self.MATCH)
        for args, line in ((["CUST", "ascii", "By City"], b".XG1\r\n"), ([], USAGE),
                           (["--version"], None)):
            with open(self.path("o"), "wb") as out:
                result = traced(self, args, self.tmp, "-o", "/dev/null",
                                "-e", "inject=write:signal=SIGINT:when=1", stdout=out)
            written = self.result_file("o")
            self.assertEqual(result.returncode, 255, args)
            if line is None:
                self.assertEqual(written.count(b"morlent "), 1, written)
            else:
                self.assertEqual(written, line, args)

    @serial
    def test_interrupt_ends_a_run_blocked_on_a_full_pipe(self):
        only_on_linux(self, "the pipe is filled from Linux")
        only_natively(self, "the emulator hides the call the program blocks in")
        write(self.path("CUST.XG1"), self.MATCH)
        read_end, write_end = os.pipe()
        os.set_blocking(write_end, False)
        try:
            while True:
                os.write(write_end, b"x" * 4096)
        except BlockingIOError:
            pass
        os.set_blocking(write_end, True)
        process = subprocess.Popen(
            [MORLENT, "CUST", "ascii", "By City"], cwd=self.tmp, stdin=subprocess.DEVNULL,
            stdout=write_end, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        os.close(write_end)
        try:
            wait_until_blocked(self, process, "write")
            process.send_signal(signal.SIGINT)
            status = process.wait(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(read_end)
        self.assertEqual(status, 255)

    def test_no_control_byte_reaches_the_answer(self):
        only_on_linux(self, "no Windows name holds a control byte")
        write(self.path("CUST.XG\n"), self.MATCH)
        write(self.path("CUST.XG\x7f"), self.MATCH)
        result = run(["CUST", "ascii", "By City", "r"], cwd=self.tmp)
        self.assertEqual((result.returncode, self.result_file()), (0, b".X00\r\n"))

    def test_names_opened_as_listed(self):
        # Windows drops trailing blanks and dots from a name it opens, unless
        # the name is given whole: "CUST.XG " must not be judged by CUST.XG's
        # header.
        write(self.path("CUST.XG "), index_file(b"ascii", b"Other"))
        write(self.path("CUST.XG"), self.MATCH)
        for label, answer in (("By City", b".X00\r\n"), ("Other", b".XG \r\n")):
            result = run(["CUST", "ascii", label, "r"], cwd=self.tmp)
            self.assertEqual((result.returncode, self.result_file()), (0, answer), label)

    @serial
    def test_a_listing_cut_short_gives_no_answer(self):
        # A share or mount that drops mid-listing may have left the match
        # out: no ".X00" may stand for it. One that cannot be read at all
        # keeps its ".X00".
        write(self.path("CUST.XG0"), index_file(b"ascii", b"By Name"))
        for errno_name, when, status, place, said in (
                # The first read of the folder: it could not be listed at all.
                ("EIO", "1", 161, b"0003:0004", b"cannot list the files of table"),
                ("ENOTCONN", "1", 64, b"0003:0004", b"cannot list the files of table"),
                # A file system that answers EINTR for ever: given up after
                # 100 tries, never spun on.
                ("EINTR", "1+", 162, b"0003:0004", b"cannot list the files of table"),
                # A later read: the listing broke off, whatever the code,
                # ENOENT included, which readdir would take for the end.
                ("EIO", "2", 161, b"0003:0003", b"broke off"),
                ("ESTALE", "2", 64, b"0003:0003", b"broke off"),
                ("ENOENT", "2", 3, b"0003:0003", b"broke off"),
                ("ENOTCONN", "2+", 64, b"0003:0003", b"broke off")):
            with self.subTest(errno_name, when=when):
                result = traced(self, ["--explain", "CUST", "ascii", "By City", "r"], self.tmp,
                                "-o", "/dev/null", "-e",
                                "inject=getdents64:error=%s:when=%s" % (errno_name, when))
                self.assertEqual((result.returncode, result.stdout),
                                 (status, b"Runtime error %03d at %s.\r\n" % (status, place)),
                                 result.stderr)
                self.assertIn(said, result.stderr)
                self.assertTrue(result.stderr.endswith(
                    b", so the answer is unknown and the run stops: error %d\n" % status),
                    result.stderr)
                self.assertFalse(os.path.exists(self.path("r")))
        # Listed to its end, the folder without a match answers, a read
        # interrupted once by a signal made again.
        result = traced(self, ["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                        "-e", "inject=getdents64:error=EINTR:when=2")
        self.assertEqual((result.returncode, self.result_file()), (0, b".X00\r\n"))

    @serial
    def test_a_candidate_that_cannot_be_read_gives_no_answer(self):
        # A share that drops under an index file says nothing of what it
        # holds: with no match after it, no ".X00" may stand for it.
        only_on_linux(self, "strace injects the failures")
        write(self.path("CUST.XG0"), index_file(b"ascii", b"By Name"))
        write(self.path("CUST.XG1"), self.MATCH)
        for call, errno_name, status in (("openat", "EIO", 161), ("openat", "ESTALE", 64),
                                         ("openat", "ENOTCONN", 64), ("read", "EIO", 161),
                                         ("read", "ESTALE", 64), ("read", "ENOTCONN", 64)):
            with self.subTest(call, errno=errno_name):
                result = traced(self, ["--explain", "CUST", "ascii", "By City", "r"], self.tmp,
                                "-o", "/dev/null", "-P", "CUST.XG1", "-e",
                                "inject=%s:error=%s" % (call, errno_name))
                self.assertEqual((result.returncode, result.stdout),
                                 (status, b"Runtime error %03d at 0003:0002.\r\n" % status),
                                 result.stderr)
                self.assertIn(b'but "CUST.XG1" could not be judged (cannot be %s)'
                              % (b"opened" if call == "openat" else b"read"), result.stderr)
                self.assertFalse(os.path.exists(self.path("r")))
        # A later match is the answer all the same.
        write(self.path("CUST.XG2"), self.MATCH)
        listed = [n for n in listing(self.tmp) if n.startswith("CUST.XG")]
        unreadable = listed[0]
        result = traced(self, ["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                        "-P", unreadable, "-e", "inject=read:error=EIO")
        self.assertEqual((result.returncode, self.result_file()),
                         (0, listed[1][4:].encode() + b"\r\n"), result.stderr)

    def test_an_index_file_in_use_gives_no_answer(self):
        if not WINDOWS:
            self.skipTest("only Windows lets a program hold a file without sharing")
        write(self.path("CUST.XG0"), index_file(b"ascii", b"By Name"))
        write(self.path("CUST.XG1"), self.MATCH)
        held = "Z:" + self.path("CUST.XG1").replace("/", "\\")
        line = 'morlent --explain CUST ascii "By City" r'
        result = run([], cwd=self.tmp, cmd=launched(line, hold=held))
        self.assertEqual((result.returncode, result.stdout),
                         (32, b"Runtime error 032 at 0003:0002.\r\n"), result.stderr)
        self.assertIn(b"CUST.XG1: index file, passed over: in use by another program (error 32), "
                      b"so its answer is unknown", result.stderr)
        self.assertIn(b'but "CUST.XG1" could not be judged (in use by another program), so the '
                      b"answer is unknown and the run stops: error 32", result.stderr)
        self.assertFalse(os.path.exists(self.path("r")))
        # A later match is the answer all the same.
        write(self.path("CUST.XG2"), self.MATCH)
        result = run([], cwd=self.tmp, cmd=launched(line, hold=held))
        self.assertEqual((result.returncode, self.result_file()), (0, b".XG2\r\n"))
        # A folder held without sharing cannot be listed: no answer either.
        os.mkdir(self.path("held"))
        write(self.path("held", "CUST.XG1"), self.MATCH)
        folder = "Z:" + self.path("held").replace("/", "\\")
        result = run([], cwd=self.tmp, cmd=launched('morlent held\\CUST ascii "By City" r2',
                                                    hold=folder))
        self.assertEqual((result.returncode, result.stdout),
                         (32, b"Runtime error 032 at 0003:0004.\r\n"), result.stderr)
        self.assertFalse(os.path.exists(self.path("r2")))

    @serial
    def test_table_without_entry_types(self):
        # A file system whose listing gives no entry types (ext2 without
        # them): every entry is looked at before it is opened.
        only_on_linux(self, "the file system is mounted for a Linux process")
        only_natively(self, "strace would see the emulator's calls")
        if os.geteuid() != 0 or not all(shutil.which(t) for t in ("unshare", "mkfs.ext2", "strace")):
            self.skipTest("needs root, unshare, mkfs.ext2 (e2fsprogs) and strace")
        image, mount = self.path("ext2.img"), self.path("mnt")
        os.mkdir(mount)
        made = subprocess.run(["mkfs.ext2", "-q", "-F", "-O", "^filetype", image, "1M"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(made.returncode, 0, made.stdout)
        script = ('mount -o loop "$1" "$2" 2>/dev/null || exit 90; cd "$2" || exit 91; '
                  'mkfifo CUST.XG2; ln -s CUST.XG2 CUST.XG3; mkdir CUST.XG4; cp "$3" CUST.XG5; '
                  'shift 3; strace -f -o log -e trace=open,openat "$@"; status=$?; '
                  'cat log >&2; cat r; cd /; umount "$0"; exit $status')
        source = self.path("match")
        write(source, self.MATCH)
        result = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", script,
                                 mount, image, mount, source, MORLENT, "CUST", "ascii", "By City",
                                 "r"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if result.returncode == 90 or b"unshare:" in result.stderr[:200]:
            self.skipTest("this machine cannot loop-mount an image here: %r" % result.stderr[-300:])
        self.assertEqual((result.returncode, result.stdout), (0, b".XG5\r\n"), result.stderr)
        opened = [line for line in result.stderr.decode().splitlines() if "CUST.XG" in line]
        self.assertEqual([line for line in opened if "CUST.XG5" not in line], [], opened)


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


class ResultFileFaults(TempDirTest):
    """Failures of the result file, on the real system."""

    def assertReport(self, result, code, place):
        self.assertEqual(result.returncode, code, result.stderr)
        self.assertEqual(result.stdout, b"Runtime error %03d at %s.\r\n" % (code, place))

    def test_missing_directory(self):
        result = run(["CUST", "ascii", "L", "no/such/dir/out.txt"], cwd=self.tmp)
        self.assertReport(result, 3, b"0002:0002")

    def test_directory_not_writable(self):
        only_on_linux(self, "the case sets Linux permissions for another user")
        prefix = unprivileged()
        if prefix is None:
            self.skipTest("needs root to act as another user")
        binary = os.path.join(self.tmp, "morlent")
        shutil.copy(MORLENT, binary)
        result = run([], cwd=self.tmp, cmd=command(["CUST", "ascii", "L", "out.txt"], binary, prefix))
        self.assertReport(result, 5, b"0002:0002")

    def test_result_file_is_a_directory(self):
        os.mkdir(os.path.join(self.tmp, "out"))
        self.assertReport(run(["CUST", "ascii", "L", "out"], cwd=self.tmp), 5, b"0002:0002")

    @serial
    def test_full_file_system(self):
        only_on_linux(self, "the full disk is a tmpfs mounted for a Linux process")
        if os.geteuid() != 0 or shutil.which("unshare") is None:
            self.skipTest("needs root for a private tmpfs")
        mount = os.path.join(self.tmp, "full")
        os.mkdir(mount)
        script = ('mount -t tmpfs -o size=4k tmpfs "$1" || exit 90; '
                  'head -c 1M /dev/zero > "$1/filler" 2>/dev/null; cd "$1" && shift; '
                  '"$@" CUST ascii L out.txt; status=$?; '
                  'printf %s "$(stat -c %s out.txt)" >&2; '
                  '"$@" CUST ascii L > stdout.txt; printf " %s" $? >&2; exit $status')
        result = subprocess.run(["unshare", "-m", "sh", "-c", script, "sh", mount, *command([])],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if result.returncode == 90:
            self.skipTest("this machine refuses a private tmpfs: %r" % result.stderr)
        if result.stderr.startswith(b"unshare:"):
            # A plain chroot's root is no mount point, so no mount can be
            # made private there.
            self.skipTest("unshare cannot make a private mount here: %r" % result.stderr)
        self.assertReport(result, 101, b"0002:0004")
        # The result file was created and left empty. A result sent to a
        # standard output on that disk fails when it is written out at the end.
        self.assertEqual(result.stderr, b"0Runtime error 101 at 0001:0001.\r\n 101")

    @serial
    def test_file_size_limit(self):
        only_on_linux(self, "the file-size limit is Linux's")
        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))
        # Pipes, not files, catch the output: the limit holds for those too.
        result = subprocess.run(command(["CUST", "ascii", "L", "out.txt"]), cwd=self.tmp,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, preexec_fn=limit, timeout=120)
        self.assertReport(result, 101, b"0002:0004")

    def test_character_device_takes_the_line_at_its_end(self):
        self.assertReport(run(["CUST", "ascii", "L", "/dev/full"], cwd=self.tmp),
                          101, b"0002:0003")
        self.assertEqual(run(["CUST", "ascii", "L", "/dev/null"], cwd=self.tmp).returncode, 0)

    def test_standard_output_that_cannot_take_the_line(self):
        with open("/dev/full", "wb") as full:
            result = run(["CUST", "ascii", "L"], cwd=self.tmp, stdout=full)
        self.assertEqual(result.returncode, 101)
        self.assertEqual(result.stderr, b"Runtime error 101 at 0002:0003.\r\n")

    @serial
    def test_standard_output_without_reader(self):
        write_end = closed_pipe()
        result = run(["CUST", "ascii", "L"], cwd=self.tmp, stdout=write_end)
        os.close(write_end)
        self.assertIn(result.returncode, PIPE_GONE)
        self.assertEqual(result.stderr,
                         b"Runtime error %03d at 0001:0001.\r\n" % result.returncode)

    @serial
    def test_input_output_error_follows_the_file(self):
        # The result file is written, an index file read, whatever the call.
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By City"))
        for path, call, code, place in (("out.txt", "openat", 160, b"0002:0002"),
                                        ("out.txt", "close", 160, b"0002:0004"),
                                        ("CUST.XG1", "close", 161, b"0003:0001")):
            # strace follows a descriptor to a path only if the path exists.
            write(os.path.join(self.tmp, "out.txt"), b"")
            result = traced(self, ["CUST", "ascii", "By City", "out.txt"], self.tmp,
                            "-o", "/dev/null", "-P", path, "-e", "inject=%s:error=EIO" % call)
            with self.subTest(path=path, call=call):
                self.assertReport(result, code, place)

    @serial
    def test_out_of_memory_is_a_runtime_error(self):
        only_on_linux(self, "the address-space limit is Linux's")
        only_natively(self, "the emulator needs far more address space than the limit")
        if sanitized():
            self.skipTest("the sanitizers need far more address space than the limit")
        label = "a" * 120_000  # copied a few times over: more than the limit leaves
        # From a roomy limit down to one the run cannot start under; every run
        # on the way ends well, with the answer or the report for code 8.
        seen = []
        for limit in range(4 << 20, 512 << 10, -(64 << 10)):
            out = os.path.join(self.tmp, "out.txt")
            if os.path.exists(out):
                os.remove(out)
            result = run(["CUST", "ascii", label, "out.txt"], cwd=self.tmp,
                         preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
            if result.returncode == 8:
                self.assertReport(result, 8, b"0001:0002")
                self.assertFalse(os.path.exists(out))
            elif result.returncode == 0:
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), b".X00\r\n")
            else:
                break  # too little to start a program at all
            seen.append(result.returncode)
        self.assertIn(8, seen)

    @serial
    def test_fifo_without_reader_interrupted(self):
        only_on_linux(self, "Windows has no FIFO in its file system")
        only_natively(self, "the emulator hides the call the program blocks in")
        fifo = os.path.join(self.tmp, "out.fifo")
        os.mkfifo(fifo)
        calls = {"x86_64": "257", "aarch64": "56"}  # openat
        if platform.machine() not in calls:
            self.skipTest("no openat number known for " + platform.machine())
        process = subprocess.Popen(
            [MORLENT, "CUST", "ascii", "L", fifo], cwd=self.tmp, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        try:
            deadline = time.monotonic() + 30
            blocked = False
            binary = os.path.realpath(MORLENT)
            while time.monotonic() < deadline and not blocked:
                blocked = blocked_in_open(process.pid, binary, calls[platform.machine()])
                if not blocked:
                    time.sleep(0.01)
            if not blocked:
                self.skipTest("cannot see the process blocked in its open")
            process.send_signal(signal.SIGINT)
            stdout, stderr = process.communicate(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assertEqual((process.returncode, stdout, stderr), (255, b"", b""))


def calls_of(log, name):
    """The calls named name in an strace log, each as (arguments, result)."""
    return [(m.group(1), m.group(2)) for m in
            re.finditer(r"^(?:\d+ +)?%s\((.*)\) += (-?\d+)" % name, log, re.M)]


class TheRunsEnd(TempDirTest):
    """How a run ends when calls fail, signals come or standard files are
    missing, seen through strace (Linux)."""

    MATCH = index_file(b"ascii", b"By City")

    def setUp(self):
        super().setUp()
        write(os.path.join(self.tmp, "CUST.XG1"), self.MATCH)

    def log(self):
        return os.path.join(self.tmp, "trace.log")

    def read_log(self):
        with open(self.log()) as f:
            return f.read()

    @serial
    def test_information_goes_out_in_128_byte_pieces(self):
        for option in ("--help", "--version"):
            result = traced(self, [option], self.tmp, "-o", self.log(), "-e", "trace=write")
            sizes = [int(size) for fd, size in
                     ((args.split(",")[0], ret) for args, ret in calls_of(self.read_log(), "write"))
                     if fd == "1"]
            total = len(result.stdout)
            self.assertEqual(sum(sizes), total, option)
            self.assertEqual(sizes, [128] * (total // 128) + ([total % 128] if total % 128 else []),
                             option)

    @serial
    def test_a_close_interrupted_by_a_signal_is_no_failure(self):
        # The descriptor is closed all the same; EINTR is no failed close.
        result = traced(self, ["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                        "-P", "CUST.XG1", "-e", "inject=close:error=EINTR")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.tmp, "r"), "rb") as f:
            self.assertEqual(f.read(), b".XG1\r\n")

    @serial
    def test_a_failure_or_ctrl_c_while_the_run_ends(self):
        # The line fails at its end on /dev/full (101); the report then fails
        # there too and goes to standard error, once, whatever comes while the
        # run ends; the status is the first failure's.
        for inject in ([], ["-e", "inject=write:signal=SIGINT:when=2"],
                       ["-e", "inject=write:signal=SIGINT:when=3"]):
            with open("/dev/full", "wb") as full, self.subTest(inject=inject):
                result = traced(self, ["CUST", "ascii", "By City"], self.tmp, "-o", "/dev/null",
                                *inject, stdout=full)
                self.assertEqual((result.returncode, result.stderr),
                                 (101, b"Runtime error 101 at 0002:0003.\r\n"))

    @serial
    def test_a_background_job_with_ctrl_c_ignored_goes_on(self):
        inject = ["-o", "/dev/null", "-P", "CUST.XG1", "-e", "inject=openat:signal=SIGINT"]
        result = traced(self, ["CUST", "ascii", "By City", "r"], self.tmp, *inject)
        self.assertEqual(result.returncode, 255, "the signal came, and ends a run in front")
        result = traced(self, ["CUST", "ascii", "By City", "r"], self.tmp, *inject,
                        preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_IGN))
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.tmp, "r"), "rb") as f:
            self.assertEqual(f.read(), b".XG1\r\n")

    @serial
    def test_standard_files_closed_at_start(self):
        # No file the run opens takes descriptor 0, 1 or 2, where a later
        # write to standard output or error would land in it.
        for fd in (0, 1, 2):
            with self.subTest(closed=fd):
                result = traced(self, ["--explain", "CUST", "ascii", "By City", "r"], self.tmp,
                                "-o", self.log(), "-e", "trace=openat,open",
                                preexec_fn=lambda: os.close(fd),
                                stdout=subprocess.DEVNULL if fd != 1 else None)
                self.assertEqual(result.returncode, 0, result.stderr)
                opened = calls_of(self.read_log(), "openat")
                made = [int(ret) for args, ret in opened if int(ret) >= 0 and
                        ('"r"' in args or "CUST.XG1" in args or '"."' in args)]
                self.assertTrue(made and min(made) > 2, opened)
                with open(os.path.join(self.tmp, "r"), "rb") as f:
                    self.assertEqual(f.read(), b".XG1\r\n")

    @serial
    def test_dangling_links_and_loops_among_the_index_files(self):
        # Looked at, never opened: each is an index file that is not there.
        os.symlink("gone", os.path.join(self.tmp, "CUST.XG0"))
        os.symlink("CUST.XG2", os.path.join(self.tmp, "CUST.XG2"))
        result = traced(self, ["--explain", "CUST", "ascii", "By Zip", "r"], self.tmp,
                        "-o", self.log(), "-e", "trace=openat,newfstatat,statx")
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in (b"CUST.XG0", b"CUST.XG2"):
            self.assertIn(name + b": index file, passed over: not there\n", result.stderr)
        opened = [args for args, _ in calls_of(self.read_log(), "openat")]
        self.assertFalse([a for a in opened if "CUST.XG0" in a or "CUST.XG2" in a], opened)
        with open(os.path.join(self.tmp, "r"), "rb") as f:
            self.assertEqual(f.read(), b".X00\r\n")


class Information(unittest.TestCase):
    def test_help_and_version(self):
        help_text = run(["--help"])
        self.assertEqual((help_text.returncode, help_text.stderr), (0, b""))
        self.assertTrue(help_text.stdout.startswith(b"Usage: morlent"))
        # The manual named is the one the target's package ships.
        self.assertIn(b"(see morlent.html, beside morlent.exe)." if WINDOWS
                      else b"(see morlent(1))", help_text.stdout)
        self.assertIn(b"morlent --help | -h | /? | -? | /h | /help | --version" if WINDOWS
                      else b"morlent --help | -h | --version", help_text.stdout)
        # Lines end as the system's text files do.
        self.assertEqual(help_text.stdout.count(b"\n"), help_text.stdout.count(LINE_END))
        self.assertEqual(help_text.stdout.count(b"\r"), 0 if not WINDOWS else
                         help_text.stdout.count(b"\n"))
        version = run(["--version"])
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout, rb"^morlent \d+\.\d+\.\d+" + LINE_END + b"$")
        # The help text names every code page the program knows.
        pages = set()
        listed = help_text.stdout.split(b"--codepage=N  ")[1].split(b"Without")[0]
        for first, last in re.findall(rb"(\d{3,4})(?: to (\d{3,4}))?", listed):
            pages.update(range(int(first), int(last or first) + 1))
        self.assertEqual(sorted(pages), [int(p) for p in KNOWN_PAGES.split(b", ")])

    def test_information_to_full_device_fails(self):
        for option in ("--help", "--version"):
            with open("/dev/full", "wb") as full:
                result = run([option], stdout=full)
            self.assertEqual((result.returncode, result.stderr),
                             (101, b"Runtime error 101 at 0002:0005.\r\n"), option)

    def test_help_by_its_short_names(self):
        switches = ["/?", "-?", "/h", "/help", "/H"] if WINDOWS else []
        for option in ["-h"] + switches:
            result = run([option])
            self.assertEqual(result.returncode, 0, option)
            self.assertTrue(result.stdout.startswith(b"Usage: morlent"), option)
        # On Linux they are names: a table's with no lookup named.
        for option in [] if WINDOWS else ["/h", "-?"]:
            result = run([option])
            self.assertEqual((result.returncode, result.stdout, result.stderr), (125, b"", USAGE))
        # An option alone names no lookup: the usage line, as a mistake.
        result = run(["--explain"])
        self.assertEqual((result.returncode, result.stdout, result.stderr), (125, b"", USAGE))


class Explain(TempDirTest):
    @serial
    def test_trace_names_every_entry_up_to_the_match(self):
        only_on_linux(self, "the case sets Linux permissions for another user")
        prefix = unprivileged()
        if prefix is None and os.geteuid() == 0:
            self.skipTest("needs a user that permissions apply to")
        binary = os.path.join(self.tmp, "morlent")
        shutil.copy(MORLENT, binary)
        os.chmod(self.tmp, 0o777)  # the result file is written as that user
        table = os.path.join(self.tmp, "t")
        os.mkdir(table)
        os.chmod(table, 0o755)
        os.mkdir(os.path.join(table, "sub"))
        os.symlink("sub", os.path.join(table, "CUST.XG9"))
        # Directories of the table: one named like an index file gets its
        # line, the other none, whatever the file system tells in its listing.
        os.mkdir(os.path.join(table, "CUST.XG5"))
        os.mkdir(os.path.join(table, "CUST.OLD"))
        regular = ["CUST.db", "CUST.XG0", "CUST.XG1", "CUST.XG2", "CUST.XG3", "CUST.XG4",
                   "CUST\x01.XG0"]
        for name in regular:
            write(os.path.join(table, name), b"")
        order = [n for n in os.listdir(table) if n != "sub"]
        candidates = [n for n in order if n in regular and n != "CUST.db"]
        # Roles are given in listing order, so that the match is listed last.
        roles = {
            candidates[0]: (b"", 0o000,
                            "passed over: cannot be opened (error 5), so its answer is unknown"),
            candidates[1]: (b"short", 0o644, "rejected: shorter than 2048 bytes"),
            candidates[2]: (index_file(b"intl", b"By City"), 0o644,
                            'rejected: sort order "ASCII" not found'),
            candidates[3]: (index_file(b"ascii", b"By Name"), 0o644,
                            'rejected: label after the sort order is "By Name", before it '
                            '"CUSTOMER"; wanted "BY CITY"'),
            candidates[4]: (header_block(strings(b"T", b"X" * 30, b"ascii", b"By Zip")), 0o644,
                            'rejected: label after the sort order is "By Zip", none before it '
                            'within reach; wanted "BY CITY"'),
            candidates[5]: (index_file(b"ascii", b"By City"), 0o644,
                            'match: label after the sort order is "By City"'),
        }
        for name, (data, mode, _) in roles.items():
            write(os.path.join(table, name), data)
            os.chmod(os.path.join(table, name), mode)
        expected = []
        for name in order:
            shown = name.replace("\x01", "\\001")
            if name in roles:
                expected.append("%s: index file, %s" % (shown, roles[name][2]))
            elif name in ("CUST.XG9", "CUST.XG5"):
                expected.append(shown + ": index file name, but not a regular file")
            elif name == "CUST.OLD":
                continue
            else:
                expected.append(shown + ": not an index file")
            if name == candidates[5]:
                break
        result = run([], cwd=self.tmp,
                     cmd=command(["--explain", "t/CUST*", "ascii", "By City", "out"], binary, prefix))
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr.decode().split(LINE_END.decode())[:-1], expected)
        ext = candidates[5].split(".")[1].encode()
        with open(os.path.join(self.tmp, "out"), "rb") as f:
            self.assertEqual(f.read(), b"." + ext + b"\r\n")

    def test_closing_lines(self):
        os.mkdir(os.path.join(self.tmp, "t"))
        write(os.path.join(self.tmp, "t", "CUST.db"), b"rows")
        cases = [
            # (table, the trace's last line)
            ("ORDERS", 'no file of table "ORDERS" in the current directory'),
            ("t/CUST", 'no more files of table "CUST" in "t/"'),
        ]
        for table, last in cases:
            result = run(["--explain", table, "ascii", "By City", "out"], cwd=self.tmp)
            self.assertEqual((result.returncode, self.read_out()), (0, b".X00\r\n"), table)
            self.assertEqual(result.stderr.decode().split(LINE_END.decode())[-2], last, table)
        result = run(["--explain", "none/CUST", "ascii", "By City", "out"], cwd=self.tmp)
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stderr.decode().split(LINE_END.decode())[-2],
                         'cannot list the files of table "CUST" in "%s", so the answer is unknown '
                         'and the run stops: error 3' % "none/")

    def test_trace_reads_as_typed(self):
        # A folder named by a year after a backslash, and a header label
        # with quotes and angle brackets, shown as the header holds it.
        os.mkdir(os.path.join(self.tmp, "2024"))
        write(os.path.join(self.tmp, "2024", "CUST.XG1"), index_file(b"ascii", b'By "City" <x>'))
        result = run(["--explain", "2024\\CUST", "ascii", "By Town", "out"], cwd=self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        label = "By <22>City<22> <3C>x<3E>" if WINDOWS else 'By \\"City\\" <x>'
        self.assertEqual(result.stderr.decode().split(LINE_END.decode())[-3:-1], [
            'CUST.XG1: index file, rejected: label after the sort order is "%s", before it '
            '"CUSTOMER"; wanted "BY TOWN"' % label,
            'no more files of table "CUST" in "%s"' % ("2024\\" if WINDOWS else "2024/")])

    def test_explain_changes_neither_result_nor_status(self):
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By City"))
        for rest in (["CUST", "ascii", "By City", "out"], ["CUST", "ascii", "By Zip", "out"],
                     ["CUST", "ascii", "By City", "no/dir/out"], ["CUST", "ascii", "By City"]):
            plain = run(rest, cwd=self.tmp)
            plain_out = self.read_out()
            explained = run(["--explain"] + rest, cwd=self.tmp)
            self.assertEqual((explained.returncode, explained.stdout, self.read_out()),
                             (plain.returncode, plain.stdout, plain_out), rest)
            self.assertNotEqual(explained.stderr, b"")

    def test_trace_that_cannot_be_written_is_ignored(self):
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By City"))
        with open("/dev/full", "wb") as full:
            result = run(["--explain", "CUST", "ascii", "By City", "out"], cwd=self.tmp,
                         stderr=full)
        self.assertEqual((result.returncode, self.read_out()), (0, b".XG1\r\n"))
        os.remove(os.path.join(self.tmp, "out"))
        write_end = closed_pipe()  # as for "2>&1 | head -n1"
        result = run(["--explain", "CUST", "ascii", "By City", "out"], cwd=self.tmp,
                     stderr=write_end)
        os.close(write_end)
        self.assertEqual((result.returncode, self.read_out()), (0, b".XG1\r\n"))

    def read_out(self):
        try:
            with open(os.path.join(self.tmp, "out"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None


class WindowsOnly(TempDirTest):
    """What Windows alone has: file attributes, drives, the raw command line,
    the OEM code page, paths past 260 characters."""

    MATCH = index_file(b"ascii", b"By City")

    def setUp(self):
        if not WINDOWS:
            self.skipTest("only on Windows")
        super().setUp()

    def tool(self, *args):
        """Runs the launcher's own commands; their status and output."""
        result = run([], cmd=RUNNER + [LAUNCHER, *args])
        return result.returncode, result.stdout

    def attrib(self, which, name):
        status, _ = self.tool("--attrib", which, os.path.join(self.tmp, name))
        if status == 2:
            self.skipTest("this file system keeps no DOS attributes")
        self.assertEqual(status, 0)

    def line(self, line):
        """Runs morlent with a raw command line in self.tmp."""
        return run([], cwd=self.tmp, cmd=launched(line))

    def result_file(self, name="out.txt"):
        with open(os.path.join(self.tmp, name), "rb") as f:
            return f.read()

    def test_hidden_and_system_files_are_never_listed(self):
        write(os.path.join(self.tmp, "CUST.XG0"), self.MATCH)
        write(os.path.join(self.tmp, "CUST.XG1"), self.MATCH)
        self.attrib("h", "CUST.XG0")
        self.attrib("s", "CUST.XG1")
        self.assertEqual(self.line('morlent CUST ascii "By City" out.txt').returncode, 0)
        self.assertEqual(self.result_file(), b".X00\r\n")
        self.attrib("n", "CUST.XG1")  # an ordinary file again: listed
        self.assertEqual(self.line('morlent CUST ascii "By City" out.txt').returncode, 0)
        self.assertEqual(self.result_file(), b".XG1\r\n")

    def test_read_only_result_file_gives_5(self):
        if os.geteuid() == 0:
            self.skipTest("under Wine as root the read-only attribute does not stop a write")
        write(os.path.join(self.tmp, "out.txt"), b"kept")
        self.attrib("r", "out.txt")
        result = self.line('morlent CUST ascii "By City" out.txt')
        self.assertEqual((result.returncode, result.stdout),
                         (5, b"Runtime error 005 at 0002:0002.\r\n"))
        self.assertEqual(self.result_file(), b"kept")

    def test_missing_drive_or_folder(self):
        # The system's own code: a missing folder is 3, a missing drive 3
        # on Windows and 2 under Wine.
        for out, codes in (("Q:\\out.txt", (2, 3)), ("no\\such\\out.txt", (3,))):
            result = self.line('morlent CUST ascii "By City" ' + out)
            self.assertIn(result.returncode, codes, out)
            self.assertEqual(result.stdout,
                             b"Runtime error %03d at 0002:0002.\r\n" % result.returncode)
        # A table on a drive or in a folder that is not there is no table
        # without files: the answer is unknown.
        for table in ("Q:\\CUST", "no\\such\\CUST"):
            result = self.line('morlent --explain %s ascii "By City" out.txt' % table)
            self.assertEqual((result.returncode, result.stdout),
                             (3, b"Runtime error 003 at 0003:0004.\r\n"), result.stderr)
            self.assertFalse(os.path.exists(os.path.join(self.tmp, "out.txt")))

    def test_oem_code_page(self):
        status, page = self.tool("--oemcp")
        if page.strip() not in (b"437", b"850"):
            self.skipTest("the bytes are those of OEM code page 437 or 850, not " + page.decode())
        # The index file was written in the OEM code page, where e-acute is
        # byte 130; the caller types the letter itself.
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"Caf\x82"))
        write(os.path.join(self.tmp, "CUST.XG2"), index_file(b"ascii", b"Caf\xc3\xa9"))
        write(os.path.join(self.tmp, "CUST.X\u00e9Z"), self.MATCH)
        self.assertEqual(self.line('morlent CUST ascii "Caf\u00e9" out.txt').returncode, 0)
        self.assertEqual(self.result_file(), b".XG1\r\n")
        # A name's letters above 127 are answered in that code page too.
        os.remove(os.path.join(self.tmp, "CUST.XG1"))
        os.remove(os.path.join(self.tmp, "CUST.XG2"))
        self.assertEqual(self.line('morlent CUST ascii "By City" out.txt').returncode, 0)
        self.assertEqual(self.result_file(), b".X\x82Z\r\n")
        # A name with a character the page lacks is no index file's: the
        # answer is never a replacement character.
        os.remove(os.path.join(self.tmp, "CUST.X\u00e9Z"))
        write(os.path.join(self.tmp, "CUST.XG\u20ac"), self.MATCH)
        self.assertEqual(self.line('morlent CUST ascii "By City" out.txt').returncode, 0)
        self.assertEqual(self.result_file(), b".X00\r\n")

    def test_raw_command_lines(self):
        write(os.path.join(self.tmp, "CUST.XG1"), self.MATCH)
        write(os.path.join(self.tmp, "CUST.XG2"), index_file(b"ascii", b"ByCity"))
        cases = [
            # (what a wrong answer would show, the line as typed, answer)
            ("no blank is needed after the label", 'morlent CUST ascii "By City"out.txt',
             b".XG1\r\n"),
            ("tabs separate the words", 'morlent\tCUST\tascii\t"By City" out.txt',
             b".XG1\r\n"),
            ("a quoted program name holds blanks",
             '"C:\\Program Files\\Morlent\\morlent.exe" CUST ascii "By City" out.txt',
             b".XG1\r\n"),
            ("a line without quotes, as PowerShell passes it, is rebuilt",
             "morlent CUST ascii ByCity out.txt", b".XG2\r\n"),
        ]
        for fault, line, answer in cases:
            with self.subTest(fault):
                result = self.line(line)
                self.assertEqual((result.returncode, self.result_file()), (0, answer))
        # One double quote names no label: nothing is created or emptied.
        os.remove(os.path.join(self.tmp, "out.txt"))
        result = self.line('morlent "CUST.XG1')
        self.assertEqual((result.returncode, result.stdout, result.stderr), (125, b"", USAGE))
        self.assertEqual(sorted(os.listdir(self.tmp)), ["CUST.XG1", "CUST.XG2"])

    def test_paths_past_260_characters(self):
        deep = os.path.join(*["d%02d" % i + "x" * 56 for i in range(6)])
        os.makedirs(os.path.join(self.tmp, deep))
        write(os.path.join(self.tmp, deep, "CUST.XG3"), self.MATCH)
        where = deep.replace("/", "\\")
        self.assertGreater(len(os.path.join(self.tmp, deep)), 300)
        result = self.line('morlent %s\\CUST ascii "By City" %s\\out.txt' % (where, where))
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(self.result_file(os.path.join(deep, "out.txt")), b".XG3\r\n")

    def test_names_as_windows_sees_them(self):
        # Only the extension is written in the code page (437 here); the rest
        # of a name is matched as the file system compares names.
        for name in ("\u5ba2\u6237.XG3", "\u0413\u043e\u0440\u043e\u0434.XG4", "Caf\u00e9.XG1"):
            write(os.path.join(self.tmp, name), self.MATCH)
        for table, answer in (("\u5ba2\u6237", b".XG3\r\n"),
                              ("\u0413\u043e\u0440\u043e\u0434", b".XG4\r\n"),
                              ("\u0433\u043e\u0440\u043e\u0434", b".XG4\r\n"),  # case, as Windows
                              ("Caf?", b".XG1\r\n"), ("CAF\u00c9", b".XG1\r\n"),
                              ("Caf\u00e8", b".X00\r\n")):
            with self.subTest(table=table):
                result = self.line('morlent %s ascii "By City" out.txt' % table)
                self.assertEqual((result.returncode, self.result_file()), (0, answer),
                                 result.stdout)

    def test_the_folder_listed_is_the_folder_opened(self):
        # v1. and v1 are two folders to the \\?\ form and one to the usual
        # one; \\.\ is normalised, so its files are opened by their exact
        # names in the folder it names.
        for folder, label in (("v1.", b"By City"), ("v1", b"By Name")):
            os.mkdir(os.path.join(self.tmp, folder))
            write(os.path.join(self.tmp, folder, "CUST.XG1"), index_file(b"ascii", label))
        os.mkdir(os.path.join(self.tmp, "td"))
        write(os.path.join(self.tmp, "td", "CUST.XG "), index_file(b"ascii", b"Other"))
        write(os.path.join(self.tmp, "td", "CUST.XG"), self.MATCH)
        root = "Z:" + self.tmp.replace("/", "\\")
        cases = [
            ("\\\\?\\%s\\v1.\\CUST" % root, "By Name", b".X00\r\n"),
            ("\\\\?\\%s\\v1.\\CUST" % root, "By City", b".XG1\r\n"),
            ("\\\\?\\%s/v1./CUST" % root, "By City", b".XG1\r\n"),  # "/" typed
            ("%s\\v1\\CUST" % root, "By Name", b".XG1\r\n"),
            ("\\\\.\\%s\\td\\CUST" % root, "Other", b".XG \r\n"),
            ("\\\\.\\%s\\td\\CUST" % root, "By City", b".X00\r\n"),
        ]
        for table, label, answer in cases:
            with self.subTest(table=table, label=label):
                result = self.line('morlent %s ascii "%s" out.txt' % (table, label))
                self.assertEqual((result.returncode, self.result_file()), (0, answer),
                                 result.stdout)

    def test_start_up_imports_and_stack_guard(self):
        # The DLLs morlent.exe imports are those the README says it needs:
        # one more is loaded at every start of every batch job's call.
        objdump = os.environ.get("MORLENT_OBJDUMP")
        if not objdump:
            self.skipTest("MORLENT_OBJDUMP not set")
        imports = subprocess.run([objdump, "-p", MORLENT], check=True, stdout=subprocess.PIPE,
                                 text=True).stdout
        readme = open(os.path.join(os.path.dirname(__file__), "..", "README.md")).read()
        sentence = re.search(r"needs no DLL beside it \(only Windows' own (.*?)\)", readme, re.S)
        self.assertEqual(sorted(n.lower() for n in re.findall(r"DLL Name: (\S+)\.dll", imports,
                                                              re.I)),
                         sorted(re.findall(r"`(\w+)`", sentence.group(1))))
        # The stack protector's guard is seeded anew at every start, in its
        # high bits too, and keeps its first byte 0; a failed check ends the
        # process as Windows' own run-time does.
        probe = os.environ.get("MORLENT_GUARD_PROBE")
        guards = [int(run([], cmd=launched("probe", probe)).stdout, 16) for _ in range(2)]
        self.assertNotEqual(guards[0] >> 32, guards[1] >> 32, [hex(g) for g in guards])
        self.assertEqual([g & 0xFF for g in guards], [0, 0])
        failed = run([], cmd=launched("probe fail", probe))
        self.assertEqual(failed.returncode & 0xFFFFFFFF, 0xC0000409)


class Installation(unittest.TestCase):
    SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    def test_install_tree_holds_binary_and_manual_page(self):
        only_on_linux(self, "the Windows build ships as a zip (scripts/release)")
        build = os.environ.get("MORLENT_BUILD_DIR")
        if not build:
            self.skipTest("MORLENT_BUILD_DIR not set")
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL, timeout=120)
            version = run([], cmd=command(["--version"], os.path.join(prefix, "bin", "morlent")))
            self.assertTrue(version.stdout.startswith(b"morlent "))
            page = os.path.join(prefix, "share", "man", "man1", "morlent.1.gz")
            with open(page, "rb") as f:
                packed = f.read()
            import gzip
            with open(os.path.join(self.SOURCE, "docs", "morlent.1"), "rb") as f:
                self.assertEqual(gzip.decompress(packed), f.read())

    def package(self, generator, out):
        """Makes the build's package of that CPack generator in out; its name."""
        only_on_linux(self, "Windows installs from the MSI and the zip (scripts/release)")
        build = os.environ.get("MORLENT_BUILD_DIR")
        if not build:
            self.skipTest("MORLENT_BUILD_DIR not set")
        if sanitized():
            self.skipTest("the package is made from the plain build")
        subprocess.run(["cpack", "-G", generator, "--config",
                        os.path.join(build, "CPackConfig.cmake"), "-B", out], check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
        made = [n for n in os.listdir(out) if n.endswith("." + generator.lower())]
        self.assertEqual(len(made), 1, made)
        return os.path.join(out, made[0])

    def test_debian_package_passes_lintian(self):
        with tempfile.TemporaryDirectory() as out:
            deb = self.package("DEB", out)
            # The placeholder contact address is the one thing left to whoever
            # publishes the package (MORLENT_CONTACT).
            result = subprocess.run(
                ["lintian", "--fail-on", "error,warning",
                 "--suppress-tags", "bogus-mail-host,bogus-mail-host-in-debian-changelog",
                 deb],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
            self.assertEqual(result.returncode, 0, result.stdout.decode())

    def test_rpm_package_passes_rpmlint(self):
        with tempfile.TemporaryDirectory() as out:
            package = self.package("RPM", out)
            self.assertRegex(os.path.basename(package),
                             r"^morlent-\d+\.\d+\.\d+-1\.(x86_64|aarch64)\.rpm$")
            # The filtered findings are in packaging/rpmlint.toml, each with
            # its reason; anything else fails.
            lint = subprocess.run(["rpmlint", "-c", os.path.join(self.SOURCE, "packaging",
                                                                 "rpmlint.toml"), package],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
            self.assertEqual(lint.returncode, 0, lint.stdout.decode())
            self.assertIn(b"0 errors, 0 warnings", lint.stdout)
            files = subprocess.run(["rpm", "-qlp", package], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, check=True).stdout.decode().split()
            self.assertEqual(files, ["/usr/bin/morlent", "/usr/share/licenses/morlent",
                                     "/usr/share/licenses/morlent/LICENSE",
                                     "/usr/share/licenses/morlent/THIRD-PARTY-NOTICES",
                                     "/usr/share/man/man1/morlent.1.gz"])
            changelog = subprocess.run(["rpm", "-qp", "--changelog", package],
                                       stdout=subprocess.PIPE, check=True).stdout
            self.assertIn(b"- %s-1" % VERSION.encode(), changelog.split(b"\n")[0])

    def test_version_is_written_once(self):
        # CMake's project version is the one the binary, the changelog's top
        # entry and the manual page give.
        if not VERSION:
            self.skipTest("run through CTest, which names CMake's version")
        self.assertEqual(run(["--version"]).stdout, b"morlent " + VERSION.encode() + LINE_END)
        with open(os.path.join(self.SOURCE, "packaging", "changelog")) as f:
            self.assertTrue(f.readline().startswith("morlent (%s) " % VERSION))
        with open(os.path.join(self.SOURCE, "docs", "morlent.1")) as f:
            heading = next(line for line in f if line.startswith(".TH "))
        self.assertIn('"morlent %s"' % VERSION, heading)

    def test_manual_page_renders_without_warnings(self):
        if EMULATED:
            self.skipTest("the page is the same for every target; the native suite checks it")
        page = os.path.join(self.SOURCE, "docs", "morlent.1")
        # The page a Windows user reads in morlent.html, made from the same.
        windows = os.path.join(tempfile.mkdtemp(), "morlent-windows.1")
        self.addCleanup(shutil.rmtree, os.path.dirname(windows))
        with open(windows, "wb") as f:
            subprocess.run([sys.executable, os.path.join(self.SOURCE, "packaging",
                                                         "windows_manual.py"), page],
                           stdout=f, check=True)
        for source in (page, windows):
            for check in (["groff", "-man", "-ww", "-z", source],
                          ["groff", "-t", "-man", "-ww", "-z", source],
                          ["mandoc", "-T", "lint", "-W", "warning", source]):
                result = subprocess.run(check, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        timeout=60)
                self.assertEqual(result.stdout, b"", check)
        text = subprocess.run(["mandoc", "-T", "ascii", windows], stdout=subprocess.PIPE,
                              check=True).stdout
        text = re.sub(rb".\x08", b"", text)  # no overstrike
        self.assertLess(text.index(b"\nWINDOWS\n"), text.index(b"\nDESCRIPTION\n"))
        for linux_only in (b"SIGQUIT", b"4096", b"find(1)", b"ENOENT", b"/data/"):
            self.assertNotIn(linux_only, text)


if __name__ == "__main__":
    unittest.main()
