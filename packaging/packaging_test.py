"""The packages as a distribution installs them: the install tree, the
Debian and RPM packages of the plain build with their linters, the version
written once, the manual page as both systems' users read it. Run by
scripts/release-check on a native build:

  MORLENT=build/morlent MORLENT_BUILD_DIR=build MORLENT_VERSION=X.Y.Z \
    python3 -m unittest packaging/packaging_test.py
"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "tests"))
from process_harness import (EMULATED, LINE_END, ProcessTest, VERSION, command, run,  # noqa: E402
                             sanitized)


class Installation(ProcessTest):
    SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    def test_install_tree_holds_binary_and_manual_page(self):
        self.only_on_linux("the Windows build ships as a zip (scripts/release)")
        build = os.environ.get("MORLENT_BUILD_DIR")
        if not build:
            self.skipTest("MORLENT_BUILD_DIR not set")
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL, timeout=120)
            version = run([], cmd=command(["--version"], os.path.join(prefix, "bin", "morlent")))
            self.assertTrue(version.stdout.startswith(b"morlent "))
            page = os.path.join(prefix, "share", "man", "man1", "morlent.1.gz")
            with open(page, "rb") as f:
                packed = f.read()
            with open(os.path.join(self.SOURCE, "docs", "morlent.1"), "rb") as f:
                self.assertEqual(gzip.decompress(packed), f.read())

    def package(self, generator, out):
        """Makes the build's package of that CPack generator in out; its name."""
        self.only_on_linux("Windows installs from the MSI and the zip (scripts/release)")
        build = os.environ.get("MORLENT_BUILD_DIR")
        if not build:
            self.skipTest("MORLENT_BUILD_DIR not set")
        if sanitized():
            self.skipTest("the package is made from the plain build")
        subprocess.run(["cpack", "-G", generator, "--config",
                        os.path.join(build, "CPackConfig.cmake"), "-B", out], check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
        made = [n for n in os.listdir(out) if n.endswith("." + generator.lower())]
        self.assertEqual(len(made), 1, made)
        return os.path.join(out, made[0])

    def test_debian_package_passes_lintian(self):
        with tempfile.TemporaryDirectory() as out:
            deb = self.package("DEB", out)
            # The placeholder contact address is the one thing left to whoever
            # publishes the package (MORLENT_CONTACT).
            result = subprocess.run(
                ["lintian", "--fail-on", "error,warning",
                 "--suppress-tags", "bogus-mail-host,bogus-mail-host-in-debian-changelog",
                 deb],
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
            self.assertEqual(result.returncode, 0, result.stdout.decode())

    def test_debian_homepage_only_for_a_page_that_is_set(self):
        # The placeholder page is no home page; a real one is the .deb's.
        for url, homepage in ((None, None), ("https://example.org/morlent/",
                                             "https://example.org/morlent/")):
            with self.subTest(url=url), tempfile.TemporaryDirectory() as build:
                options = ["-DMORLENT_URL=" + url] if url else []
                subprocess.run(["cmake", "-S", self.SOURCE, "-B", build, "-DMORLENT_TESTS=OFF",
                                "-DMORLENT_BENCH=OFF", *options], check=True,
                               stdout=subprocess.DEVNULL, timeout=300)
                with open(os.path.join(build, "CPackConfig.cmake")) as f:
                    found = re.search(r'set\(CPACK_DEBIAN_PACKAGE_HOMEPAGE "([^"]*)"\)', f.read())
                self.assertEqual(found and found.group(1), homepage)

    def test_rpm_package_passes_rpmlint(self):
        with tempfile.TemporaryDirectory() as out:
            package = self.package("RPM", out)
            self.assertRegex(os.path.basename(package),
                             r"^morlent-\d+\.\d+\.\d+-1\.(x86_64|aarch64)\.rpm$")
            # The filtered findings are in packaging/rpmlint.toml, each with
            # its reason; anything else fails.
            lint = subprocess.run(["rpmlint", "-c", os.path.join(self.SOURCE, "packaging",
                                                                 "rpmlint.toml"), package],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
            self.assertEqual(lint.returncode, 0, lint.stdout.decode())
            self.assertIn(b"0 errors, 0 warnings", lint.stdout)
            files = subprocess.run(["rpm", "-qlp", package], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, check=True).stdout.decode().split()
            self.assertEqual(files, ["/usr/bin/morlent", "/usr/share/licenses/morlent",
                                     "/usr/share/licenses/morlent/LICENSE",
                                     "/usr/share/licenses/morlent/THIRD-PARTY-NOTICES",
                                     "/usr/share/man/man1/morlent.1.gz"])
            # The licences travel marked as such, and the tag names them all.
            licences = subprocess.run(["rpm", "-qLp", package], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, check=True).stdout.decode()
            self.assertEqual(licences.split(), ["/usr/share/licenses/morlent/LICENSE",
                                                "/usr/share/licenses/morlent/THIRD-PARTY-NOTICES"])
            tag = subprocess.run(["rpm", "-qp", "--qf", "%{LICENSE}", package],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 check=True).stdout.decode()
            self.assertEqual(tag, "MIT AND LGPL-2.1-or-later AND GPL-3.0-or-later WITH "
                                  "GCC-exception-3.1")
            changelog = subprocess.run(["rpm", "-qp", "--changelog", package],
                                       stdout=subprocess.PIPE, check=True).stdout
            self.assertIn(b"- %s-1" % VERSION.encode(), changelog.split(b"\n")[0])

    def test_version_is_written_once(self):
        # CMake's project version is the one the binary, the changelog's top
        # entry and the manual page give.
        if not VERSION:
            self.skipTest("run through CTest, which names CMake's version")
        self.assertEqual(run(["--version"]).stdout, b"morlent " + VERSION.encode() + LINE_END)
        with open(os.path.join(self.SOURCE, "packaging", "changelog")) as f:
            self.assertTrue(f.readline().startswith("morlent (%s) " % VERSION))
        with open(os.path.join(self.SOURCE, "docs", "morlent.1")) as f:
            heading = next(line for line in f if line.startswith(".TH "))
        self.assertIn('"morlent %s"' % VERSION, heading)

    def test_manual_page_renders_without_warnings(self):
        if EMULATED:
            self.skipTest("the page is the same for every target; the native suite checks it")
        page = os.path.join(self.SOURCE, "docs", "morlent.1")
        # The page a Windows user reads in morlent.html, made from the same.
        windows = os.path.join(tempfile.mkdtemp(), "morlent-windows.1")
        self.addCleanup(shutil.rmtree, os.path.dirname(windows))
        with open(windows, "wb") as f:
            subprocess.run([sys.executable, os.path.join(self.SOURCE, "packaging",
                                                         "windows_manual.py"), page],
                           stdout=f, check=True)
        for source in (page, windows):
            for check in (["groff", "-man", "-ww", "-z", source],
                          ["groff", "-t", "-man", "-ww", "-z", source],
                          ["mandoc", "-T", "lint", "-W", "warning", source]):
                result = subprocess.run(check, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        timeout=60)
                self.assertEqual(result.stdout, b"", check)
        text = subprocess.run(["mandoc", "-T", "ascii", windows], stdout=subprocess.PIPE,
                              check=True).stdout
        text = re.sub(rb".\x08", b"", text)  # no overstrike
        self.assertLess(text.index(b"\nWINDOWS\n"), text.index(b"\nDESCRIPTION\n"))
        for linux_only in (b"SIGQUIT", b"4096", b"find(1)", b"ENOENT", b"/data/"):
            self.assertNotIn(linux_only, text)


if __name__ == "__main__":
    unittest.main()
