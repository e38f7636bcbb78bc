"""Prints the process tests by name, one "module Class.test_name" a line,
with " serial" after those marked @serial: they time, interrupt, count system
calls or limit the run's resources, and must not share the machine with
another test. CMake makes each its own CTest entry from this list.

  list_tests.py process_lookup_test.py process_callers_test.py ...
"""

import ast
import os
import sys


def main():
    for path in sys.argv[1:]:
        module = os.path.splitext(os.path.basename(path))[0]
        with open(path, encoding="utf-8") as f:
            tree = ast.parse(f.read())
        for node in tree.body:
            if not isinstance(node, ast.ClassDef):
                continue
            for item in node.body:
                if isinstance(item, ast.FunctionDef) and item.name.startswith("test_"):
                    marks = {d.id for d in item.decorator_list if isinstance(d, ast.Name)}
                    print("%s %s.%s%s" % (module, node.name, item.name,
                                          " serial" if "serial" in marks else ""))


if __name__ == "__main__":
    main()
