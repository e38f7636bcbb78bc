"""The layer check finds each kind of fault, and nothing in a sound tree."""

import pathlib
import tempfile
import unittest

from check_layers import faults


class LayerCheck(unittest.TestCase):
    def tree(self, files):
        root = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory()))
        for layer in ("platform", "index", "front"):
            (root / layer).mkdir()
        for name, text in files.items():
            (root / name).write_text(text)
        return root

    def test_each_fault_is_found(self):
        cases = [
            ("index/search.cc", '#include "front/escape.h"\n', "layer above"),
            ("front/escape.cc", "#include <unistd.h>\n", "system header"),
            ("platform/file_name.h", "#include <dirent.h>\n", "system header"),
            ("platform/file_name.cc", "#include <sys/stat.h>\n", "system header"),
            ("front/result.cc", '#include "platform/system_win32.h"\n', "private"),
            ("index/search.cc", '#include "gtest/gtest.h"\n', "no header of the project"),
            ("index/dir_search.cc", "int n = TheSystem().readSome(h, b, got);\n", "caller layer"),
            ("platform/text_output.cc", "if (TheWindowsPort()->codePage()) {}\n", "caller layer"),
        ]
        for name, text, fault in cases:
            found = list(faults(self.tree({name: text})))
            self.assertEqual(len(found), 1, name)
            self.assertIn(fault, found[0])

    def test_sound_includes_pass(self):
        root = self.tree({
            "front/result.cc": '#include <string>\n#include "index/search.h"\n',
            "platform/system_posix.cc": "#include <dirent.h>\n#include <sys/stat.h>\n",
            "platform/system_win32.h": "#include <windows.h>\n",
            "platform/system_win32.cc": '#include "platform/system_win32.h"\n',
            "platform/run.cc": '#include "platform/system.h"\n#include <cstdio>\n',
            "platform/calls.cc": "return TheSystem().readSome(handle, buffer, got);\n",
        })
        self.assertEqual(list(faults(root)), [])


if __name__ == "__main__":
    unittest.main()
