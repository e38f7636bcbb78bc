"""The guard of the table's files: no line the run writes, answer, report or
trace, lands in a file of the table, whatever name or standard file it is
written by, and whatever another program does meanwhile.
"""

import os
import shlex
import subprocess
import time

from headerblock import index_file, write
from process_harness import (MORLENT, ProcessTest, WINDOWS, command, launched, run,
                             serial)


ROWS = b"the table's rows" * 200  # larger than a header block, as a table is


class Guard(ProcessTest):
    """The result file and the standard files are judged by the file the
    system opened, against every file of the table the listing named."""

    def setUp(self):
        super().setUp()
        self.files = {"CUST.Db": ROWS,  # stored in a letter case of its own
                      "CUST.PX": b"primary",
                      "CUST.XG0": index_file(b"ascii", b"By Name"),
                      "CUST.XG1": index_file(b"ascii", b"By City"),
                      "CUST.YG0": b"companion"}
        for name, data in self.files.items():
            write(self.path(name), data)
        write(self.path("CUST.TXT"), b"notes")  # of the table's name, but none of its files
        os.mkdir(self.path("out"))

    def path(self, *names):
        return os.path.join(self.tmp, *names)

    def assertTableUntouched(self, what):
        for name, data in self.files.items():
            with open(self.path(name), "rb") as f:
                self.assertEqual(f.read(), data, "%s: %s written" % (what, name))

    def test_the_tables_files_by_every_name(self):
        os.link(self.path("CUST.Db"), self.path("out", "x"))
        os.link(self.path("CUST.XG0"), self.path("out", "xg0"))
        cases = [
            # (what a wrong end would show, the result file, the status)
            ("the .db as it is stored written", "CUST.Db", 5),
            ("a .db name in another letter case made", "cust.DB", 5),
            ("the primary index written", "CUST.PX", 5),
            ("a companion written", "CUST.YG0", 5),
            ("a new index file's name made", "CUST.XG7", 5),
            ("a hard link to the .db written", "out/x", 5),
            ("a hard link to an index file written", "out/xg0", 5),
            ("another name of the table refused", "CUST.TXT", 0),
            ("a name of the table's elsewhere refused", "out/CUST.XG7", 0),
        ]
        if not WINDOWS:
            os.symlink("../CUST.Db", self.path("out", "to-db"))
            os.symlink("../CUST.XG8", self.path("out", "to-new-index"))
            cases += [("a link to the .db followed to it", "out/to-db", 5),
                      ("a dangling link's new index file made", "out/to-new-index", 5)]
        for what, result_file, status in cases:
            with self.subTest(what):
                result = run(["cust", "ascii", "By City", result_file], cwd=self.tmp)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                self.assertTableUntouched(what)
                self.assertFalse(os.path.exists(self.path("CUST.XG7")), what)
                self.assertFalse(os.path.exists(self.path("CUST.XG8")), what)
                if status == 5:
                    self.assertEqual(result.stdout, b"Runtime error 005 at 0002:0002.\r\n")

    def test_the_trace_says_which_rule_refused(self):
        os.link(self.path("CUST.Db"), self.path("out", "x"))
        os.link(self.path("CUST.PX"), self.path("out", "px"))
        cases = [
            ("CUST.XG7", 'the result file "CUST.XG7" is named as a file of table "cust" in the '
             "table's folder, so no line is written to it: error 5"),
            ("out/px", 'the result file is the table\'s file "CUST.PX", so no line is written to '
             "it: error 5"),
            ("out/x", 'the result file "x" holds 2048 bytes or more, as an index file does, so no '
             "line is written to it: error 5"),
            # A folder is refused by the system, not by the guard.
            ("out", 'the result file "out" cannot be opened for writing (access denied, '
             "read-only, or a folder), so no line is written to it: error 5"),
        ]
        for result_file, line in cases:
            with self.subTest(result_file):
                result = run(["--explain", "cust", "ascii", "By City", result_file], cwd=self.tmp)
                self.assertEqual(result.returncode, 5)
                self.assertIn(line, result.stderr.decode())

    def test_standard_files_onto_the_tables_files(self):
        log = self.path("out", "log")
        write(log, b"yesterday's answers\r\n" * 200)
        cases = [
            # (what a wrong end would show, standard output's file, its mode,
            # standard error's file, the result file, the status, the report)
            ("an answer written into the .db", "CUST.Db", "r+b", None, "", 5,
             b"Runtime error 005 at 0002:0002.\r\n"),
            ("an answer appended to a companion", "CUST.YG0", "ab", None, "", 5, None),
            ("an answer appended to the primary index", "CUST.PX", "ab", None, "", 5, None),
            ("a report written over an index file's header", "CUST.XG1", "r+b", None,
             "nodir/r.txt", 3, b"Runtime error 003 at 0002:0002.\r\n"),
            ("a report written into the .db it refused", "CUST.Db", "r+b", None, "CUST.Db", 5,
             b"Runtime error 005 at 0002:0002.\r\n"),
            ("the trace written into the .db", None, None, "CUST.Db", "out/r.txt", 0, None),
            ("no answer appended to a log", log, "ab", None, "", 0, None),
        ]
        for what, output, mode, error, result_file, status, report in cases:
            with self.subTest(what):
                out = open(self.path(output), mode) if output else subprocess.PIPE
                err = open(self.path(error), "r+b") if error else subprocess.PIPE
                try:
                    result = run(["--explain", "CUST", "ascii", "By City", result_file],
                                 cwd=self.tmp, stdout=out, stderr=err)
                finally:
                    for f in (out, err):
                        if f is not subprocess.PIPE:
                            f.close()
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertTableUntouched(what)
                if report is not None:
                    self.assertTrue(result.stderr.endswith(report), result.stderr)
        with open(log, "rb") as f:
            self.assertEqual(f.read(), b"yesterday's answers\r\n" * 200 + b".XG1\r\n")

    def test_a_refused_line_writes_nothing_into_the_table(self):
        # A line that names a table but no lookup, or an option the program
        # cannot take, says so on standard error: never into a file of the
        # table it names (5, the status alone), and elsewhere as ever (125).
        log = self.path("out", "log")
        cases = [
            # (what a wrong end would show, the arguments, standard error's
            # file, the status)
            ("the usage line appended to the primary index", ["CUST", "ascii"], "CUST.PX", 5),
            ("an unknown option's message appended to the primary index",
             ["--bogus", "CUST", "ascii", "By City"], "CUST.PX", 5),
            ("a code page refused into the .db", ["--codepage=999", "CUST.db", "a", "b"],
             "CUST.Db", 5),
            ("a bad option after the table into a companion",
             ["CUST", "ascii", "By City", "r.txt", "--bogus"], "CUST.YG0", 5),
            ("the usage line not written to a log", ["CUST", "ascii"], log, 125),
            ("a refusal for a folder not there lost", ["--bogus", "nowhere/CUST", "a"], log, 125),
        ]
        for what, args, error, status in cases:
            with self.subTest(what):
                write(log, b"yesterday\n")
                with open(self.path(error), "ab") as err:
                    result = run(args, cwd=self.tmp, stderr=err)
                self.assertEqual(result.returncode, status, what)
                self.assertTableUntouched(what)
                with open(log, "rb") as f:
                    grew = f.read() != b"yesterday\n"
                self.assertEqual(grew, error == log, what)
                self.assertFalse(os.path.exists(self.path("r.txt")), what)

    def test_a_standard_output_the_shell_emptied_is_said_to_be(self):
        # "> CUST.XG1" empties the index before the program starts: the run
        # refuses it (5) and says what the shell did; ">>" leaves an index
        # whole, and an empty file opened to append is not the shell's doing.
        self.only_on_linux("bash's redirections")
        program = " ".join(shlex.quote(word) for word in command([]))
        emptied = (b'morlent: standard output is the table\'s file "CUST.XG1", which is empty: '
                   b'if it was named with ">", the shell emptied it before morlent started; '
                   b"restore it from a copy\n")
        cases = [
            # (the redirection, what standard error must begin with)
            ("> CUST.XG1", emptied),
            (">> CUST.XG1", b"Runtime error 005"),
            (">> CUST.YG5", b'morlent: standard output is the table\'s file "CUST.YG5", '
                            b"which is empty\n"),
        ]
        write(self.path("CUST.YG5"), b"")
        for redirection, said in cases:
            with self.subTest(redirection):
                result = subprocess.run(["bash", "-c", '%s cust ascii "By City" %s'
                                         % (program, redirection)], cwd=self.tmp,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(result.returncode, 5, result.stderr)
                self.assertTrue(result.stderr.startswith(said), result.stderr)
                with open(self.path("CUST.XG1"), "rb") as f:
                    self.assertIn(f.read(), (b"", self.files["CUST.XG1"]))
            write(self.path("CUST.XG1"), self.files["CUST.XG1"])

    def test_a_table_that_is_not_there_is_no_lookup(self):
        # An empty variable for the table: on Linux, unquoted, it leaves
        # three items (the table "ascii", the sort order "By City", which no
        # DOS word could be); under cmd the DOS reading takes the label's
        # quote for the sort order. Neither names a lookup. A table with no
        # file at all gives no answer either. Yesterday's line stays.
        write(self.path("r.txt"), b".XG0\r\n")
        shifted = launched('morlent  ascii "By City" r.txt') if WINDOWS else \
            command(["ascii", "By City", "r.txt"])
        result = run([], cwd=self.tmp, cmd=shifted)
        self.assertEqual(result.returncode, 125, result.stdout + result.stderr)
        if WINDOWS:
            result = run([], cwd=self.tmp, cmd=launched('morlent ORDERS ascii "By City" r.txt'))
        else:
            result = run([], cwd=self.tmp, cmd=command(["ORDERS", "ascii", "By City", "r.txt"]))
        self.assertEqual((result.returncode, result.stdout),
                         (2, b"Runtime error 002 at 0003:0004.\r\n"), result.stderr)
        with open(self.path("r.txt"), "rb") as f:
            self.assertEqual(f.read(), b".XG0\r\n")

    @serial
    def test_a_link_swapped_in_during_the_search(self):
        # While the search holds the matching index file, another program
        # puts a link to the .db, or a second name of it, in the result's
        # place: the file the open reaches is judged, never the path.
        for how in ("symbolic", "hard"):
            with self.subTest(how):
                if os.path.lexists(self.path("out", "r.txt")):
                    os.remove(self.path("out", "r.txt"))
                write(self.path("out", "r.txt"), b"yesterday\r\n")
                result = self.swapped_during_close(how)
                self.assertEqual(result.returncode, 5, result.stderr[-400:])
                self.assertTableUntouched(how)

    def swapped_during_close(self, how):
        """Runs the lookup under strace, its close of CUST.XG1 held for long
        enough, and swaps out/r.txt for a name of the .db meanwhile."""
        process = self.held_by_strace(
            {"x86_64": "3", "aarch64": "57"}, "its close",
            ["-P", "CUST.XG1", "-e", "inject=close:delay_enter=3000000"],
            ["CUST", "ascii", "By City", "out/r.txt"])
        swap = self.path("out", "swap")
        if how == "symbolic":
            os.symlink("../CUST.Db", swap)
        else:
            os.link(self.path("CUST.Db"), swap)
        os.rename(swap, self.path("out", "r.txt"))
        return self.ended(process)

    def held_by_strace(self, calls, what, options, args):
        """Starts the lookup args under strace with options, and returns once
        the run is held in the system call calls names for this machine
        (what: which one, for a skip)."""
        self.only_on_linux("strace holds the run in a Linux system call")
        self.only_natively("strace would see the emulator's calls")
        call = calls.get(os.uname().machine)
        if call is None:
            self.skipTest("no system call numbers known for this machine")
        process = subprocess.Popen(["strace", "-f", "-o", "/dev/null", *options, MORLENT, *args],
                                   cwd=self.tmp, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        binary = os.path.realpath(MORLENT)
        deadline = time.monotonic() + 30
        held = 0
        while time.monotonic() < deadline and held < 3:
            held = held + 1 if self.held_in(process.pid, binary, call) else 0
            time.sleep(0.05)
        if held < 3:
            process.kill()
            process.communicate()
            self.skipTest("cannot see the run held in " + what)
        return process

    def ended(self, process):
        """The held run, once it has ended."""
        out, err = process.communicate(timeout=60)
        if b"PTRACE" in err or b"Operation not permitted" in err:
            self.skipTest("this machine does not allow ptrace")
        return subprocess.CompletedProcess(process.args, process.returncode, out, err)

    @staticmethod
    def held_in(strace_pid, binary, call):
        """Whether a child of strace_pid runs binary and is held in call."""
        try:
            with open("/proc/%d/task/%d/children" % (strace_pid, strace_pid)) as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            return False
        for pid in children:
            try:
                if os.readlink("/proc/%d/exe" % pid) != binary:
                    continue
                with open("/proc/%d/syscall" % pid) as f:
                    if f.read().split()[0] == call:
                        return True
            except (OSError, IndexError):
                continue
        return False

    def test_a_folder_named_as_typed(self):
        # A \\?\ path is taken as typed: v1. is a folder of its own, and its
        # table's files are refused by that name, not the name's trimmed form.
        if not WINDOWS:
            self.skipTest("only Windows drops a name's trailing dots")
        for folder in ("v1.", "w..", "x. ."):
            os.mkdir(self.path(folder))
            for name in ("CUST.db", "CUST.XG1", "CUST.PX"):
                write(self.path(folder, name), self.files.get(name, index_file(b"ascii", b"By City")))
            where = "\\\\?\\Z:" + self.path(folder).replace("/", "\\")
            for name in ("CUST.db", "CUST.XG1", "CUST.PX"):
                with self.subTest(folder=folder, name=name):
                    with open(self.path(folder, name), "rb") as f:
                        before = f.read()
                    line = 'morlent "%s\\CUST.db" ascii "By City" "%s\\%s"' % (where, where, name)
                    result = run([], cwd=self.tmp, cmd=launched(line))
                    self.assertEqual(result.returncode, 5, result.stdout + result.stderr)
                    with open(self.path(folder, name), "rb") as f:
                        self.assertEqual(f.read(), before)

    def test_a_stream_is_no_result_file(self):
        if not WINDOWS:
            self.skipTest("only Windows names a file's streams with a colon")
        for result_file in ("CUST.db:x", "r.txt:s", "CUST.PX::$DATA"):
            with self.subTest(result_file):
                result = run(["CUST", "ascii", "By City", result_file], cwd=self.tmp)
                self.assertEqual((result.returncode, result.stdout),
                                 (123, b"Runtime error 123 at 0002:0002.\r\n"))
                self.assertTableUntouched(result_file)

    def test_the_runs_own_descriptors_by_their_names(self):
        # A pipe named /dev/stdout takes the line; a deleted file named by
        # its descriptor takes it too, and its name is never made again.
        self.only_on_linux("only Linux names the run's descriptors by path")
        piped = subprocess.run(command(["CUST", "ascii", "By City", "/dev/stdout"]), cwd=self.tmp,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, timeout=120)
        self.assertEqual((piped.returncode, piped.stdout), (0, b".XG1\r\n"), piped.stderr)
        deleted = self.path("out", "dl.txt")
        with open(deleted, "w+b") as f:
            f.write(b"yesterday's answer, to be emptied\r\n")
            f.flush()
            os.remove(deleted)
            result = subprocess.run(
                command(["CUST", "ascii", "By City", "/dev/fd/%d" % f.fileno()]), cwd=self.tmp,
                stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, pass_fds=[f.fileno()],
                timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            f.seek(0)
            self.assertEqual(f.read(), b".XG1\r\n")
        self.assertEqual(os.listdir(self.path("out")), [])
        self.assertTableUntouched("/dev/fd/N")

    def test_a_link_is_followed_whole_at_any_length(self):
        # A link's text is read whole, from one byte to longer than the
        # first read of it (256 bytes), by its edge on either side.
        self.only_on_linux("Wine's links are not the guard's")
        os.mkdir(self.path("out", "deep"))
        for length in (1, 255, 256, 257, 610):
            # "deep/./././r", the "/." steps and the name's letters filling
            # the text to its length.
            steps = (length - 6) // 2
            text = "a" if length == 1 else \
                "deep" + "/." * steps + "/" + "r" * (length - 5 - 2 * steps)
            with self.subTest(length=length):
                self.assertEqual(len(text), length)
                os.symlink(text, self.path("out", "link"))
                result = run(["CUST", "ascii", "By City", "out/link"], cwd=self.tmp)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(os.path.join(self.path("out"), text), "rb") as f:
                    self.assertEqual(f.read(), b".XG1\r\n")
                os.remove(self.path("out", "link"))

    def test_a_device_is_a_result_file(self):
        # A device is opened as it is, in no folder: its line is taken and
        # no file of its name is made.
        devices = ["NUL", "NUL:", "\\\\.\\NUL"] if WINDOWS else ["/dev/null"]
        for device in devices:
            with self.subTest(device):
                result = run(["CUST", "ascii", "By City", device], cwd=self.tmp)
                self.assertEqual((result.returncode, result.stdout), (0, b""), result.stderr)
                self.assertFalse(os.path.exists(self.path("NUL")))

    @serial
    def test_a_new_file_removed_only_while_its_name_leads_to_it(self):
        # The run made new.txt and stops (its look fails); before the file
        # is removed another program renames its own file over the name:
        # that file stays, since the name no longer leads to the one made.
        # Only the calls on new.txt count, by its full name, its descriptor
        # or its name in the folder: the look at the file made fails, and
        # the removal's look at the file and then at the name follow.
        write(self.path("out", "T.db"), b"rows")
        write(self.path("out", "theirs.txt"), b"another program's")
        process = self.held_by_strace(
            {"x86_64": "262", "aarch64": "79"}, "its look before the removal",
            ["-P", self.path("out", "new.txt"), "-P", "new.txt",
             "-e", "inject=statx:error=EIO:when=1",
             "-e", "inject=newfstatat:delay_enter=3000000:when=2"],
            ["out/T", "ascii", "By City", "out/new.txt"])
        os.rename(self.path("out", "theirs.txt"), self.path("out", "new.txt"))
        result = self.ended(process)
        self.assertEqual((result.returncode, result.stdout),
                         (160, b"Runtime error 160 at 0002:0002.\r\n"), result.stderr[-300:])
        with open(self.path("out", "new.txt"), "rb") as f:
            self.assertEqual(f.read(), b"another program's")
