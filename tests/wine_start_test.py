"""The retry of a start that Wine failed: only a start without the
launcher's mark is made again, and never more than three times."""

import contextlib
import io
import subprocess
import unittest

from wine_start import RETRIES, start

LAUNCHER = "launch.exe"


def fake_wine(outcomes):
    """A run of the launcher that, start by start, writes the mark with the
    status given, or (None) fails as Wine does: status 1 and no mark."""
    starts = []

    def run(command):
        starts.append(command)
        status = outcomes[len(starts) - 1]
        if status is not None:
            mark = command[command.index("--mark") + 1]
            with open(mark.replace("Z:", "", 1).replace("\\", "/"), "w") as f:
                f.write("status %d\n" % status)
        return subprocess.CompletedProcess(command, 1 if status is None else status)
    return run, starts


class StartTest(unittest.TestCase):
    def test_only_unmarked_starts_are_tried_again(self):
        cases = [
            # outcomes start by start, the status taken, the starts made
            ([0], 0, 1),                   # a run: no second start
            ([1], 1, 1),                   # a run that failed is a run all the same
            ([126], 126, 1),               # the program's own 126 is its status
            ([None, 5], 5, 2),             # Wine failed once: the status of the next start
            ([None, None, None, 0], 0, 4),  # three retries at most...
            ([None] * (RETRIES + 1), 1, RETRIES + 1),  # ...then the failed start stands
        ]
        for outcomes, status, count in cases:
            run, starts = fake_wine(outcomes)
            said = io.StringIO()
            with contextlib.redirect_stderr(said):
                result = start(["wine64", LAUNCHER, "morlent.exe", "line"], LAUNCHER, run, pause=0)
            self.assertEqual((result.returncode, len(starts)), (status, count), outcomes)
            self.assertEqual(said.getvalue().count("trying again"), min(count - 1, RETRIES))
            # The mark goes to the launcher, before its own arguments.
            self.assertEqual(starts[0][:3], ["wine64", LAUNCHER, "--mark"])
            self.assertEqual(starts[0][4:], ["morlent.exe", "line"])


if __name__ == "__main__":
    unittest.main()
