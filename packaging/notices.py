"""Writes the notice of the libraries linked into a static morlent binary, the
Built-Using field of its Debian package, and the list the bill of materials
is made from (packaging/sbom.py): the Debian packages that hold each static
library the compiler links, their versions, sources and copyright files,
the full texts of the GNU licences those files point to, and where the
exact source of each library is, with a written offer of it from CONTACT.

  notices.py NOTICES BUILT_USING LINKED COMPILER CONTACT VERSION COMMIT URL LIBRARY...

COMPILER is the compiler's command with the flags that choose its
libraries (one argument, split as a shell would). A library is held by an
installed Debian package, or by one unpacked beside its files, whose
folder's .packages/ keeps each package's control fields and file list
(scripts/deps arm64 unpacks Debian's arm64 C library so).

LINKED is JSON: per library its file name and the package that holds it
(name, version, architecture, source and source version, and the sources
its Built-Using field names: a compiler package built from GCC's source
names gcc-12 there). The same packages at the same versions give the same
bytes."""

import json
import os
import shlex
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
GNU_TEXTS = {"glibc": "LGPL-2.1", "gcc-12": "GPL-3",
             "gcc-12-cross": "GPL-3", "gcc-mingw-w64": "GPL-3"}

SOURCES = """Where the source of each library is

Each library above is built from the Debian source package named here, at
the version named, exactly as linked into this program:

%s
Each is kept by Debian at https://snapshot.debian.org/package/NAME/VERSION/
and fetched on a Debian system with "apt-get source NAME=VERSION".

%s
"""

# Where morlent's own source is: what a user needs to relink it.
OWN_SOURCE = ("The complete source of morlent itself, from which this program was "
              "built, is the archive morlent-%s.tar.gz published beside it%s, at %s.")

OFFER = ("Written offer: for at least three years from the day this release was "
         "published, its publisher will give anyone who asks, at %s, a copy of the "
         "complete corresponding source of this program and of these libraries, for no "
         "more than the cost of making the copy.")


def built_using(field):
    """The sources a Built-Using field names, as [name, version] pairs."""
    pairs = []
    for entry in filter(None, (e.strip() for e in field.split(","))):
        name, version = entry.split(" (= ")
        pairs.append([name, version.rstrip(")")])
    return pairs


def installed(package):
    """What dpkg says of an installed package."""
    def query(field):
        return subprocess.run(["dpkg-query", "-W", "-f=${%s}" % field, package], check=True,
                              stdout=subprocess.PIPE, text=True).stdout
    return {"package": package, "version": query("Version"),
            "architecture": query("Architecture"), "source": query("source:Package"),
            "sourceVersion": query("source:Version"), "builtUsing": built_using(query("Built-Using")),
            "copyright": os.path.realpath("/usr/share/doc/%s/copyright" % package)}


def unpacked(path):
    """The package unpacked into a folder above path that holds path, or None."""
    root = os.path.dirname(path)
    while not os.path.isdir(os.path.join(root, ".packages")):
        if root == os.path.dirname(root):
            return None
        root = os.path.dirname(root)
    packages = os.path.join(root, ".packages")
    inside = "/" + os.path.relpath(path, root)
    for entry in sorted(os.listdir(packages)):
        if not entry.endswith(".list"):
            continue
        with open(os.path.join(packages, entry)) as f:
            if inside not in f.read().splitlines():
                continue
        with open(os.path.join(packages, entry[:-len(".list")] + ".control")) as f:
            fields = dict(line.split(": ", 1) for line in f.read().splitlines()
                          if ": " in line and not line.startswith(" "))
        # "Source: NAME" or "Source: NAME (VERSION)" when the two differ.
        source = fields.get("Source", fields["Package"]).split(" ")
        return {"package": fields["Package"], "version": fields["Version"],
                "architecture": fields["Architecture"], "source": source[0],
                "sourceVersion": source[1].strip("()") if len(source) > 1 else fields["Version"],
                "builtUsing": built_using(fields.get("Built-Using", "")),
                "copyright": os.path.realpath(
                    os.path.join(root, "usr/share/doc", fields["Package"], "copyright"))}
    return None


def owner(compiler, library):
    """The package that holds the library the compiler links."""
    path = subprocess.run(compiler + ["-print-file-name=" + library], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.strip()
    for candidate in (path, os.path.realpath(path)):
        found = unpacked(candidate)
        if found:
            return found
        found = subprocess.run(["dpkg", "-S", candidate], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
        if found.returncode == 0:
            return installed(found.stdout.split(":")[0])
    raise SystemExit("notices.py: no Debian package holds %s (%s)" % (library, path))


def main():
    notices, built_using, linked, compiler, contact, version, commit, url = sys.argv[1:9]
    libraries = sys.argv[9:]
    compiler = shlex.split(compiler)
    packages, held_by = [], []
    for library in libraries:
        package = owner(compiler, library)
        held_by.append((library, package))
        if package not in packages:
            packages.append(package)
    parts, seen, sources, built_from = [HEAD], {}, [], {}
    for package in packages:
        seen.setdefault(package["copyright"], []).append(
            "%s %s" % (package["package"], package["version"]))
        source = "%s (= %s)" % (package["source"], package["sourceVersion"])
        if source not in sources:
            sources.append(source)
        for name, at in package["builtUsing"]:
            built_from.setdefault(source, {})["%s %s" % (name, at)] = None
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
    # A compiler's package is built from another source (GCC's own): that
    # one is named too, as the package's Built-Using names it.
    listed = "".join("- %s %s%s\n" % (
        source.split(" ")[0], source.split("= ")[1].rstrip(")"),
        ", built from the source of " + " and ".join(built_from[source])
        if source in built_from else "") for source in sources)
    own = OWN_SOURCE % (version, " (commit %s)" % commit if commit else "", url)
    offer = "\n\n".join(textwrap.fill(text, width=76, break_on_hyphens=False)
                        for text in (own, OFFER % contact))
    parts.append("%s\n%s" % (rule, SOURCES % (listed, offer)))
    with open(notices, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    with open(built_using, "w") as f:
        f.write(", ".join(sources) + "\n")
    rows = [dict({k: v for k, v in package.items() if k != "copyright"}, library=library)
            for library, package in held_by]
    with open(linked, "w") as f:
        json.dump(rows, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
