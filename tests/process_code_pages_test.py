"""Labels in the table's code page: the pages the program carries, the system's
own, the console's.
"""

import os
import shlex
import subprocess
import tempfile
import unittest

from headerblock import index_file, write
from process_harness import (KNOWN_PAGES, LAUNCHER, LINES, LINE_END, MORLENT, ProcessTest, RUNNER,
                             WINDOWS, listing, run, serial, shown_bytes)


class CodePages(ProcessTest):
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
        self.needs_tools("script")  # gives Wine the terminal its console needs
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
        self.needs_tools("script")  # gives Wine the terminal its console needs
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

    def test_windows_ebcdic_console_page_is_set_aside(self):
        # A console Wine lets be set to EBCDIC (37, 500, 875, 1026) would
        # have ".XG1" and the sort order compared in letters no header
        # holds: the OEM page is taken instead, as for 65001.
        if WINDOWS:
            oem = run([], cmd=RUNNER + [LAUNCHER, "--oemcp"]).stdout.decode().strip()
            if oem != "437":
                self.skipTest("the case is written for OEM page 437, not %s" % oem)
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By City"))
        for page in (37, 500, 875, 1026):
            with self.subTest(page=page):
                out = "r%d.txt" % page
                answer, trace = self.run_at_console_page(
                    page, 'morlent --explain CUST ascii "By City" %s' % out, out)
                self.assertEqual(answer, b".XG1\r\n")
                self.assertIn(b"the console's code page %d is no page index files were written "
                              b"in" % page, trace)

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


if __name__ == "__main__":
    unittest.main()
