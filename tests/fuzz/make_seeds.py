"""Writes the seed corpora of the fuzz targets. Run from anywhere; the files
are kept in the repository, and findings are added beside them by hand."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from headerblock import header_block, strings  # noqa: E402


def header_seed(sort_order, label, block):
    return bytes([len(sort_order), len(label)]) + sort_order + label + block


SEEDS = {
    "fuzz_header": {
        "forward": header_seed(b"ASCII", b"BY CITY",
                               header_block(strings(b"T", b"ASCII", b"By City"))),
        "backward": header_seed(b"ASCII", b"BY CITY",
                                header_block(strings(b"T", b"By City", b"ASCII", b"x"))),
        "inside": header_seed(b"ASCII", b"Y", header_block(strings(b"T", b"XASCIIXY", b"L"))),
        "n255": header_seed(b"A", b"L", header_block(
            strings(b"a") + bytes(254) + strings(b"A", b"L"), field_count=255)),
        "short": header_seed(b"ASCII", b"L", header_block(strings(b"T", b"ASCII", b"L"),
                                                          length=2047)),
        "empty": header_seed(b"", b"", header_block(strings(b"T", b""))),
    },
    "fuzz_parse": {
        "typical": b' /data/CUST.db ascii "By City" out.txt',
        "backslash": b' C:\\DATA\\CUST.DB ascii "By City" RESULT.TXT',
        "one-quote": b' T s "abc def ',
        "tabs": b'\tT\ts\t"L"\to\t',
        "arguments": b"/data/CUST.db\0ascii\0By City\0out.txt",
        "blanks": b"   ",
        "quoted-path": b'"C:\\My Data\\CUST.db" ascii "By City" R1.TXT',
        "explain": b"--explain\0CUST\0ascii\0By City",
        "codepage": b"--codepage=850\0--explain\0CUST\0ascii\0Caf\xc3\xa9",
        "bad-codepage": b"--codepage=",
    },
    "fuzz_names": {
        "candidate": b"CUST.XG0\0CUST",
        "second-dot": b"dir/CUST.XG0.BAK\0cu?t",
        "star": b"CUSTOMER.X\xe9Z\0CU*",
        "no-ext": b"CUST\0",
        "control-byte": b"CUST.XG\x10\0CUST",
    },
}

for target, seeds in SEEDS.items():
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
