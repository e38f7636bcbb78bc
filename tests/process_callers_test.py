"""Callers as they are: paths with blanks and dots, items with quotes, the
command line of a DOS batch job, options.
"""

import os
import shlex
import subprocess
import unittest

from headerblock import header_block, index_file, strings, write
from process_harness import (LAUNCHER, LINE_END, MORLENT, ProcessTest, RUNNER, ThreadedRead, USAGE,
                             WINDOWS, command, dotnet_line, launched, listing, run)


class Callers(ProcessTest):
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
                               # What an empty sort order would find at once:
                               # its label is the string after the name
                               # strings. No call may take it for an answer.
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
        ("the rest of the arguments is the result file",
         ["Data/CUST", "ascii", "By City", "Out", "Dir/r3.txt"], "Out Dir/r3.txt", b".XG1\r\n"),
        ("the whole line as one argument", ['Data/CUST ascii "By City" r4.txt'], "r4.txt",
         b".XG1\r\n"),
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

    def test_a_sort_order_left_out_names_no_lookup(self):
        # An empty variable for the sort order leaves the label's quote where
        # DOS read the sort order: no header holds that, and ".X00" would
        # pass for an answer. The result file is not touched.
        lines = [("typed", command)] + ([("list", lambda args: launched(
            "morlent " + subprocess.list2cmdline(args)))] if WINDOWS else [])
        for how, make in lines:
            with self.subTest(caller=how):
                result = run([], cwd=self.tmp, cmd=make(["Data/CUST", '"By', 'City"', "o1.txt"]))
                self.assertEqual(result.returncode, 125, result.stdout + result.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.tmp, "o1.txt")))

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
        # An empty or a blank sort order names no lookup, whichever reading
        # the line gets (an empty variable in its quotes): nothing is written,
        # and yesterday's answer stays for the job to see as such.
        for fault, args in (("an empty item and a label", ["Data/CUST", "", "By City"]),
                            ("an empty sort order before a bare label",
                             ["Data/CUST", "", "ByCity", "r6.txt"]),
                            ("an empty item among four", ["My Data/CUST", "", "By City", "r2.txt"]),
                            ("a blank sort order", ["Data/CUST", " ", "By City", "r2.txt"])):
            with self.subTest(fault):
                result = run([], cwd=self.tmp, cmd=self.list_command(args))
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (125, b"", USAGE), fault)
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
            # The longest chain the kernel follows, 40 links, and one more,
            # to the table file by a name that is not its own.
            previous = "../db.txt"
            for n in range(41):
                os.symlink(previous, os.path.join(self.tmp, "Out Dir", "c%d" % n))
                previous = "c%d" % n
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
            # Its folder cannot be seen: no folder of the table, so the
            # create's own failure is the answer.
            ("nothing: an index file's name in a folder not there", "No Dir/CUST.XG7", 3),
        ] + ([] if WINDOWS else [
            ("the table file through a link", "Out Dir/to-db.txt", 5),
            ("the table file through a chain of links", "Out Dir/chain.txt", 5),
            ("a new index file made through a dangling link", "Out Dir/dangling.txt", 5),
            ("an index name in the table's folder through a linked folder",
             "Folder Link/CUST.XG8", 5),
            ("the table file through the longest chain of links", "Out Dir/c39", 5),
            ("nothing: a chain too long for the create to follow", "Out Dir/c40", 3),
        ])
        for fault, out, status in cases:
            with self.subTest(fault):
                result = run(["Data/CUST", "ascii", "By City", out], cwd=self.tmp)
                self.assertEqual(result.returncode, status, result.stdout + result.stderr)
                if status:
                    self.assertEqual(result.stdout,
                                     b"Runtime error %03d at 0002:0002.\r\n" % status)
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
        self.only_on_linux("no Windows name holds a tab")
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
                 ('-- Data\\CUST ascii "By City" R5.TXT', "s5", b"0"),
                 # An empty variable for the sort order, quoted or not.
                 ('"Data\\CUST" "%S%" "By City" R6.TXT 2>nul', "s6", b"125"),
                 ('Data\\CUST %S% "By City" R7.TXT 2>nul', "s7", b"125")]
        job = ['@echo off', 'set S='] + ['"%s" %s\r\n>%s.txt echo %%ERRORLEVEL%%' % (exe, line, status)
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
        for refused in ("R3.TXT", "R6.TXT", "R7.TXT"):
            self.assertFalse(os.path.exists(os.path.join(self.tmp, refused)), refused)
        with open(os.path.join(self.tmp, "Data", "CUST.XG1"), "rb") as f:
            self.assertEqual(len(f.read()), 2048)

    def test_empty_sort_order_from_bash(self):
        # Unquoted, an empty $S leaves three items: the label is read as the
        # sort order, the result name as the label. Quoted, it is an empty
        # sort order. Neither is a lookup: yesterday's r.txt stays.
        self.only_on_linux("bash's word splitting")
        with open(os.path.join(self.tmp, "r.txt"), "wb") as f:
            f.write(b".XG1\r\n")
        program = " ".join(shlex.quote(word) for word in RUNNER + [MORLENT])
        for line in ('%s Data/CUST.db $S "By City" r.txt', '%s Data/CUST.db "$S" "By City" r.txt'):
            with self.subTest(line):
                result = run([], cwd=self.tmp, cmd=["bash", "-c", "S=; " + line % program])
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (125, b"", USAGE))
                with open(os.path.join(self.tmp, "r.txt"), "rb") as f:
                    self.assertEqual(f.read(), b".XG1\r\n")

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


if __name__ == "__main__":
    unittest.main()
