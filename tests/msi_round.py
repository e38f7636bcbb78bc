"""Installs the Windows installer under Wine, as an administrator's silent
deployment does, and checks each step against the machine's PATH as it was
before the first install: install (the files in Program Files\\Morlent, the
folder appended to the PATH once, morlent run by name from a new cmd, the
uninstall entry with its links and no Modify), uninstall (the PATH as
before), install again, a build of another commit of the same version
installed over it, another publisher's build of the same commit over that
and the first installed over that (each replaced in place, with the
notices and the uninstall entry's links of the package installed), an entry the administrator adds, an upgrade to a newer version,
the older one then refused, uninstall (only the administrator's entry
left), an install to a folder of the administrator's choosing replaced by
the other build there, a folder named on the command line winning over the
remembered one on a rebuild and on an upgrade, the install removed by
product code; and a per-user install refused. Every file is the key path
of a component of its own, so that a repair restores whichever has gone.

  msi_round.py LAUNCHER INSTALLER.msi REBUILT.msi PUBLISHER.msi NEWER.msi NEWER_VERSION

REBUILT.msi is the same version as INSTALLER.msi with product and package
codes of its own, as a build of another commit has; PUBLISHER.msi is a
build of the same program with another contact and page, so other notices
and another uninstall entry. Wine gets a prefix of
its own in a temporary folder; its server is ended. Every program is
started through LAUNCHER (tests/launch_win32.cc), so that a start Wine
failed is tried again (wine_start.py)."""

import os
import subprocess
import sys
import tempfile

from wine_prefix import WINE, wine_prefix
from wine_start import start

FOLDER = "C:\\Program Files\\Morlent"
CUSTOM = "C:\\Tools\\Morlent"
OTHER = "C:\\Other Place\\Morlent"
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
    if len(sys.argv) != 7:
        raise SystemExit("usage: msi_round.py LAUNCHER INSTALLER.msi REBUILT.msi PUBLISHER.msi "
                         "NEWER.msi NEWER_VERSION")
    launcher, installer, rebuilt, publisher, newer, newer_version = sys.argv[1:7]
    with wine_prefix() as env:
        return round_trip(env, launcher, installer, rebuilt, publisher, newer, newer_version)


def packed(msi, name):
    """The bytes of file name as the installer msi holds it."""
    with tempfile.TemporaryDirectory() as into:
        subprocess.run(["msiextract", "-C", into, msi], check=True, stdout=subprocess.DEVNULL)
        found = [os.path.join(folder, name) for folder, _, names in os.walk(into) if name in names]
        with open(found[0], "rb") as f:
            return f.read()


