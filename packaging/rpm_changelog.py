"""Writes the %changelog of the RPM package from the Debian changelog, so
that one changelog is kept. Run as: rpm_changelog.py DEBIAN_CHANGELOG OUT"""

import email.utils
import re
import sys


def main():
    with open(sys.argv[1]) as f:
        text = f.read()
    entries = []
    for block in re.split(r"\n(?=\S)", text.strip()):
        head = re.match(r"(\S+) \(([^)]+)\)", block)
        tail = re.search(r"^ -- (.+?)  (.+)$", block, re.M)
        items = re.findall(r"^  \* (.+(?:\n    .+)*)", block, re.M)
        when = email.utils.parsedate_to_datetime(tail.group(2))
        lines = ["* %s %s - %s-1" % (when.strftime("%a %b %d %Y"), tail.group(1), head.group(2))]
        lines += ["- " + re.sub(r"\s+", " ", item) for item in items]
        entries.append("\n".join(lines))
    with open(sys.argv[2], "w") as f:
        f.write("\n\n".join(entries) + "\n")


if __name__ == "__main__":
    main()
