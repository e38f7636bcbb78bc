"""Writes the notice of the libraries linked into a static morlent binary, the
Built-Using field of its Debian package, and the list the bill of materials
is made from (packaging/sbom.py): the Debian packages that hold each static
library the compiler links, their versions, sources and copyright files,
the full texts of the GNU licences those files point to, and where the
exact source of each library is, with a written offer of it from CONTACT.

  notices.py NOTICES BUILT_USING LINKED COMPILER CONTACT LIBRARY...

LINKED is JSON: per library its file name and the package that holds it
(name, version, architecture, source and source version). The same
packages at the same versions give the same bytes."""

import json
import os
import subprocess
import sys
import textwrap

HEAD = """Morlent is linked statically with the libraries below, as Debian 12 builds
them. Their licences follow, as each Debian package states them.

- glibc (Linux): GNU LGPL 2.1 or later. The complete source of morlent is
  published under the MIT licence, so it can be rebuilt and relinked against
  a changed glibc.
- libstdc++, libgcc and, on Windows, libssp's checked buffer calls (GCC):
  GNU GPL 3 with the GCC Runtime Library Exception, which allows linking
  them into a program under any licence.
- The mingw-w64 runtime and winpthreads (Windows): permissive licences (ZPL,
  MIT and BSD-style, public domain), as stated below.
"""


# The GNU licences of the linked libraries, by the source package that has
# them: Debian's copyright files point to /usr/share/common-licenses, which
# only Debian systems have, so the texts travel in the notice.
GNU_TEXTS = {"glibc": "LGPL-2.1", "cross-toolchain-base": "LGPL-2.1", "gcc-12": "GPL-3",
             "gcc-12-cross": "GPL-3", "gcc-mingw-w64": "GPL-3"}

SOURCES = """Where the source of each library is

Each library above is built from the Debian source package named here, at
the version named, exactly as linked into this program:

%s
Each is kept by Debian at https://snapshot.debian.org/package/NAME/VERSION/
and fetched on a Debian system with "apt-get source NAME=VERSION".

%s
"""

OFFER = ("Written offer: for at least three years from the day this release was "
         "published, its publisher will give anyone who asks, at %s, a copy of the "
         "complete corresponding source of these libraries, for no more than the cost "
         "of making the copy.")


def query(field, package):
    return subprocess.run(["dpkg-query", "-W", "-f=${%s}" % field, package], check=True,
                          stdout=subprocess.PIPE, text=True).stdout


def main():
    notices, built_using, linked, compiler, contact = sys.argv[1:6]
    libraries = sys.argv[6:]
    packages, held_by = [], []
    for library in libraries:
        path = subprocess.run([compiler, "-print-file-name=" + library], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.strip()
        owner = None
        for candidate in (path, os.path.realpath(path)):
            found = subprocess.run(["dpkg", "-S", candidate], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
            if found.returncode == 0:
                owner = found.stdout.split(":")[0]
                break
        if owner is None:
            raise SystemExit("notices.py: no Debian package holds %s (%s)" % (library, path))
        held_by.append((library, owner))
        if owner not in packages:
            packages.append(owner)
    parts, seen, sources = [HEAD], {}, []
    for package in packages:
        copyright_file = os.path.realpath("/usr/share/doc/%s/copyright" % package)
        seen.setdefault(copyright_file, []).append("%s %s" % (package, query("Version", package)))
        source = "%s (= %s)" % (query("source:Package", package), query("source:Version", package))
        if source not in sources:
            sources.append(source)
    rule = "=" * 76
    for copyright_file, holders in seen.items():
        with open(copyright_file, encoding="utf-8", errors="replace") as f:
            text = f.read().rstrip() + "\n"
        parts.append("%s\n%s (Debian)\n%s\n\n%s" % (rule, ", ".join(holders), rule, text))
    names = [source.split(" ")[0] for source in sources]
    for text in dict.fromkeys(GNU_TEXTS[name] for name in names if name in GNU_TEXTS):
        with open("/usr/share/common-licenses/" + text, encoding="utf-8") as f:
            body = f.read().rstrip() + "\n"
        parts.append("%s\n%s (/usr/share/common-licenses/%s)\n%s\n\n%s" % (
            rule, text, text, rule, body))
    listed = "".join("- %s %s\n" % (source.split(" ")[0], source.split("= ")[1].rstrip(")"))
                     for source in sources)
    offer = textwrap.fill(OFFER % contact, width=76, break_on_hyphens=False)
    parts.append("%s\n%s" % (rule, SOURCES % (listed, offer)))
    with open(notices, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    with open(built_using, "w") as f:
        f.write(", ".join(sources) + "\n")
    rows = [{"library": library, "package": package, "version": query("Version", package),
             "architecture": query("Architecture", package),
             "source": query("source:Package", package),
             "sourceVersion": query("source:Version", package)} for library, package in held_by]
    with open(linked, "w") as f:
        json.dump(rows, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
