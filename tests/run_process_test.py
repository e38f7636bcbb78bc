"""Runs one process test, as CTest does: status 0 when it passed, 77 when
it was skipped (CTest's SKIP_RETURN_CODE, so that a skip shows as one and
never as a pass), 1 when it failed. The reason of a skip is printed.

  run_process_test.py module.Class.test_name
"""

import sys
import unittest

SKIPPED = 77


def main():
    suite = unittest.defaultTestLoader.loadTestsFromName(sys.argv[1])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    for test, reason in result.skipped:
        print("skipped: %s: %s" % (test.id(), reason))
    if result.skipped:
        return SKIPPED
    return 0 if result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
