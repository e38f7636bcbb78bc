"""Writes the code-page tables of morlent from Python's own codecs, mended
where they depart from the tables Windows converts with, so that a header
Windows wrote is read on every system as Windows reads it.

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

# Where Windows departs from Python's codecs: what MultiByteToWideChar gives
# with MB_ERR_INVALID_CHARS, and WideCharToMultiByte with WC_NO_BEST_FIT_CHARS
# writes without the default character (tests/code_page_win32_test.cc checks
# every code of every page under Wine).
#
# Bytes 0x80 to 0x9F that a page of single bytes leaves undefined are the
# C1 controls of the same number on Windows; so is 0x80 in 949 and 950.
C1_BYTE_80 = {949, 950}
# Single bytes Windows reads otherwise: 864's 0x25 is the percent sign (and
# the Arabic one is not written at all), 1255's 0xCA is U+05BA, 936's
# 0x80 the euro sign; 932 reads nothing at 0xA0 and 0xFD to 0xFF, where
# Python gives private-use characters.
BYTES = {864: {0x25: 0x25}, 1255: {0xCA: 0x05BA}, 936: {0x80: 0x20AC},
         932: {0xA0: UNDEFINED, 0xFD: UNDEFINED, 0xFE: UNDEFINED, 0xFF: UNDEFINED}}
# Four box-drawing characters that 950 holds twice Windows writes with
# their second code, where Python writes the first (0xA2A4 and so on).
WRITTEN_AT = {950: {0x2550: 0xF9F9, 0x255E: 0xF9E9, 0x2561: 0xF9EB, 0x256A: 0xF9EA}}
# Each byte a page still leaves undefined is written, never read, from a
# private-use character, numbered in byte order from the page's first.
UNDEFINED_WRITTEN_FROM = {857: 0xF8BB, 864: 0xF8BE, 874: 0xF8C1, 932: 0xF8F0, 936: 0xF8F5,
                          949: 0xF8F7, 950: 0xF8F8, 1253: 0xF8F9, 1255: 0xF88D, 1257: 0xF8FC}
# Lead bytes of 932 that Windows takes for such, with no character behind.
LEADS = {932: {0x85, 0x86, 0xEB, 0xEC, 0xEF}}
# The user-defined areas (EUDC) of the double-byte pages, read and written
# as private-use characters from U+E000 on, area by area, lead by lead,
# trail by trail (over Python's characters there, in 950's C6 to C8).
TRAILS_950 = [(0x40, 0x7E), (0xA1, 0xFE)]
EUDC = {
    936: [(range(0xAA, 0xB0), [(0xA1, 0xFE)]), (range(0xF8, 0xFF), [(0xA1, 0xFE)]),
          (range(0xA1, 0xA8), [(0x40, 0x7E), (0x80, 0xA0)])],
    949: [(range(0xC9, 0xCA), [(0xA1, 0xFE)]), (range(0xFE, 0xFF), [(0xA1, 0xFE)])],
    950: [(range(0xFA, 0xFF), TRAILS_950), (range(0x8E, 0xA1), TRAILS_950),
          (range(0x81, 0x8E), TRAILS_950), (range(0xC6, 0xC7), [(0xA1, 0xFE)]),
          (range(0xC7, 0xC9), TRAILS_950)],
}
# 936 then reads every other double-byte code Python leaves undefined as a
# private-use character, in code order, from the end of its EUDC on.
GBK_TRAILS = [(0x40, 0x7E), (0x80, 0xFE)]
# 932 writes a character that has an IBM extension code (0xFA40 on) with
# that code, where Python writes the NEC-selected one (0xED40 to 0xEEFC).
IBM_FIRST = 0xFA40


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


def windows_tables(page):
    """The tables of page as Windows converts: Python's, mended as above."""
    decode, encode, doubles, leads = python_tables(page)
    encode = dict(encode)
    doubles = dict(doubles)
    leads = set(leads) | LEADS.get(page, set())
    changed = {}  # code -> its new character, of the codes mended
    for byte in range(0x80, 0xA0):
        if decode[byte] == UNDEFINED and byte not in leads and (
                page not in DOUBLE_BYTE or (page in C1_BYTE_80 and byte == 0x80)):
            changed[byte] = byte
    changed.update(BYTES.get(page, {}))
    point = 0xE000
    for area_leads, area_trails in EUDC.get(page, []):
        for lead in area_leads:
            leads.add(lead)
            for low, high in area_trails:
                for trail in range(low, high + 1):
                    changed[lead * 256 + trail] = point
                    point += 1
    if page == 936:
        for lead in range(0x81, 0xFF):
            for low, high in GBK_TRAILS:
                for trail in range(low, high + 1):
                    code = lead * 256 + trail
                    if code not in changed and code not in doubles:
                        changed[code] = point
                        point += 1
    for code, character in changed.items():
        old = doubles.get(code) if code > 0xFF else decode[code]
        if old not in (None, UNDEFINED):
            encode.pop(old, None)
        if code > 0xFF:
            doubles[code] = character
        else:
            decode[code] = character
        if character != UNDEFINED:
            encode[character] = code
    for byte in range(256):
        if byte in leads:
            decode[byte] = UNDEFINED
    if page == 932:
        for code, character in doubles.items():
            if code >= IBM_FIRST and 0xED40 <= encode.get(character, 0) <= 0xEEFC:
                encode[character] = code
    encode.update(WRITTEN_AT.get(page, {}))
    if page in UNDEFINED_WRITTEN_FROM:
        point = UNDEFINED_WRITTEN_FROM[page]
        for byte in range(0x80, 0x100):
            if decode[byte] == UNDEFINED and byte not in leads:
                encode[point] = byte
                point += 1
    return decode, sorted(encode.items()), sorted(doubles.items()), sorted(leads)


def python_tables(page):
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
    out = ["// Made by cmake/code_pages.py from Python's codecs, as Windows converts; not to be edited.",
           '#include "platform/code_page.h"', "", "namespace morlent {", "", "namespace {", ""]
    for page in PAGES:
        decode, encode, doubles, leads = windows_tables(page)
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
