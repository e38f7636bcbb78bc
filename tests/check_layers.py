"""Fails when a source file reaches the wrong way through the layers.

platform/ is the bottom layer, index/ stands on it, front/ on both; no file
includes a header of a layer above its own. Only the system-specific files of
platform/ (*_posix.cc, *_win32.cc and the posix_call and win32_call helpers)
include a system header; every other file includes only the C++ standard
library and the project's own headers.
"""

import pathlib
import re
import sys

LAYERS = {"platform": 0, "index": 1, "front": 2}
STANDARD = set("""
algorithm array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes
climits clocale cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime cwchar
deque exception filesystem fstream functional initializer_list iomanip ios iosfwd iostream
istream iterator limits list map memory new numeric optional ostream random ranges ratio
set source_location span sstream stdexcept string string_view system_error tuple
type_traits typeinfo unordered_map unordered_set utility variant vector csignal
""".split())
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def may_touch_the_system(path):
    stem = path.stem
    return path.parent.name == "platform" and (
        stem.endswith(("_posix", "_win32")) or stem in ("posix_call", "win32_call"))


def faults(root):
    for layer, rank in LAYERS.items():
        for path in sorted((root / layer).glob("*.[ch]*")):
            for kind, name in INCLUDE.findall(path.read_text()):
                closing = ">" if kind == "<" else '"'
                where = f"{path.relative_to(root)}: includes {kind}{name}{closing}"
                if kind == '"':
                    top = name.split("/")[0]
                    if top not in LAYERS:
                        yield f"{where}, which is no header of the project's layers"
                    elif LAYERS[top] > rank:
                        yield f"{where}, a header of a layer above {layer}/"
                    elif "_system.h" in name and top != layer:
                        yield f"{where}, a header private to {top}/"
                elif name not in STANDARD and not may_touch_the_system(path):
                    yield f"{where}, a system header outside the system-specific files"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    found = list(faults(root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
