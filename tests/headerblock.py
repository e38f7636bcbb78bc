"""Builds index header blocks from their parts, for the tests and the demo."""

FIELD_COUNT_OFFSET = 33
BLOCK_SIZE = 2048


def strings(*parts):
    """The parts, each followed by its zero byte."""
    return b"".join(part + b"\0" for part in parts)


def header_block(body, field_count=0, length=BLOCK_SIZE):
    """A block with the field count at offset 33 and body at offset 6*n + 203.

    The fixed part is filled with a non-zero byte, so that reading the name
    strings from the wrong offset shows.
    """
    start = 203 + 6 * field_count
    block = bytearray(b"\xa5" * start)
    block[FIELD_COUNT_OFFSET] = field_count
    block += body
    block += bytes(max(0, length - len(block)))
    return bytes(block[:length])


def index_file(sort_order, label, names=(b"CUSTOMER",)):
    """A block whose sort order has the label right after it."""
    return header_block(strings(*names, sort_order, label), field_count=len(names) - 1)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
