"""Writes the code-page tables of morlent from Python's own codecs.

The tables are made at build time, never kept in the repository: each page's
256 characters (0xFFFF where the page defines none), and the characters it
can write, sorted by code point, each with its byte, as Python's encoder
gives them. Run as: code_pages.py OUTPUT.cc
"""

import sys

# DOS OEM code pages, then Windows ANSI code pages.
PAGES = [437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869,
         874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
UNDEFINED = 0xFFFF


def tables(page):
    codec = "cp%d" % page
    decode = []
    for byte in range(256):
        try:
            text = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            # The program keeps such a byte as a byte, which only works
            # beyond ASCII.
            assert byte >= 0x80, (page, byte)
            decode.append(UNDEFINED)
            continue
        assert len(text) == 1 and ord(text) < UNDEFINED, (page, byte)
        decode.append(ord(text))
    encode = {}
    for point in set(decode) | set(range(128)):
        if point == UNDEFINED:
            continue
        try:
            written = chr(point).encode(codec)
        except UnicodeEncodeError:
            continue
        assert len(written) == 1, (page, point)
        encode[point] = written[0]
    return decode, sorted(encode.items())


def rows(values, per_row, width):
    items = ["0x%0*X" % (width, v) for v in values]
    return ",\n".join("    " + ", ".join(items[i:i + per_row])
                      for i in range(0, len(items), per_row))


def main():
    out = ["// Made by cmake/code_pages.py from Python's codecs; not to be edited.",
           '#include "platform/code_page.h"', "", "namespace morlent {", "", "namespace {", ""]
    for page in PAGES:
        decode, encode = tables(page)
        out.append("constexpr char16_t kDecode%d[256] = {\n%s};" % (page, rows(decode, 8, 4)))
        pairs = ",\n".join("    {0x%04X, 0x%02X}" % pair for pair in encode)
        out.append("constexpr CodePageEntry kEncode%d[] = {\n%s};" % (page, pairs))
        out.append("")
    out.append("constexpr CodePageTable kTables[] = {")
    for page in PAGES:
        out.append("    {%d, kDecode%d, kEncode%d}," % (page, page, page))
    out += ["};", "", "}  // namespace", "",
            "std::span<const CodePageTable> KnownCodePages() { return kTables; }", "",
            "}  // namespace morlent", ""]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
