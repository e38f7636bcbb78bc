"""Writes the manual page as a Windows user reads it, for morlent.html:
the WINDOWS section first, right after the synopsis; the lines between
'.\\" linux {' and '.\\" linux }' left out; the lines '.\\" windows: TEXT' put
in as TEXT. On Linux those marks are comments, so one page serves both.

  windows_manual.py morlent.1 > morlent-windows.1
"""

import sys

LINUX_START, LINUX_END, WINDOWS = '.\\" linux {', '.\\" linux }', '.\\" windows: '


def windows_page(lines):
    out, linux = [], False
    for line in lines:
        if line == LINUX_START:
            linux = True
        elif line == LINUX_END:
            linux = False
        elif not linux:
            out.append(line[len(WINDOWS):] if line.startswith(WINDOWS) else line)
    assert not linux, "a linux block is left open"
    # The WINDOWS section, to the next section, moved before DESCRIPTION.
    start = out.index(".SH WINDOWS")
    end = next(i for i in range(start + 1, len(out)) if out[i].startswith(".SH "))
    section = out[start:end]
    del out[start:end]
    at = out.index(".SH DESCRIPTION")
    return out[:at] + section + out[at:]


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = f.read().split("\n")
    sys.stdout.write("\n".join(windows_page(lines)))


if __name__ == "__main__":
    main()
