"""Installs the Windows installer under Wine, as an administrator's silent
deployment does, and checks each step against the machine's PATH as it was
before the first install: install (the files in Program Files\\Morlent, the
folder on the PATH once, morlent run by name from a new cmd, the uninstall
entry), uninstall (the PATH exactly as before), install again, an entry the
administrator adds, an upgrade to a newer build (one product, the newer
version), uninstall (only the administrator's entry left), and an install to
a folder of the administrator's choosing removed by product code.

  msi_round.py LAUNCHER INSTALLER.msi NEWER.msi NEWER_VERSION

Wine gets a prefix of its own in a temporary folder; its server is ended.
Every program is started through LAUNCHER (tests/launch_win32.cc), so that
a start Wine failed is tried again (wine_start.py)."""

import os
import subprocess
import sys
import tempfile

from wine_prefix import WINE, wine_prefix
from wine_start import start

FOLDER = "C:\\Program Files\\Morlent"
CUSTOM = "C:\\Tools\\Morlent"
ADMIN = "C:\\Admin\\bin"
ENVIRONMENT = "HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment"
UNINSTALL = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
FILES = ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "morlent.exe", "morlent.html"]


def property_of(msi, name):
    out = subprocess.run(["msiinfo", "export", msi, "Property"], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return next(line.split("\t", 1)[1].strip() for line in out.splitlines()
                if line.startswith(name + "\t"))


def main():
    if len(sys.argv) != 5:
        raise SystemExit("usage: msi_round.py LAUNCHER INSTALLER.msi NEWER.msi NEWER_VERSION")
    launcher, installer, newer, newer_version = sys.argv[1:5]
    with wine_prefix() as env:
        return round_trip(env, launcher, installer, newer, newer_version)


def round_trip(env, launcher, installer, newer, newer_version):
    failures = []
    prefix = env["WINEPREFIX"]

    def wine(*args):
        """Runs a program of Wine's (msiexec, reg, cmd), found by name."""
        with tempfile.NamedTemporaryFile("w", delete=False) as line:
            line.write(subprocess.list2cmdline(args))

        def once(command):
            # Output to a file, not a pipe: Wine's helpers inherit descriptors.
            with tempfile.TemporaryFile() as out:
                result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                        stderr=subprocess.STDOUT, timeout=300)
                out.seek(0)
                result.stdout = out.read().decode(errors="replace").replace("\r", "")
                return result
        try:
            result = start([WINE, launcher, args[0], line.name], launcher, once)
        finally:
            os.unlink(line.name)
        return result.returncode, result.stdout

    def check(what, holds, shown=""):
        print("%-66s %s" % (what, "ok" if holds else "FAILED " + shown))
        if not holds:
            failures.append(what)

    def path():
        """The machine's PATH, exactly as the registry holds it."""
        _, out = wine("reg", "query", ENVIRONMENT, "/v", "PATH")
        line = next((l for l in out.splitlines() if "PATH" in l), "")
        return line.split("REG_EXPAND_SZ", 1)[-1].strip()

    def entries():
        return [e.rstrip("\\") for e in path().split(";")]

    def installed():
        _, out = wine("reg", "query", UNINSTALL, "/s")
        return out.count("DisplayName    REG_SZ    Morlent"), out

    def runs_by_name(step):
        status, out = wine("cmd", "/c", "morlent --version")
        check(step + ": morlent --version by name from a new cmd",
              status == 0 and out.startswith("morlent "), out)

    def files_in(folder):
        where = os.path.join(prefix, "drive_c", *folder.split("\\")[1:])
        return sorted(os.listdir(where)) if os.path.isdir(where) else []

    before = path()

    status, out = wine("msiexec", "/i", installer, "/qn")
    check("install: msiexec /i /qn ends with 0", status == 0, out)
    check("install: the files are in Program Files\\Morlent", files_in(FOLDER) == FILES,
          str(files_in(FOLDER)))
    check("install: the folder is on the system PATH once, the rest as before",
          entries().count(FOLDER) == 1 and path().replace(FOLDER + "\\;", "", 1) == before,
          path())
    runs_by_name("install")
    _, listing = installed()
    for value, wanted in (("InstallLocation", FOLDER + "\\"),
                          ("URLInfoAbout", property_of(installer, "ARPURLINFOABOUT")),
                          ("HelpLink", property_of(installer, "ARPHELPLINK"))):
        check("install: the uninstall entry's %s" % value,
              "%s    REG_SZ    %s" % (value, wanted) in listing, listing[-900:])

    status, out = wine("msiexec", "/x", installer, "/qn")
    check("uninstall: msiexec /x /qn ends with 0", status == 0, out)
    check("uninstall: the files are gone", not files_in(FOLDER), str(files_in(FOLDER)))
    check("uninstall: the PATH is exactly as before the install", path() == before,
          "%r != %r" % (path(), before))

    status, out = wine("msiexec", "/i", installer, "/qn")
    check("install again: msiexec /i /qn ends with 0", status == 0, out)
    check("install again: the folder is on the PATH once", entries().count(FOLDER) == 1,
          path())
    runs_by_name("install again")

    # An administrator's own entry, added after the install, stays.
    status, out = wine("reg", "add", ENVIRONMENT, "/v", "PATH", "/t", "REG_EXPAND_SZ",
                       "/d", path() + ";" + ADMIN, "/f")
    check("an administrator adds an entry", status == 0, out)
    edited = before + ";" + ADMIN

    status, out = wine("msiexec", "/i", newer, "/qn")
    check("upgrade: the newer build installs over it", status == 0, out)
    count, listing = installed()
    check("upgrade: one Morlent product is left", count == 1, listing[-600:])
    check("upgrade: it is the newer version", "DisplayVersion    REG_SZ    " + newer_version
          in listing, listing[-600:])
    check("upgrade: the folder is on the PATH once, the administrator's entry kept",
          entries().count(FOLDER) == 1 and path().replace(FOLDER + "\\;", "", 1) == edited,
          path())
    runs_by_name("upgrade")

    status, out = wine("msiexec", "/x", newer, "/qn")
    check("uninstall: msiexec /x /qn ends with 0", status == 0, out)
    check("uninstall: the files are gone", not files_in(FOLDER), str(files_in(FOLDER)))
    check("uninstall: only the administrator's entry is left", path() == edited,
          "%r != %r" % (path(), edited))
    count, listing = installed()
    check("uninstall: no Morlent product is left", count == 0, listing[-600:])

    status, out = wine("msiexec", "/i", installer, "INSTALLDIR=" + CUSTOM + "\\", "/qn")
    check("custom folder: msiexec /i INSTALLDIR=... ends with 0", status == 0, out)
    check("custom folder: the files are there", files_in(CUSTOM) == FILES,
          str(files_in(CUSTOM)))
    check("custom folder: it is on the PATH once", entries().count(CUSTOM) == 1, path())
    runs_by_name("custom folder")
    code = property_of(installer, "ProductCode")
    status, out = wine("msiexec", "/x", code, "/qn")
    check("custom folder: msiexec /x PRODUCT-CODE ends with 0", status == 0, out)
    check("custom folder: the files are gone", not files_in(CUSTOM), str(files_in(CUSTOM)))
    check("custom folder: only the administrator's entry is left", path() == edited,
          "%r != %r" % (path(), edited))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
