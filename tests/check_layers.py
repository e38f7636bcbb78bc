"""Fails when a source file reaches the wrong way through the layers.

platform/ is the bottom layer, index/ stands on it, front/ on both; no file
includes a header of a layer above its own. Only the system files of
platform/ (system_<system>*.cc, and the system_<system>.h they share)
include a system header: one in angle brackets with a dot or a slash in its
name (<unistd.h>, <sys/stat.h>, <windows.h>), where the C++ library's own
have neither. Every other file includes only the C++ library and the
project's own headers, and none includes a system file's shared header.
Only the caller layer (platform/calls.cc) calls the system's tables.
"""

import pathlib
import re
import sys

LAYERS = {"platform": 0, "index": 1, "front": 2}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SYSTEM_FILE = re.compile(r"system_[a-z0-9_]+\.(cc|h)")
SYSTEM_CALL = re.compile(r"\b(TheSystem|TheWindowsPort)\s*\(\s*\)\s*(\.|->)")
CALLER_LAYER = "platform/calls.cc"


def is_system_file(path):
    return path.parent.name == "platform" and SYSTEM_FILE.fullmatch(path.name) is not None


def is_system_header(name):
    return "." in name or "/" in name


def faults(root):
    for layer, rank in LAYERS.items():
        for path in sorted((root / layer).glob("*.[ch]*")):
            text = path.read_text()
            relative = path.relative_to(root).as_posix()
            if relative != CALLER_LAYER and SYSTEM_CALL.search(text):
                yield f"{relative}: calls the system past the caller layer ({CALLER_LAYER})"
            for kind, name in INCLUDE.findall(text):
                closing = ">" if kind == "<" else '"'
                where = f"{path.relative_to(root)}: includes {kind}{name}{closing}"
                if kind == '"':
                    top = name.split("/")[0]
                    if top not in LAYERS:
                        yield f"{where}, which is no header of the project's layers"
                    elif LAYERS[top] > rank:
                        yield f"{where}, a header of a layer above {layer}/"
                    elif is_system_file(pathlib.Path(name)) and not is_system_file(path):
                        yield f"{where}, a header private to the system files"
                elif is_system_header(name) and not is_system_file(path):
                    yield f"{where}, a system header outside the system files"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = list(faults(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
