"""The whole job as a caller runs it: the usage line, lookups on table folders
made here, --help and --version, and the --explain trace.
"""

import os
import re
import shutil
import tempfile
import unittest

from headerblock import header_block, index_file, strings, write
from process_harness import (KNOWN_PAGES, LINE_END, MORLENT, PIPE_GONE, ProcessTest, USAGE,
                             WINDOWS, closed_pipe, command, launched, listing, run, serial)


class UsageLine(ProcessTest):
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
        self.only_on_linux("Wine gives a closed descriptor 1 to files of its own, so a "
                            "program under it cannot be started without standard output")
        result = run([], stdout=None, preexec_fn=lambda: os.close(1))
        self.assertEqual(result.returncode, 6)
        self.assertEqual(result.stderr, b"Runtime error 006 at 0002:0001.\r\n")


class Lookup(ProcessTest):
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
             {"CUST.db": b"x", "CUST.XG0.BAK": match, "CUST.XG01": match}, "CUST", b".X00\r\n"),
            ("a table name may hold dots", {"cust.v2.db": b"x", "cust.v2.XG1": match},
             "cust.v2.db", b".XG1\r\n"),
            ("no file of cust.v2 is one of cust", {"cust.db": b"x", "cust.v2.XG1": match}, "cust",
             b".X00\r\n"),
            ("lower-case names qualify and are answered upper-cased",
             {"cust.xg0": match}, "CUST", b".XG0\r\n"),
            ("the table name is matched without regard to case",
             {"CUST.XG3": match}, "cust.DB", b".XG3\r\n"),
            ("another table's index is not this table's",
             {"CUST.db": b"x", "CUSTX.XG0": match, "CUS.XG1": match}, "CUST", b".X00\r\n"),
            ("* stands for any table name",
             {"ORDERS.XG2": match}, "*", b".XG2\r\n"),
            ("a hidden file is never listed, not even for *",
             {".XG0": match}, "*", b".X00\r\n"),
            # Linux takes the name's bytes as they are; Windows answers in the
            # OEM code page (a case of its own).
            ("a third character above 127 qualifies",
             {"CUST.X\xe9Z": match}, "CUST", b".X\xe9Z\r\n") if not WINDOWS else None,
            ("a name with a tilde is its own where it is no short name",
             {"OLD~1.db": b"x", "OLD~1.XG4": match, "OLDER.XG5": match}, "OLD~1", b".XG4\r\n"),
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

    def test_a_folder_not_there_or_without_the_tables_files_stops(self):
        # A share that is not mounted looks exactly like a missing folder,
        # and a mistyped table (or an empty variable for it) like a table
        # without index files: no ".X00" may stand for either. A leftover
        # file of the table's name that is none of its files is no table.
        self.make({"ORDERS.db": b"rows", "ORDERS.XG0": index_file(b"ascii", b"By City"),
                   "CUST.TXT": b"notes"}, where="other")
        for table, code in (("nowhere/CUST.db", 3), ("other/CUST.db", 2), ("other/ascii", 2)):
            with self.subTest(table):
                write(self.path("result.txt"), b".XG0\r\n")  # yesterday's answer
                result = run([table, "ascii", "By City", "result.txt"], cwd=self.tmp)
                self.assertEqual((result.returncode, result.stdout),
                                 (code, b"Runtime error %03d at 0003:0004.\r\n" % code),
                                 result.stderr)
                with open(self.path("result.txt"), "rb") as f:
                    self.assertEqual(f.read(), b".XG0\r\n")
        write(self.path("other", "CUST.db"), b"rows")  # a table without index files
        self.assertEqual(self.lookup("other/CUST.db"), b".X00\r\n")

    def test_old_longer_result_file_is_replaced(self):
        write(self.path("CUST.db"), b"rows")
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
        self.only_on_linux("the case sets Linux permissions for another user")
        prefix = self.unprivileged()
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
        # Nor may a folder the user may not list answer ".X00". Its files
        # may be opened all the same, so a standard output that is a regular
        # file may be one of them: it takes no report, and the status says it.
        self.make({"CUST.XG1": index_file(b"ascii", b"By City")}, where="locked")
        os.chmod(self.path("locked"), 0o711)
        result = run([], cwd=self.tmp, cmd=command(["locked/CUST", "ascii", "By City"], binary,
                                                   prefix))
        self.assertEqual((result.returncode, result.stdout, result.stderr), (5, b"", b""))
        read, written = os.pipe()
        result = run([], cwd=self.tmp, stdout=written,
                     cmd=command(["locked/CUST", "ascii", "By City"], binary, prefix))
        os.close(written)
        with os.fdopen(read, "rb") as pipe:
            self.assertEqual((result.returncode, pipe.read()),
                             (5, b"Runtime error 005 at 0003:0004.\r\n"))


class Information(ProcessTest):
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


class Explain(ProcessTest):
    @serial
    def test_trace_names_every_entry_up_to_the_match(self):
        self.only_on_linux("the case sets Linux permissions for another user")
        prefix = self.unprivileged()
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

    def test_trace_looks_at_what_a_link_leads_to(self):
        self.only_on_linux("the case makes Linux links")
        # The listing types a link as a link: the trace asks what it leads
        # to, and tells of it only when that is a regular file.
        write(os.path.join(self.tmp, "CUST.db"), b"rows")
        os.symlink("CUST.db", os.path.join(self.tmp, "CUST.lnk"))
        os.mkdir(os.path.join(self.tmp, "sub"))
        os.symlink("sub", os.path.join(self.tmp, "CUST.DIR"))
        result = run(["--explain", "CUST", "ascii", "By City", "out"], cwd=self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stderr.decode().split(LINE_END.decode())
        self.assertIn("CUST.lnk: not an index file", lines)
        self.assertNotIn("CUST.DIR: not an index file", lines)

    def test_closing_lines(self):
        os.mkdir(os.path.join(self.tmp, "t"))
        write(os.path.join(self.tmp, "t", "CUST.db"), b"rows")
        result = run(["--explain", "t/CUST", "ascii", "By City", "out"], cwd=self.tmp)
        self.assertEqual((result.returncode, self.read_out()), (0, b".X00\r\n"))
        self.assertEqual(result.stderr.decode().split(LINE_END.decode())[-2],
                         'no more files of table "CUST" in "t/"')
        result = run(["--explain", "ORDERS", "ascii", "By City", "out"], cwd=self.tmp)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode().split(LINE_END.decode())[-2],
                         'no file of table "ORDERS" in the current directory, so there is no '
                         "table to look in (check the table's path) and the run stops: error 2")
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


if __name__ == "__main__":
    unittest.main()
