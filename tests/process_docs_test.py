"""The examples of the README and of the manual page are what the program
does. Every morlent command in their code blocks is run in the demo table
(tests/demo_table.py), /data/ standing for it (on Windows C:\\DATA\\, and
C:\\JOBS\\ for the folder the commands run in), and what follows it in the
text is compared with what it did: the lines it printed, on either
standard file, in any order (the trace follows the folder's order, which is
the file system's); the status it gave, where an "echo $?" or a report
shows it, else 0; the file that a "cat" or "type" shows. A change that
alters an answer fails here until the text follows it.

On Linux the README's console blocks and the Linux page are replayed; on
Windows the Windows page, its commands typed as cmd.exe hands them over."""

import os
import re
import shlex
import sys
import unittest

from demo_table import make
from process_harness import WINDOWS, ProcessTest, command, launched, run

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "packaging"))
from windows_manual import windows_page  # noqa: E402

PROMPT = "C:\\> " if WINDOWS else "$ "
STATUS = "echo %ERRORLEVEL%" if WINDOWS else "echo $?"
SHOW = "type " if WINDOWS else "cat "
# The roff escapes the manual's examples use.
ROFF = [("\\-", "-"), ("\\e", "\\"), ("\\&", ""), ("\\(dq", '"'), ("\\('e", "é"),
        ("\\('E", "É")]


def source(*path):
    with open(os.path.join(ROOT, *path), encoding="utf-8") as f:
        return f.read()


def readme_blocks():
    """The README's console blocks, and its other code blocks' lines that
    call morlent, each a list of lines."""
    blocks = []
    for kind, body in re.findall(r"^```(\w*)\n(.*?)^```", source("README.md"), re.M | re.S):
        lines = body.rstrip("\n").split("\n")
        if kind == "console":
            blocks.append(lines)
        else:
            blocks += [[line] for line in lines if line.startswith("morlent ")]
    return blocks


def manual_blocks():
    """The lines of each .EX block of the page as this system reads it,
    roff escapes undone, a line that goes on (two blanks) joined to the
    one before."""
    page = source("docs", "morlent.1").split("\n")
    if WINDOWS:
        page = windows_page(page)
    blocks, block = [], None
    for line in page:
        if line == ".EX":
            block = []
        elif line == ".EE":
            blocks.append(block)
            block = None
        elif block is not None and not line.startswith('.\\"'):
            for roff, text in ROFF:
                line = line.replace(roff, text)
            if line.startswith("  ") and block:
                block[-1] += " " + line.strip()
            else:
                block.append(line)
    return blocks


def sessions(block):
    """The block's commands, each with the lines shown after it; a block
    without a prompt is a script whose morlent lines show nothing."""
    if not any(line.startswith(PROMPT) for line in block):
        return [(line, None) for line in block if line.startswith("morlent ")]
    steps = []
    for line in block:
        if line.startswith(PROMPT):
            steps.append((line[len(PROMPT):], []))
        else:
            steps[-1][1].append(line)
    return steps


class DocumentedExamples(ProcessTest):
    def setUp(self):
        super().setUp()
        self.data = os.path.join(self.tmp, "data")
        self.work = os.path.join(self.tmp, "work")
        make(self.data)
        os.mkdir(self.work)
        if WINDOWS:
            self.paths = [("C:\\DATA\\", self.windows(self.data)),
                          ("C:\\JOBS\\", self.windows(self.work))]
        else:
            self.paths = [("/data/", self.data + "/")]

    @staticmethod
    def windows(path):
        return "Z:" + path.replace("/", "\\") + "\\"

    def replay(self, block):
        """Runs the block's commands in order and checks each against the
        text; returns how many morlent commands it ran."""
        status, ran = None, 0
        steps = sessions(block)
        for at, (typed, shown) in enumerate(steps):
            where = "%r, after %r" % (typed, block[0])
            if typed.startswith("morlent "):
                line = typed
                for doc, real in self.paths:
                    line = line.replace(doc, real)
                if WINDOWS:
                    result = run([], cwd=self.work, cmd=launched(line))
                else:
                    result = run([], cwd=self.work, cmd=command(shlex.split(line)[1:]))
                ran += 1
                status = result.returncode
                printed = (result.stderr + result.stdout).decode("utf-8", "replace")
                for doc, real in self.paths:
                    printed = printed.replace(real, doc)
                lines = printed.replace("\r", "").split("\n")[:-1]
                if shown is not None:
                    self.assertEqual(sorted(lines), sorted(shown), where)
                # The status a report shows, else the one an echo shows
                # next, else 0.
                reported = [m for m in (re.match(r"Runtime error (\d{3}) at", s)
                                        for s in shown or []) if m]
                if reported:
                    self.assertEqual(status, int(reported[0].group(1)), where)
                elif at + 1 == len(steps) or steps[at + 1][0] != STATUS:
                    self.assertEqual(status, 0, where)
            elif typed == STATUS:
                self.assertEqual([str(status)], shown, where)
            elif typed.startswith(SHOW):
                name = shlex.split(typed[len(SHOW):], posix=not WINDOWS)[0]
                with open(os.path.join(self.work, name), "rb") as f:
                    self.assertEqual(f.read().decode().replace("\r", "").split("\n")[:-1],
                                     shown, where)
            else:
                self.fail("no way to replay %s" % where)
        return ran

    def replay_all(self, blocks):
        ran = 0
        for block in blocks:
            for name in os.listdir(self.work):
                os.remove(os.path.join(self.work, name))
            ran += self.replay(block)
        return ran

    def test_readme(self):
        self.only_on_linux("the README's examples are Linux shell sessions")
        self.assertGreater(self.replay_all(readme_blocks()), 5)

    def test_manual_page(self):
        self.assertGreater(self.replay_all(manual_blocks()), 2)


if __name__ == "__main__":
    unittest.main()
