"""Lists the licence texts every artifact of a release carries, and fails
when one that carries linked code lacks the text of a licence of that code,
or the word of where its source is:

  licence_check.py DIST

Linux artifacts (tarballs, RPMs, .debs) link glibc (LGPL-2.1) and GCC's
run-time (GPL-3 with the GCC Runtime Library Exception 3.1); the Windows
ones (zip, MSI) GCC's run-time and mingw-w64's (ZPL-2.1 and the permissive
texts of its copyright file)."""

import gzip
import os
import re
import subprocess
import sys
import tempfile

from sbom import unpack  # the bill of materials unpacks the artifacts alike

# What shows that a text is there in full, not pointed to.
TEXTS = {
    "MIT": ["Permission is hereby granted, free of charge"],
    "LGPL-2.1": ["GNU LESSER GENERAL PUBLIC LICENSE", "Version 2.1, February 1999",
                 "END OF TERMS AND CONDITIONS"],
    "GPL-3": ["GNU GENERAL PUBLIC LICENSE", "Version 3, 29 June 2007",
              "END OF TERMS AND CONDITIONS"],
    "GCC-exception-3.1": ["GCC RUNTIME LIBRARY EXCEPTION", "Version 3.1, 31 March 2009"],
    "mingw-w64": ["License: ZPL-2.1", "the mingw-w64 project"],
    "source offer": ["Where the source of each library is", "Written offer",
                     "The complete source of morlent itself"],
}
LINUX = ["MIT", "LGPL-2.1", "GPL-3", "GCC-exception-3.1", "source offer"]
WINDOWS = ["MIT", "GPL-3", "GCC-exception-3.1", "mingw-w64", "source offer"]
SOURCE = ["MIT"]  # the release's source archive, which links nothing


def licence_files(root):
    """The text of every licence or notice file under root."""
    text = ""
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.split(".")[0] in ("LICENSE", "THIRD-PARTY-NOTICES", "copyright"):
                with open(os.path.join(folder, name), "rb") as f:
                    data = f.read()
                if name.endswith(".gz"):
                    data = gzip.decompress(data)
                text += data.decode("utf-8", "replace")
    return text


def main():
    dist = sys.argv[1]
    missing = []
    for name in sorted(os.listdir(dist)):
        if not name.endswith((".tar.gz", ".zip", ".deb", ".rpm", ".msi")):
            continue
        windows = name.endswith((".zip", ".msi"))
        wanted = SOURCE if re.fullmatch(r"morlent-[0-9.]+\.tar\.gz", name) else \
            WINDOWS if windows else LINUX
        with tempfile.TemporaryDirectory() as into:
            unpack(os.path.join(dist, name), into)
            text = licence_files(into)
        found = [licence for licence, marks in TEXTS.items() if all(m in text for m in marks)]
        print("%s: %s" % (name, ", ".join(found)))
        missing += ["%s lacks %s" % (name, licence)
                    for licence in wanted if licence not in found]
    for line in missing:
        print("licence_check: " + line, file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
