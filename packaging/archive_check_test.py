"""The release check's comparison with the archive: which linked versions
lag what Debian serves, and which fixes they miss."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from archive_check import fixed_since, lags, linked  # noqa: E402

CHANGELOG = """glibc (2.36-9+deb12u15) bookworm-security; urgency=medium

  * Fix a double free in glob (CVE-2026-0001) and wide scanf (CVE-2026-0002).

 -- A Maintainer <a@example.org>  Mon, 01 Jun 2026 00:00:00 +0000

glibc (2.36-9+deb12u14) bookworm; urgency=medium

  * Fix CVE-2025-0003.

 -- A Maintainer <a@example.org>  Mon, 01 Jan 2026 00:00:00 +0000

glibc (2.36-9+deb12u10) bookworm; urgency=medium

  * Fix CVE-2024-0004.
"""


def piece(package, version, arch="amd64"):
    return {"name": package, "purl": "pkg:deb/debian/%s@%s?arch=%s&distro=debian-12" % (
        package, version, arch)}


class Lags(unittest.TestCase):
    def test_versions_against_the_candidate(self):
        served = {("libc6-dev", "amd64"): "2.36-9+deb12u15",
                  ("libc6-dev", "arm64"): "2.36-9+deb12u15",
                  ("linux-libc-dev", "amd64"): "6.1.197-1"}
        cases = [
            # (package, architecture, version built with, lags?)
            ("libc6-dev", "amd64", "2.36-9+deb12u15", False),  # the candidate itself
            ("libc6-dev", "amd64", "2.36-9+deb12u14", True),   # one security update behind
            ("libc6-dev", "arm64", "2.36-9+deb12u14", True),   # the other architecture's lag
            ("libc6-dev", "amd64", "2.36-9+deb12u16", True),   # a version not served (newer)
            ("linux-libc-dev", "amd64", "6.1.187-1", True),     # withdrawn by the archive
            ("gcc-12", "amd64", "12.2.0-14", True),             # a package the archive lacks
        ]
        for package, arch, version, lagging in cases:
            with self.subTest(package=package, arch=arch, version=version):
                found = lags([("a.deb", package, arch, version)],
                             lambda p, a: served.get((p, a)))
                self.assertEqual(bool(found), lagging)
                if found:
                    self.assertEqual(found[0][4], served.get((package, arch)))

    def test_fixes_named_are_those_above_the_version_built(self):
        cases = [
            ("2.36-9+deb12u15", []),  # nothing newer
            ("2.36-9+deb12u14", ["CVE-2026-0001", "CVE-2026-0002"]),
            # A version between two entries misses everything above it.
            ("2.36-9+deb12u12", ["CVE-2025-0003", "CVE-2026-0001", "CVE-2026-0002"]),
            ("2.36-9+deb12u9", ["CVE-2024-0004", "CVE-2025-0003", "CVE-2026-0001",
                                "CVE-2026-0002"]),
        ]
        for version, cves in cases:
            with self.subTest(version=version):
                self.assertEqual(fixed_since(CHANGELOG, version), cves)

    def test_linked_reads_every_artifacts_debian_pieces(self):
        document = {"components": [
            {"name": "a.deb", "components": [
                {"name": "morlent", "purl": "pkg:generic/morlent@1.3.0?arch=x86_64"},
                piece("libc6-dev", "2.36-9%2Bdeb12u15")]},  # an escaped "+"
            {"name": "b.zip", "components": [piece("mingw-w64-x86-64-dev", "10.0.0-3", "all")]},
        ]}
        self.assertEqual(list(linked(document)), [
            ("a.deb", "libc6-dev", "amd64", "2.36-9+deb12u15"),
            ("b.zip", "mingw-w64-x86-64-dev", "all", "10.0.0-3")])


if __name__ == "__main__":
    unittest.main()