def round_trip(env, launcher, installer, rebuilt, publisher, newer, newer_version):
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
        print("%-72s %s" % (what, "ok" if holds else "FAILED " + shown))
        if not holds:
            failures.append(what)

    def path():
        """The machine's PATH, exactly as the registry holds it."""
        _, out = wine("reg", "query", ENVIRONMENT, "/v", "PATH")
        line = next((l for l in out.splitlines() if "PATH" in l), "")
        return line.split("REG_EXPAND_SZ", 1)[-1].strip()

    def set_path(value):
        status, out = wine("reg", "add", ENVIRONMENT, "/v", "PATH", "/t", "REG_EXPAND_SZ",
                           "/d", value, "/f")
        check("  the PATH set to %r" % value[-40:], status == 0, out)

    def settled(step, wanted, what):
        """After a step that took an entry out (an uninstall, a package
        replaced): the PATH is wanted. Windows Installer takes an appended
        entry out with its separator (the Environment table's [~];value);
        Wine leaves that one ";" behind, and its cmd then finds nothing in
        the entries after an empty one: exactly that one is allowed, said,
        and taken out as Windows would have."""
        got = path()
        left = got.split(";")
        stray = left.index("") if "" in left else -1
        wine_left = stray >= 0 and ";".join(left[:stray] + left[stray + 1:]) == wanted
        check(step + ": " + what, got == wanted or wine_left, "%r != %r" % (got, wanted))
        if wine_left and got != wanted:
            print("  Wine left the taken-out entry's separator behind; taken out, as Windows does")
            set_path(wanted)

    def installed():
        _, out = wine("reg", "query", UNINSTALL, "/s")
        return out.count("DisplayName    REG_SZ    Morlent"), out

    def product_is(step, msi, version):
        count, listing = installed()
        check(step + ": one Morlent product, this package's", count == 1 and
              property_of(msi, "ProductCode") in listing and
              "DisplayVersion    REG_SZ    " + version in listing, listing[-600:])

    def runs_by_name(step):
        status, out = wine("cmd", "/c", "morlent --version")
        check(step + ": morlent --version by name from a new cmd",
              status == 0 and out.startswith("morlent "), out)

    def files_in(folder):
        where = os.path.join(prefix, "drive_c", *folder.split("\\")[1:])
        return sorted(os.listdir(where)) if os.path.isdir(where) else []

    def on_path_once(step, folder, rest):
        """The folder is the PATH's last entry, once; the rest is rest."""
        settled(step, rest + ";" + folder + "\\",
                "the folder is appended to the PATH once, the rest kept")

    def entries():
        return [e.rstrip("\\") for e in path().split(";")]

    def install(step, msi, *options):
        status, out = wine("msiexec", "/i", msi, *options, "/qn")
        check(step + ": msiexec /i /qn ends with 0", status == 0, out)

    version = property_of(installer, "ProductVersion")
    before = path()

    # Each file is its component's key path.
    components = subprocess.run(["msiinfo", "export", installer, "Component"], check=True,
                                stdout=subprocess.PIPE, text=True).stdout.splitlines()[3:]
    keys = sorted(row.split("\t")[5] for row in components if row)
    files = sorted(row.split("\t")[0] for row in subprocess.run(
        ["msiinfo", "export", installer, "File"], check=True, stdout=subprocess.PIPE,
        text=True).stdout.splitlines()[3:] if row)
    check("every file is the key path of its component", keys == files, str((keys, files)))

    # Per machine only: a per-user install is refused, and makes nothing.
    for options in (["ALLUSERS="], ["ALLUSERS=2", "MSIINSTALLPERUSER=1"]):
        status, out = wine("msiexec", "/i", installer, *options, "/qn")
        count, listing = installed()
        check("per user (%s): refused with 1603, nothing installed" % " ".join(options),
              status == 1603 and count == 0 and not files_in(FOLDER),
              "status %d, %d products: %s" % (status, count, out))

    install("install", installer)
    check("install: the files are in Program Files\\Morlent", files_in(FOLDER) == FILES,
          str(files_in(FOLDER)))
    on_path_once("install", FOLDER, before)
    runs_by_name("install")
    _, listing = installed()
    for value, wanted in (("DisplayName", "REG_SZ    Morlent"),
                          ("DisplayVersion", "REG_SZ    " + version),
                          ("Publisher", "REG_SZ    The Morlent developers"),
                          ("InstallLocation", "REG_SZ    " + FOLDER + "\\"),
                          ("URLInfoAbout", "REG_SZ    " + property_of(installer, "ARPURLINFOABOUT")),
                          ("HelpLink", "REG_SZ    " + property_of(installer, "ARPHELPLINK")),
                          ("NoModify", "REG_DWORD    0x1")):
        check("install: the uninstall entry's %s" % value,
              "%s    %s" % (value, wanted) in listing, listing[-900:])

    status, out = wine("msiexec", "/x", installer, "/qn")
    check("uninstall: msiexec /x /qn ends with 0", status == 0, out)
    check("uninstall: the files are gone", not files_in(FOLDER), str(files_in(FOLDER)))
    settled("uninstall", before, "the PATH is as before the install")

    install("install again", installer)
    on_path_once("install again", FOLDER, before)
    runs_by_name("install again")

    # A build of another commit of the same version replaces the installed
    # one in place, another publisher's build of the same commit replaces
    # that, with its own notices and links, and the first replaces it again.
    notices = os.path.join(prefix, "drive_c", *FOLDER.split("\\")[1:], "THIRD-PARTY-NOTICES.txt")
    for step, msi in (("another build of %s over it" % version, rebuilt),
                      ("another publisher's build of the commit over that", publisher),
                      ("the first build over that", installer)):
        install(step, msi)
        product_is(step, msi, version)
        check(step + ": the files are there once", files_in(FOLDER) == FILES,
              str(files_in(FOLDER)))
        with open(notices, "rb") as f:
            check(step + ": the notices are the package's",
                  f.read() == packed(msi, "THIRD-PARTY-NOTICES.txt"))
        _, listing = installed()
        check(step + ": the uninstall entry names the package's page", "URLInfoAbout    REG_SZ    "
              + property_of(msi, "ARPURLINFOABOUT") in listing, listing[-900:])
        on_path_once(step, FOLDER, before)
        runs_by_name(step)

    # An administrator's own entry, added after the install, stays.
    set_path(path() + ";" + ADMIN)

    install("upgrade", newer)
    product_is("upgrade", newer, newer_version)
    # The old entry is taken out, the new one appended after the
    # administrator's.
    on_path_once("upgrade", FOLDER, before + ";" + ADMIN)
    runs_by_name("upgrade")

    with tempfile.TemporaryDirectory() as logs:
        log = os.path.join(logs, "downgrade.log")
        status, out = wine("msiexec", "/i", installer, "/qn", "/l*", "Z:" + log.replace("/", "\\"))
        said = open(log, "rb").read() if os.path.exists(log) else b""
        said = said.decode("utf-16" if said[:2] == b"\xff\xfe" else "latin-1")
    check("downgrade: refused with 1603, the status Windows gives", status == 1603, out)
    # Windows shows or logs the launch condition's message; Wine's log says
    # only where the install stopped.
    conditions = subprocess.run(["msiinfo", "export", installer, "LaunchCondition"], check=True,
                                stdout=subprocess.PIPE, text=True).stdout
    check("downgrade: stopped by the launch condition that says why",
          "NOT WIX_DOWNGRADE_DETECTED\tA newer version of Morlent is already installed." in
          conditions and "LaunchConditions. Return value" in said and
          "InstallFiles" not in said, conditions + said[-300:])
    product_is("downgrade", newer, newer_version)

    status, out = wine("msiexec", "/x", newer, "/qn")
    check("uninstall: msiexec /x /qn ends with 0", status == 0, out)
    check("uninstall: the files are gone", not files_in(FOLDER), str(files_in(FOLDER)))
    count, listing = installed()
    check("uninstall: no Morlent product is left", count == 0, listing[-600:])
    edited = before + ";" + ADMIN
    settled("uninstall", edited, "only the administrator's entry is left")

    install("custom folder", installer, "INSTALLDIR=" + CUSTOM + "\\")
    check("custom folder: the files are there", files_in(CUSTOM) == FILES,
          str(files_in(CUSTOM)))
    on_path_once("custom folder", CUSTOM, edited)
    runs_by_name("custom folder")
    install("custom folder: another build over it", rebuilt)
    product_is("custom folder: another build over it", rebuilt, version)
    check("custom folder: the other build's files stay there",
          files_in(CUSTOM) == FILES and not files_in(FOLDER),
          str((files_in(CUSTOM), files_in(FOLDER))))
    on_path_once("custom folder: another build over it", CUSTOM, edited)
    # A folder named on the command line wins over the remembered one, on a
    # rebuild and on an upgrade.
    for step, msi, there, was in (("a named folder on a rebuild", installer, OTHER, CUSTOM),
                                  ("a named folder on an upgrade", newer, CUSTOM, OTHER)):
        install(step, msi, "INSTALLDIR=" + there + "\\")
        check(step + ": the files are in the folder named, none in the one before",
              files_in(there) == FILES and not files_in(was),
              str((files_in(there), files_in(was))))
        on_path_once(step, there, edited)
    product_is("a named folder on an upgrade", newer, newer_version)
    code = property_of(newer, "ProductCode")
    status, out = wine("msiexec", "/x", code, "/qn")
    check("custom folder: msiexec /x PRODUCT-CODE ends with 0", status == 0, out)
    check("custom folder: the files are gone", not files_in(CUSTOM), str(files_in(CUSTOM)))
    settled("custom folder", edited, "only the administrator's entry is left")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
