"""A process case that cannot run shows as skipped, never as passed; under
CI a tool that scripts/deps installs being missing fails it instead."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))

CASES = '''
from process_harness import ProcessTest


class Case(ProcessTest):
    def test_passes(self):
        pass

    def test_fails(self):
        self.fail("as it should")

    def test_needs_strace(self):
        self.needs_tools("strace")

    def test_needs_a_right(self):
        self.skipTest("needs root")
'''


class SkipReport(unittest.TestCase):
    def test_each_end_has_its_status(self):
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "skip_cases.py"), "w") as f:
                f.write(CASES)
            # No folder on the path holds strace.
            base = {"PATH": folder, "PYTHONPATH": os.pathsep.join([HERE, folder]),
                    "MORLENT": "morlent"}
            for case, ci, status in (("test_passes", "", 0), ("test_fails", "", 1),
                                     ("test_needs_strace", "", 77),
                                     ("test_needs_strace", "true", 1),
                                     ("test_needs_a_right", "", 77),
                                     ("test_needs_a_right", "true", 77)):
                env = dict(base, CI=ci)
                result = subprocess.run(
                    [sys.executable, os.path.join(HERE, "run_process_test.py"),
                     "skip_cases.Case." + case], env=env, cwd=folder, capture_output=True)
                with self.subTest(case=case, ci=ci):
                    self.assertEqual(result.returncode, status, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
