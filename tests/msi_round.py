"""Installs the Windows installer under Wine, as an administrator's silent
deployment does, and checks each step: the files in Program Files\\Morlent,
the folder on the system PATH, morlent run by name from a new cmd; then a
newer build installed over it (one product left, the PATH entry once), and
an uninstall that takes the files and the PATH entry away.

  msi_round.py INSTALLER.msi NEWER.msi NEWER_VERSION

Wine gets a prefix of its own in a temporary folder; its server is ended."""

import os
import shutil
import subprocess
import sys
import tempfile

WINE = "/usr/lib/wine/wine64"
SERVER = "/usr/lib/wine/wineserver"
FOLDER = "C:\\Program Files\\Morlent"
ENVIRONMENT = "HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment"
UNINSTALL = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"


def main():
    installer, newer, newer_version = sys.argv[1:4]
    prefix = tempfile.mkdtemp(prefix="morlent-msi-wine.")
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    failures = []

    def wine(*args):
        # Output to a file, not a pipe: Wine's helpers inherit descriptors.
        with tempfile.TemporaryFile() as out:
            status = subprocess.run([WINE, *args], env=env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.STDOUT, timeout=300).returncode
            out.seek(0)
            return status, out.read().decode(errors="replace").replace("\r", "")

    def check(what, holds, shown=""):
        print("%-60s %s" % (what, "ok" if holds else "FAILED " + shown))
        if not holds:
            failures.append(what)

    def path_entries():
        _, out = wine("reg", "query", ENVIRONMENT, "/v", "PATH")
        line = next((l for l in out.splitlines() if "PATH" in l), "")
        value = line.split("REG_EXPAND_SZ", 1)[-1].strip()
        return [e.rstrip("\\") for e in value.split(";") if e]

    def installed():
        _, out = wine("reg", "query", UNINSTALL, "/s")
        return out.count("DisplayName    REG_SZ    Morlent"), out

    files = os.path.join(prefix, "drive_c", "Program Files", "Morlent")
    try:
        subprocess.run([WINE, "wineboot", "-i"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=300)
        status, out = wine("msiexec", "/i", installer, "/qn")
        check("install: msiexec /i /qn ends with 0", status == 0, out)
        check("install: the files are in Program Files\\Morlent",
              os.path.isdir(files) and sorted(os.listdir(files)) ==
              ["LICENSE.txt", "THIRD-PARTY-NOTICES.txt", "morlent.exe", "morlent.html"],
              str(os.listdir(files) if os.path.isdir(files) else "no folder"))
        check("install: the folder is on the system PATH once",
              path_entries().count(FOLDER) == 1, str(path_entries()))
        status, out = wine("cmd", "/c", "morlent --version")
        check("install: morlent --version by name from a new cmd",
              status == 0 and out.startswith("morlent "), out)

        status, out = wine("msiexec", "/i", newer, "/qn")
        check("upgrade: the newer build installs over it", status == 0, out)
        count, listing = installed()
        check("upgrade: one Morlent product is left", count == 1, listing[-600:])
        check("upgrade: it is the newer version", "DisplayVersion    REG_SZ    " + newer_version
              in listing, listing[-600:])
        check("upgrade: the folder is on the PATH once", path_entries().count(FOLDER) == 1,
              str(path_entries()))

        status, out = wine("msiexec", "/x", newer, "/qn")
        check("uninstall: msiexec /x /qn ends with 0", status == 0, out)
        left = os.listdir(files) if os.path.isdir(files) else []
        check("uninstall: the files are gone", not left, str(left))
        check("uninstall: the PATH entry is gone", FOLDER not in path_entries(),
              str(path_entries()))
        count, listing = installed()
        check("uninstall: no Morlent product is left", count == 0, listing[-600:])
    finally:
        subprocess.run([SERVER, "-k"], env=env, stderr=subprocess.DEVNULL)
        subprocess.run([SERVER, "-w"], env=env, stderr=subprocess.DEVNULL)
        shutil.rmtree(prefix, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
