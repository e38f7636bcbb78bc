"""The demo table that scripts/demo makes and the examples of the README and
the manual page are written for: CUST.db with its primary index, an index
file for ascii under "By Name", a file that is no index file, one for ascii
under "By City" and one for intl under "By City".

  demo_table.py FOLDER   (the folder is made; it must not exist)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headerblock import index_file, write  # noqa: E402


def make(folder):
    os.makedirs(folder)
    write(os.path.join(folder, "CUST.db"), b"customer rows")
    write(os.path.join(folder, "CUST.PX"), b"primary index")
    write(os.path.join(folder, "CUST.XG0"), index_file(b"ascii", b"By Name"))
    write(os.path.join(folder, "CUST.YG0"), index_file(b"ascii", b"By City"))
    write(os.path.join(folder, "CUST.XG1"), index_file(b"ascii", b"By City"))
    write(os.path.join(folder, "CUST.XG2"), index_file(b"intl", b"By City"))


if __name__ == "__main__":
    make(sys.argv[1])
