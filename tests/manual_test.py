"""The statuses and report places the manual page (as Linux and as Windows
read it) tells a batch job about are every one the program can give, and
no other: the codes of platform/error_codes.h and the exit statuses of its
own, and the places of platform/, front/ and index/; the README's brief
table names only statuses the manual has."""

import os
import re
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "packaging"))
from windows_manual import windows_page  # noqa: E402

# Codes of the table that never end a run: the end of a listing, a short
# read of a candidate (judged too short).
NO_STATUS = {"kNoMoreFiles"}
# Codes only Windows gives, which the Linux page leaves out: no POSIX error
# maps to them, and no name there holds a stream.
WINDOWS_ONLY = {"kSharingViolation": 32, "kLockViolation": 33, "kInvalidName": 123}


def source(*path):
    with open(os.path.join(ROOT, *path), encoding="utf-8") as f:
        return f.read()


def program_statuses():
    codes = dict(re.findall(r"inline constexpr int (k\w+) = (\d+);", source("platform",
                                                                          "error_codes.h")))
    statuses = {int(v) for k, v in codes.items() if k not in NO_STATUS}
    statuses.add(int(re.search(r"kBadCommandLineStatus = (\d+);",
                               source("front", "command_line.h")).group(1)))
    return statuses | {0}


def program_places():
    found = set()
    for path in (("platform", "report_places.h"), ("front", "report_places.h"), ("index", "report_places.h")):
        for value in re.findall(r"0x([0-9A-Fa-f]{8})", source(*path)):
            found.add("%s:%s" % (value[:4].upper(), value[4:].upper()))
    return found


def numbers(cell):
    return {int(n) for n in re.findall(r"\d+", cell)}


def manual_tables(lines):
    """The rows of the status table and of the places table of a page."""
    statuses, places = set(), set()
    in_status = in_places = False
    for line in lines:
        if line == ".TE":
            in_status = in_places = False
        elif line.startswith("status\tmeaning"):
            in_status = True
        elif in_status and re.match(r"^[\d, ]+\t", line):
            statuses |= numbers(line.split("\t")[0])
        elif re.match(r"^000\d:000\d\t", line):
            in_places = True
        if in_places and re.match(r"^000\d:000\d\t", line):
            places.add(line.split("\t")[0])
    return statuses, places


class ManualTellsEveryStatus(unittest.TestCase):
    def test_manual_pages(self):
        page = source("docs", "morlent.1").split("\n")
        windows_only = set(WINDOWS_ONLY.values())
        for name, lines, want in (("Linux", page, program_statuses() - windows_only),
                                  ("Windows", windows_page(page), program_statuses())):
            statuses, places = manual_tables(lines)
            self.assertEqual(sorted(statuses), sorted(want), name)
            self.assertEqual(sorted(places), sorted(program_places()), name)

    def test_windows_only_codes_are_windows_ones(self):
        posix = source("platform", "system_posix.cc")
        for code in WINDOWS_ONLY:
            self.assertNotIn(code, posix)

    def test_readme(self):
        # The README names the statuses a newcomer meets; the manual has
        # them all, and the README none it lacks.
        rows = re.findall(r"^\| ([\d, ]+) \|", source("README.md"), re.M)
        brief = set().union(*map(numbers, rows))
        statuses, _ = manual_tables(source("docs", "morlent.1").split("\n"))
        self.assertTrue(brief, "no status table in the README")
        self.assertLessEqual(brief, statuses)


if __name__ == "__main__":
    unittest.main()
