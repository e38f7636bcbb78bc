"""Windows as its administrators run it: cmd.exe, its error levels, the
start-up, the devices and names of Windows.
"""

import os
import re
import subprocess
import unittest

from headerblock import index_file, write
from process_harness import (LAUNCHER, MORLENT, ProcessTest, RUNNER, USAGE, WINDOWS, launched, run)


class WindowsOnly(ProcessTest):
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
        # Files never listed are no files of the table: no table to look in.
        self.assertEqual(self.line('morlent CUST ascii "By City" out.txt').returncode, 2)
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "out.txt")))
        self.attrib("n", "CUST.XG1")  # an ordinary file again: listed
        self.assertEqual(self.line('morlent CUST ascii "By City" out.txt').returncode, 0)
        self.assertEqual(self.result_file(), b".XG1\r\n")

    def test_hidden_and_system_files_of_the_table_are_never_written(self):
        # Never listed, never judged, but the table's all the same: by a
        # hard link, by a short name, by cmd's ">>", each is refused.
        files = {"CUSTOMERS.XG1": self.MATCH, "CUSTOMERS.YG1": b"hidden companion",
                 "CUSTOMERS.db": b"system rows", "CUSTOMERS.XG2": b"hidden index"}
        for name, data in files.items():
            write(os.path.join(self.tmp, name), data)
        self.attrib("h", "CUSTOMERS.YG1")
        self.attrib("s", "CUSTOMERS.db")
        self.attrib("h", "CUSTOMERS.XG2")
        os.mkdir(os.path.join(self.tmp, "out"))
        os.link(os.path.join(self.tmp, "CUSTOMERS.YG1"), os.path.join(self.tmp, "out", "yg1"))
        os.link(os.path.join(self.tmp, "CUSTOMERS.db"), os.path.join(self.tmp, "out", "db"))
        listed = run([], cmd=RUNNER + [LAUNCHER, "--short",
                                       os.path.join(self.tmp, "CUSTOMERS.YG1")])
        short = listed.stdout.decode().strip() if listed.returncode == 0 else ""
        exe = "Z:" + os.path.abspath(MORLENT).replace("/", "\\")
        with open(os.path.join(self.tmp, "job.bat"), "wb") as f:
            f.write(('@echo off\r\n"%s" CUSTOMERS ascii "By City" >> CUSTOMERS.XG2\r\n'
                     "exit /b %%ERRORLEVEL%%\r\n" % exe).encode())
        runs = [("a hard link to a hidden companion", launched(
                    'morlent CUSTOMERS ascii "By City" out\\yg1')),
                ("a hard link to a system .db", launched(
                    'morlent CUSTOMERS ascii "By City" out\\db')),
                ("a hidden index file appended to by >>", launched("cmd /c job.bat", "cmd"))]
        if short and short.upper() != "CUSTOMERS.YG1":
            runs.append(("a hidden companion by its short name", launched(
                'morlent CUSTOMERS ascii "By City" ' + short)))
        for fault, line in runs:
            with self.subTest(fault):
                result = run([], cwd=self.tmp, cmd=line)
                self.assertEqual(result.returncode, 5, result.stdout + result.stderr)
                for name, data in files.items():
                    self.assertEqual(self.result_file(name), data, name)
        if not short or short.upper() == "CUSTOMERS.YG1":
            self.skipTest("this file system gives no short names: the rest passed")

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
        write(os.path.join(self.tmp, "CUST.db"), b"rows")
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
                              ("Caf?", b".XG1\r\n"), ("CAF\u00c9", b".XG1\r\n")):
            with self.subTest(table=table):
                result = self.line('morlent %s ascii "By City" out.txt' % table)
                self.assertEqual((result.returncode, self.result_file()), (0, answer),
                                 result.stdout)
        # Another letter is another table, which has no file here.
        result = self.line('morlent Caf\u00e8 ascii "By City" out.txt')
        self.assertEqual(result.returncode, 2, result.stdout)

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
        sentence = re.search(r"needs no DLL beside it\s+\(only Windows' own (.*?)\)", readme, re.S)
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


if __name__ == "__main__":
    unittest.main()
