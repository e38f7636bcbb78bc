"""Runs the built morlent binary the way a caller does and checks its exact output."""

import os
import subprocess
import tempfile
import unittest

MORLENT = os.environ.get("MORLENT", "morlent")
USAGE = b' Usage: Morlent TableName SortOrder "Index Label" OutputFile\r\n'


def run(args, cwd=None, stdout=subprocess.PIPE, preexec_fn=None, timeout=60):
    return subprocess.run([MORLENT, *args], cwd=cwd, stdout=stdout, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, preexec_fn=preexec_fn, timeout=timeout)


class UsageLine(unittest.TestCase):
    def test_no_argument_prints_usage(self):
        result = run([])
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, USAGE)
        self.assertEqual(len(USAGE), 62)
        self.assertEqual(result.stderr, b"")

    def test_tail_without_label_prints_usage_and_creates_nothing(self):
        # Such a tail names no label and no result file: the table file must
        # not be taken for the result file and emptied.
        with tempfile.TemporaryDirectory() as tmp:
            table = os.path.join(tmp, "CUST.db")
            with open(table, "wb") as f:
                f.write(b"table data")
            for args in (["CUST.db"], ["CUST.db", "ascii"], ["out.txt"], [" "]):
                result = run(args, cwd=tmp)
                self.assertEqual((result.returncode, result.stdout), (0, USAGE), args)
            self.assertEqual(sorted(os.listdir(tmp)), ["CUST.db"])
            with open(table, "rb") as f:
                self.assertEqual(f.read(), b"table data")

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

    def test_usage_with_stdout_closed_reports_on_stderr(self):
        result = run([], stdout=None, preexec_fn=lambda: os.close(1))
        self.assertEqual(result.returncode, 6)
        self.assertEqual(result.stderr, b"Runtime error 006 at 0002:0001.\r\n")


if __name__ == "__main__":
    unittest.main()
