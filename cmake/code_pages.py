"""Writes the code-page tables of morlent from Python's own codecs.

The tables are made at build time, never kept in the repository: each page's
256 characters by byte (0xFFFF where the page defines none, and for the lead
byte of a double-byte character), the characters it can write, sorted by
code point, each with its code (a byte, or lead byte * 256 + trail byte) as
Python's encoder gives them, and for the double-byte pages (East Asian) the
lead bytes and the double-byte characters sorted by code.
Run as: code_pages.py OUTPUT.cc
"""

import sys

# DOS OEM code pages, then Windows ANSI code pages, by number; 932, 936, 949
# and 950 (Japanese, Simplified Chinese, Korean, Traditional Chinese) write
# characters of one or two bytes.
PAGES = [437, 737, 775, 850, 852, 855, 857, 858, 860, 861, 862, 863, 864, 865, 866, 869,
         874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
DOUBLE_BYTE = {932, 936, 949, 950}
UNDEFINED = 0xFFFF


def double_bytes(page):
    """The double-byte characters of page, by code, and its lead bytes."""
    codec = "cp%d" % page
    doubles = {}
    for lead in range(0x81, 0x100):
        for trail in range(0x40, 0x100):
            try:
                text = bytes([lead, trail]).decode(codec)
            except UnicodeDecodeError:
                continue
            if len(text) == 1:
                assert ord(text) < UNDEFINED, (page, lead, trail)
                doubles[lead * 256 + trail] = ord(text)
    return sorted(doubles.items()), sorted({code >> 8 for code in doubles})


def tables(page):
    codec = "cp%d" % page
    doubles, leads = double_bytes(page) if page in DOUBLE_BYTE else ([], [])
    decode = []
    for byte in range(256):
        if byte in leads:
            decode.append(UNDEFINED)
            continue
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
    for point in set(decode) | set(range(128)) | {c for _, c in doubles}:
        if point == UNDEFINED:
            continue
        try:
            written = chr(point).encode(codec)
        except UnicodeEncodeError:
            continue
        assert len(written) in (1, 2), (page, point)
        encode[point] = int.from_bytes(written, "big")
    return decode, sorted(encode.items()), doubles, leads


def rows(values, per_row, width):
    items = ["0x%0*X" % (width, v) for v in values]
    return ",\n".join("    " + ", ".join(items[i:i + per_row])
                      for i in range(0, len(items), per_row))


def main():
    out = ["// Made by cmake/code_pages.py from Python's codecs; not to be edited.",
           '#include "platform/code_page.h"', "", "namespace morlent {", "", "namespace {", ""]
    for page in PAGES:
        decode, encode, doubles, leads = tables(page)
        out.append("constexpr char16_t kDecode%d[256] = {\n%s};" % (page, rows(decode, 8, 4)))
        pairs = ",\n".join("    {0x%04X, 0x%02X}" % pair for pair in encode)
        out.append("constexpr CodePageEntry kEncode%d[] = {\n%s};" % (page, pairs))
        if doubles:
            pairs = ",\n".join("    {0x%04X, 0x%04X}" % (c, code) for code, c in doubles)
            out.append("constexpr CodePageEntry kDoubles%d[] = {\n%s};" % (page, pairs))
            flags = [1 if b in leads else 0 for b in range(256)]
            out.append("constexpr std::uint8_t kLeads%d[256] = {\n%s};"
                       % (page, rows(flags, 16, 1)))
        out.append("")
    out.append("constexpr CodePageTable kTables[] = {")
    for page in PAGES:
        if page in DOUBLE_BYTE:
            out.append("    {%d, kDecode%d, kEncode%d, kDoubles%d, kLeads%d},"
                       % (page, page, page, page, page))
        else:
            out.append("    {%d, kDecode%d, kEncode%d, {}, nullptr}," % (page, page, page))
    out += ["};", "", "}  // namespace", "",
            "std::span<const CodePageTable> KnownCodePages() { return kTables; }", "",
            "}  // namespace morlent", ""]
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
