"""Only what it should, and a stop where it must: no file opened but regular
ones, the result file's failures, every end of the run, through the real
system.
"""

import os
import platform
import resource
import shutil
import signal
import subprocess
import time
import unittest

from headerblock import index_file, write
from process_harness import (MORLENT, PIPE_GONE, ProcessTest, USAGE, WINDOWS, blocked_in_open,
                             calls_of, closed_pipe, command, launched, listing, run, sanitized,
                             serial)


class OnlyWhatItShould(ProcessTest):
    """Nothing opened but regular files, no answer without a look, an
    interrupt that always ends the run, and what was written never written
    again."""

    MATCH = index_file(b"ascii", b"By City")

    def path(self, *parts):
        return os.path.join(self.tmp, *parts)

    def result_file(self, name="r"):
        with open(self.path(name), "rb") as f:
            return f.read()

    @serial
    def test_only_regular_files_are_opened(self):
        self.only_on_linux("the case makes FIFOs and links to devices")
        os.mkfifo(self.path("CUST.XG2"))
        os.symlink("CUST.XG2", self.path("CUST.XG3"))  # a link to the FIFO
        os.symlink("/dev/null", self.path("CUST.XG4"))  # a link to a device
        write(self.path("real"), self.MATCH)
        os.symlink("real", self.path("CUST.XG5"))  # a link to a file: found
        log = self.path("log")
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, "-e", "trace=open,openat",
                             "-o", log)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.result_file(), b".XG5\r\n")
        with open(log) as f:
            opened = [line for line in f if "CUST.XG" in line]
        self.assertEqual([line for line in opened if "CUST.XG5" not in line], [], opened)

    @serial
    def test_index_files_of_a_deep_folder_are_opened_where_listed(self):
        # The folder's path is short enough to list, its index files' paths
        # are too long to open: opened relative to the listed folder, they
        # are found.
        self.only_on_linux("Windows paths are made absolute with their own prefix")
        table = "T" * 200
        folder = os.path.join(*["d%02d" % i + "x" * 196 for i in range(20)])
        os.makedirs(self.path(folder))
        where = os.open(self.path(folder), os.O_RDONLY | os.O_DIRECTORY)
        try:
            index = os.open(table + ".XG1", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=where)
            os.write(index, self.MATCH)
            os.close(index)
        finally:
            os.close(where)
        self.assertGreater(len(folder) + len(table) + 5, 4096)
        result = run([os.path.join(folder, table), "ascii", "By City", "r"], cwd=self.tmp)
        self.assertEqual((result.returncode, self.result_file()), (0, b".XG1\r\n"), result.stdout)

    @serial
    def test_out_of_descriptors_is_a_runtime_error(self):
        self.only_on_linux("the descriptor limit is Linux's")
        self.only_natively("the emulator holds descriptors of its own")
        if sanitized():
            self.skipTest("the sanitizers hold descriptors of their own")
        write(self.path("CUST.XG1"), self.MATCH)
        answers = {}
        for limit in (3, 4, 5):
            result = run(["CUST", "ascii", "By City"], cwd=self.tmp, preexec_fn=lambda:
                         resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit)))
            answers[limit] = (result.returncode, result.stdout)
        # 3: no descriptor for the folder, so the table's files are unknown
        # and standard output, a regular file, takes no report; 4: none for
        # the index file.
        report = (4, b"Runtime error 004 at 0001:0003.\r\n")
        self.assertEqual(answers, {3: (4, b""), 4: report, 5: (0, b".XG1\r\n")})

    @serial
    def test_interrupted_listing_goes_on(self):
        write(self.path("CUST.XG1"), self.MATCH)
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                             "-e", "inject=getdents64:error=EINTR:when=1")
        self.assertEqual((result.returncode, self.result_file()), (0, b".XG1\r\n"))

    @serial
    def test_what_was_written_is_never_written_again(self):
        # An interrupt that lands as a write ends, standard output a file.
        write(self.path("CUST.XG1"), self.MATCH)
        for args, line in ((["CUST", "ascii", "By City"], b".XG1\r\n"), ([], USAGE),
                           (["--version"], None)):
            with open(self.path("o"), "wb") as out:
                result = self.traced(args, self.tmp, "-o", "/dev/null",
                                     "-e", "inject=write:signal=SIGINT:when=1", stdout=out)
            written = self.result_file("o")
            self.assertEqual(result.returncode, 255, args)
            if line is None:
                self.assertEqual(written.count(b"morlent "), 1, written)
            else:
                self.assertEqual(written, line, args)

    @serial
    def test_interrupt_ends_a_run_blocked_on_a_full_pipe(self):
        self.only_on_linux("the pipe is filled from Linux")
        self.only_natively("the emulator hides the call the program blocks in")
        write(self.path("CUST.XG1"), self.MATCH)
        read_end, write_end = os.pipe()
        os.set_blocking(write_end, False)
        try:
            while True:
                os.write(write_end, b"x" * 4096)
        except BlockingIOError:
            pass
        os.set_blocking(write_end, True)
        process = subprocess.Popen(
            [MORLENT, "CUST", "ascii", "By City"], cwd=self.tmp, stdin=subprocess.DEVNULL,
            stdout=write_end, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        os.close(write_end)
        try:
            self.wait_until_blocked(process, "write")
            process.send_signal(signal.SIGINT)
            status = process.wait(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(read_end)
        self.assertEqual(status, 255)

    def test_no_control_byte_reaches_the_answer(self):
        self.only_on_linux("no Windows name holds a control byte")
        write(self.path("CUST.XG\n"), self.MATCH)
        write(self.path("CUST.XG\x7f"), self.MATCH)
        result = run(["CUST", "ascii", "By City", "r"], cwd=self.tmp)
        self.assertEqual((result.returncode, self.result_file()), (0, b".X00\r\n"))

    def test_names_opened_as_listed(self):
        # Windows drops trailing blanks and dots from a name it opens, unless
        # the name is given whole: "CUST.XG " must not be judged by CUST.XG's
        # header.
        write(self.path("CUST.XG "), index_file(b"ascii", b"Other"))
        write(self.path("CUST.XG"), self.MATCH)
        for label, answer in (("By City", b".X00\r\n"), ("Other", b".XG \r\n")):
            result = run(["CUST", "ascii", label, "r"], cwd=self.tmp)
            self.assertEqual((result.returncode, self.result_file()), (0, answer), label)

    @serial
    def test_a_listing_cut_short_gives_no_answer(self):
        # A share or mount that drops mid-listing may have left the match
        # out: no ".X00" may stand for it. One that cannot be read at all
        # keeps its ".X00".
        write(self.path("CUST.XG0"), index_file(b"ascii", b"By Name"))
        for errno_name, when, status, place, said in (
                # The first read of the folder: it could not be listed at all.
                ("EIO", "1", 161, b"0003:0004", b"cannot list the files of table"),
                ("ENOTCONN", "1", 64, b"0003:0004", b"cannot list the files of table"),
                # A file system that answers EINTR for ever: given up after
                # 100 tries, never spun on.
                ("EINTR", "1+", 162, b"0003:0004", b"cannot list the files of table"),
                # A later read: the listing broke off, whatever the code,
                # ENOENT included, which readdir would take for the end.
                ("EIO", "2", 161, b"0003:0003", b"broke off"),
                ("ESTALE", "2", 64, b"0003:0003", b"broke off"),
                ("ENOENT", "2", 3, b"0003:0003", b"broke off"),
                ("ENOTCONN", "2+", 64, b"0003:0003", b"broke off")):
            with self.subTest(errno_name, when=when):
                result = self.traced(["--explain", "CUST", "ascii", "By City", "r"], self.tmp,
                                     "-o", "/dev/null", "-e",
                                     "inject=getdents64:error=%s:when=%s" % (errno_name, when))
                self.assertEqual((result.returncode, result.stdout),
                                 (status, b"Runtime error %03d at %s.\r\n" % (status, place)),
                                 result.stderr)
                self.assertIn(said, result.stderr)
                self.assertTrue(result.stderr.endswith(
                    b", so the answer is unknown and the run stops: error %d\n" % status),
                    result.stderr)
                self.assertFalse(os.path.exists(self.path("r")))
        # Listed to its end, the folder without a match answers, a read
        # interrupted once by a signal made again.
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                             "-e", "inject=getdents64:error=EINTR:when=2")
        self.assertEqual((result.returncode, self.result_file()), (0, b".X00\r\n"))

    @serial
    def test_a_candidate_that_cannot_be_read_gives_no_answer(self):
        # A share that drops under an index file says nothing of what it
        # holds: with no match after it, no ".X00" may stand for it.
        self.only_on_linux("strace injects the failures")
        write(self.path("CUST.XG0"), index_file(b"ascii", b"By Name"))
        write(self.path("CUST.XG1"), self.MATCH)
        for call, errno_name, status in (("openat", "EIO", 161), ("openat", "ESTALE", 64),
                                         ("openat", "ENOTCONN", 64), ("read", "EIO", 161),
                                         ("read", "ESTALE", 64), ("read", "ENOTCONN", 64),
                                         # a file opened was there, whatever a FUSE or
                                         # network file system answers its read
                                         ("read", "ENOENT", 3),
                                         # the look at the open file's size
                                         ("fstat,newfstatat", "EIO", 161)):
            with self.subTest(call, errno=errno_name):
                result = self.traced(["--explain", "CUST", "ascii", "By City", "r"], self.tmp,
                                     "-o", "/dev/null", "-P", "CUST.XG1", "-e",
                                     "inject=%s:error=%s" % (call, errno_name))
                self.assertEqual((result.returncode, result.stdout),
                                 (status, b"Runtime error %03d at 0003:0002.\r\n" % status),
                                 result.stderr)
                self.assertIn(b'but "CUST.XG1" could not be judged (cannot be %s)'
                              % (b"opened" if call == "openat" else b"read"), result.stderr)
                self.assertFalse(os.path.exists(self.path("r")))
        # A later match is the answer all the same.
        write(self.path("CUST.XG2"), self.MATCH)
        listed = [n for n in listing(self.tmp) if n.startswith("CUST.XG")]
        unreadable = listed[0]
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                             "-P", unreadable, "-e", "inject=read:error=EIO")
        self.assertEqual((result.returncode, self.result_file()),
                         (0, listed[1][4:].encode() + b"\r\n"), result.stderr)

    def test_an_index_file_in_use_gives_no_answer(self):
        if not WINDOWS:
            self.skipTest("only Windows lets a program hold a file without sharing")
        write(self.path("CUST.XG0"), index_file(b"ascii", b"By Name"))
        write(self.path("CUST.XG1"), self.MATCH)
        held = "Z:" + self.path("CUST.XG1").replace("/", "\\")
        line = 'morlent --explain CUST ascii "By City" r'
        result = run([], cwd=self.tmp, cmd=launched(line, hold=held))
        self.assertEqual((result.returncode, result.stdout),
                         (32, b"Runtime error 032 at 0003:0002.\r\n"), result.stderr)
        self.assertIn(b"CUST.XG1: index file, passed over: in use by another program (error 32), "
                      b"so its answer is unknown", result.stderr)
        self.assertIn(b'but "CUST.XG1" could not be judged (in use by another program), so the '
                      b"answer is unknown and the run stops: error 32", result.stderr)
        self.assertFalse(os.path.exists(self.path("r")))
        # A later match is the answer all the same.
        write(self.path("CUST.XG2"), self.MATCH)
        result = run([], cwd=self.tmp, cmd=launched(line, hold=held))
        self.assertEqual((result.returncode, self.result_file()), (0, b".XG2\r\n"))
        # A folder held without sharing cannot be listed: no answer either,
        # and with the table's files unknown a standard output that is a
        # file takes no report: the status says it.
        os.mkdir(self.path("held"))
        write(self.path("held", "CUST.XG1"), self.MATCH)
        folder = "Z:" + self.path("held").replace("/", "\\")
        result = run([], cwd=self.tmp, cmd=launched('morlent held\\CUST ascii "By City" r2',
                                                    hold=folder))
        self.assertEqual((result.returncode, result.stdout), (32, b""), result.stderr)
        self.assertFalse(os.path.exists(self.path("r2")))

    @serial
    def test_table_without_entry_types(self):
        # A file system whose listing gives no entry types (ext2 without
        # them): every entry is looked at before it is opened.
        self.only_on_linux("the file system is mounted for a Linux process")
        self.only_natively("strace would see the emulator's calls")
        self.needs_tools("unshare", "mkfs.ext2", "strace")
        if os.geteuid() != 0:
            self.skipTest("needs root to mount a file system")
        image, mount = self.path("ext2.img"), self.path("mnt")
        os.mkdir(mount)
        made = subprocess.run(["mkfs.ext2", "-q", "-F", "-O", "^filetype", image, "1M"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
        self.assertEqual(made.returncode, 0, made.stdout)
        script = ('mount -o loop "$1" "$2" 2>/dev/null || exit 90; cd "$2" || exit 91; '
                  'mkfifo CUST.XG2; ln -s CUST.XG2 CUST.XG3; mkdir CUST.XG4; cp "$3" CUST.XG5; '
                  'shift 3; strace -f -o log -e trace=open,openat "$@"; status=$?; '
                  'cat log >&2; cat r; cd /; umount "$0"; exit $status')
        source = self.path("match")
        write(source, self.MATCH)
        result = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", script,
                                 mount, image, mount, source, MORLENT, "CUST", "ascii", "By City",
                                 "r"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if result.returncode == 90 or b"unshare:" in result.stderr[:200]:
            self.skipTest("this machine cannot loop-mount an image here: %r" % result.stderr[-300:])
        self.assertEqual((result.returncode, result.stdout), (0, b".XG5\r\n"), result.stderr)
        opened = [line for line in result.stderr.decode().splitlines() if "CUST.XG" in line]
        self.assertEqual([line for line in opened if "CUST.XG5" not in line], [], opened)


class ResultFileFaults(ProcessTest):
    """Failures of the result file, on the real system."""

    def setUp(self):
        super().setUp()
        write(os.path.join(self.tmp, "CUST.db"), b"rows")  # a table without index files

    def assertReport(self, result, code, place):
        self.assertEqual(result.returncode, code, result.stderr)
        self.assertEqual(result.stdout, b"Runtime error %03d at %s.\r\n" % (code, place))

    def test_missing_directory(self):
        result = run(["CUST", "ascii", "L", "no/such/dir/out.txt"], cwd=self.tmp)
        self.assertReport(result, 3, b"0002:0002")

    def test_directory_not_writable(self):
        self.only_on_linux("the case sets Linux permissions for another user")
        prefix = self.unprivileged()
        if prefix is None:
            self.skipTest("needs root to act as another user")
        binary = os.path.join(self.tmp, "morlent")
        shutil.copy(MORLENT, binary)
        result = run([], cwd=self.tmp, cmd=command(["CUST", "ascii", "L", "out.txt"], binary, prefix))
        self.assertReport(result, 5, b"0002:0002")

    def test_a_new_result_file_takes_what_the_umask_leaves(self):
        # Made as any program makes a file that is not to be run: read and
        # write for all, less what the caller's umask takes away.
        self.only_on_linux("Windows gives a new file no mode")
        for umask, mode in ((0o022, 0o644), (0o077, 0o600)):
            name = "new-%o.txt" % umask
            result = run(["CUST", "ascii", "L", name], cwd=self.tmp,
                         preexec_fn=lambda u=umask: os.umask(u))
            with self.subTest(umask=oct(umask)):
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(os.stat(os.path.join(self.tmp, name)).st_mode & 0o7777, mode)

    def test_a_new_result_file_the_run_stops_for_is_removed(self):
        # The look at the file just made fails: the run stops, and the file
        # it made goes with it, so that no empty answer is left behind.
        # Only the calls on new.txt count.
        result = self.traced(["CUST", "ascii", "L", "new.txt"], self.tmp, "-o", "/dev/null",
                             "-P", os.path.join(self.tmp, "new.txt"), "-P", "new.txt",
                             "-e", "inject=statx:error=EIO:when=1")
        self.assertReport(result, 160, b"0002:0002")
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "new.txt")))

    def test_a_result_link_that_cannot_be_read(self):
        # The result file is a link, followed by reading what it says: a
        # read that fails stops the run, never writes through the link.
        os.symlink("target.txt", os.path.join(self.tmp, "out.txt"))
        for errno_name, code in (("EIO", 160), ("EINVAL", 3)):
            with self.subTest(errno=errno_name):
                result = self.traced(["CUST", "ascii", "L", "out.txt"], self.tmp, "-o",
                                     "/dev/null", "-e",
                                     "inject=readlinkat:error=%s" % errno_name)
                self.assertReport(result, code, b"0002:0002")
                self.assertFalse(os.path.exists(os.path.join(self.tmp, "target.txt")))

    def test_result_file_is_a_directory(self):
        os.mkdir(os.path.join(self.tmp, "out"))
        for result_file in ("out", "out/", "out/."):
            with self.subTest(result_file):
                self.assertReport(run(["CUST", "ascii", "L", result_file], cwd=self.tmp), 5,
                                  b"0002:0002")

    @serial
    def test_full_file_system(self):
        self.only_on_linux("the full disk is a tmpfs mounted for a Linux process")
        self.needs_tools("unshare")
        if os.geteuid() != 0:
            self.skipTest("needs root for a private tmpfs")
        mount = os.path.join(self.tmp, "full")
        os.mkdir(mount)
        script = ('mount -t tmpfs -o size=4k tmpfs "$1" || exit 90; : > "$1/CUST.db"; '
                  'head -c 1M /dev/zero > "$1/filler" 2>/dev/null; cd "$1" && shift; '
                  '"$@" CUST ascii L out.txt; status=$?; '
                  'printf %s "$(stat -c %s out.txt)" >&2; '
                  '"$@" CUST ascii L > stdout.txt; printf " %s" $? >&2; exit $status')
        result = subprocess.run(["unshare", "-m", "sh", "-c", script, "sh", mount, *command([])],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if result.returncode == 90:
            self.skipTest("this machine refuses a private tmpfs: %r" % result.stderr)
        if result.stderr.startswith(b"unshare:"):
            # A plain chroot's root is no mount point, so no mount can be
            # made private there.
            self.skipTest("unshare cannot make a private mount here: %r" % result.stderr)
        self.assertReport(result, 101, b"0002:0004")
        # The result file was created and left empty. A result sent to a
        # standard output on that disk fails when it is written out at the end.
        self.assertEqual(result.stderr, b"0Runtime error 101 at 0001:0001.\r\n 101")

    def test_standard_output_whose_close_fails(self):
        # A file system that keeps a write's failure until the close (a
        # quota on a share, a FUSE flush): the answer never reached the
        # file, so the run ends with the code, the report on standard error.
        self.only_on_linux("a FUSE file system")
        self.only_natively("the FUSE server is built for the machine itself")
        server = os.environ.get("MORLENT_FAILING_CLOSE", "")
        if not server:
            if os.environ.get("CI") == "true":
                self.fail("built without libfuse3, which scripts/deps test installs; "
                          "missing under CI")
            self.skipTest("built without libfuse3 (scripts/deps test installs libfuse3-dev)")
        if os.geteuid() != 0 or not os.path.exists("/dev/fuse"):
            self.skipTest("needs root and /dev/fuse to mount a FUSE file system")
        mount = os.path.join(self.tmp, "share")
        os.mkdir(mount)
        started = subprocess.run([server, mount], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        if started.returncode != 0:
            self.skipTest("this machine refuses the FUSE mount: %r" % started.stderr)
        self.addCleanup(subprocess.run, ["umount", "-l", mount], stderr=subprocess.DEVNULL)
        for args in (["CUST", "ascii", "L"], ["--help"]):
            out = os.open(os.path.join(mount, "out.txt"), os.O_WRONLY | os.O_APPEND)
            try:
                result = run(args, cwd=self.tmp, stdout=out)
            finally:
                try:
                    os.close(out)  # this close fails too
                except OSError:
                    pass
            self.assertEqual((result.returncode, result.stderr),
                             (160, b"Runtime error 160 at 0001:0001.\r\n"), args)
        # A standard output that took nothing loses nothing: the line went
        # to the result file.
        out = os.open(os.path.join(mount, "out.txt"), os.O_WRONLY | os.O_APPEND)
        try:
            result = run(["CUST", "ascii", "L", "r.txt"], cwd=self.tmp, stdout=out)
        finally:
            try:
                os.close(out)
            except OSError:
                pass
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.tmp, "r.txt"), "rb") as f:
            self.assertEqual(f.read(), b".X00\r\n")

    @serial
    def test_file_size_limit(self):
        self.only_on_linux("the file-size limit is Linux's")
        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))
        # Pipes, not files, catch the output: the limit holds for those too.
        result = subprocess.run(command(["CUST", "ascii", "L", "out.txt"]), cwd=self.tmp,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, preexec_fn=limit, timeout=120)
        self.assertReport(result, 101, b"0002:0004")

    def test_character_device_takes_the_line_at_its_end(self):
        self.assertReport(run(["CUST", "ascii", "L", "/dev/full"], cwd=self.tmp),
                          101, b"0002:0003")
        self.assertEqual(run(["CUST", "ascii", "L", "/dev/null"], cwd=self.tmp).returncode, 0)

    def test_standard_output_that_cannot_take_the_line(self):
        with open("/dev/full", "wb") as full:
            result = run(["CUST", "ascii", "L"], cwd=self.tmp, stdout=full)
        self.assertEqual(result.returncode, 101)
        self.assertEqual(result.stderr, b"Runtime error 101 at 0002:0003.\r\n")

    @serial
    def test_standard_output_without_reader(self):
        write_end = closed_pipe()
        result = run(["CUST", "ascii", "L"], cwd=self.tmp, stdout=write_end)
        os.close(write_end)
        self.assertIn(result.returncode, PIPE_GONE)
        self.assertEqual(result.stderr,
                         b"Runtime error %03d at 0001:0001.\r\n" % result.returncode)

    @serial
    def test_input_output_error_follows_the_file(self):
        # The result file is written, an index file read, whatever the call.
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By City"))
        for path, call, code, place in (("out.txt", "openat", 160, b"0002:0002"),
                                        ("out.txt", "ftruncate", 160, b"0002:0002"),
                                        ("out.txt", "lseek", 160, b"0002:0002"),
                                        ("out.txt", "close", 160, b"0002:0004"),
                                        ("CUST.XG1", "close", 161, b"0003:0001")):
            # strace follows a descriptor to a path only if the path exists.
            write(os.path.join(self.tmp, "out.txt"), b"")
            result = self.traced(["CUST", "ascii", "By City", "out.txt"], self.tmp,
                                 "-o", "/dev/null", "-P", path, "-e", "inject=%s:error=EIO" % call)
            with self.subTest(path=path, call=call):
                self.assertReport(result, code, place)

    def test_a_failed_write_leaves_the_result_file_empty(self):
        # The stale line is gone before the new one is written: a write
        # that fails leaves nothing a batch job could take for an answer.
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By City"))
        write(os.path.join(self.tmp, "out.txt"), b".X00\r\n")
        result = self.traced(["CUST", "ascii", "By City", "out.txt"], self.tmp, "-o",
                             "/dev/null", "-P", "out.txt", "-e", "inject=write:error=EIO")
        self.assertReport(result, 160, b"0002:0004")
        with open(os.path.join(self.tmp, "out.txt"), "rb") as f:
            self.assertEqual(f.read(), b"")

    def test_shortages_at_the_look_at_the_result_file(self):
        # Where the line would land is asked before anything is written:
        # memory or descriptors running out there stop the run, as anywhere.
        write(os.path.join(self.tmp, "CUST.XG1"), index_file(b"ascii", b"By City"))
        for errno_name, code, place in (("ENOMEM", 8, b"0001:0002"), ("EMFILE", 4, b"0001:0003")):
            result = self.traced(["CUST", "ascii", "By City", "out.txt"], self.tmp, "-o",
                                 "/dev/null", "-P", "out.txt", "-e",
                                 "inject=openat:error=%s" % errno_name)
            with self.subTest(errno=errno_name):
                self.assertReport(result, code, place)
                self.assertFalse(os.path.exists(os.path.join(self.tmp, "out.txt")))

    @serial
    def test_out_of_memory_is_a_runtime_error(self):
        self.only_on_linux("the address-space limit is Linux's")
        self.only_natively("the emulator needs far more address space than the limit")
        if sanitized():
            self.skipTest("the sanitizers need far more address space than the limit")
        label = "a" * 120_000  # copied a few times over: more than the limit leaves
        # From a roomy limit down to one the run cannot start under; every run
        # on the way ends well, with the answer or the report for code 8.
        seen = []
        for limit in range(4 << 20, 512 << 10, -(64 << 10)):
            out = os.path.join(self.tmp, "out.txt")
            if os.path.exists(out):
                os.remove(out)
            # Standard output to a pipe: a regular file takes no report until
            # the table's files are known, and that needs memory.
            read, written = os.pipe()
            result = run(["CUST", "ascii", label, "out.txt"], cwd=self.tmp, stdout=written,
                         preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
            os.close(written)
            with os.fdopen(read, "rb") as pipe:
                result.stdout = pipe.read()
            if result.returncode == 8:
                self.assertReport(result, 8, b"0001:0002")
                self.assertFalse(os.path.exists(out))
            elif result.returncode == 0:
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), b".X00\r\n")
            else:
                break  # too little to start a program at all
            seen.append(result.returncode)
        self.assertIn(8, seen)

    @serial
    def test_fifo_without_reader_interrupted(self):
        self.only_on_linux("Windows has no FIFO in its file system")
        self.only_natively("the emulator hides the call the program blocks in")
        fifo = os.path.join(self.tmp, "out.fifo")
        os.mkfifo(fifo)
        calls = {"x86_64": "257", "aarch64": "56"}  # openat
        if platform.machine() not in calls:
            self.skipTest("no openat number known for " + platform.machine())
        process = subprocess.Popen(
            [MORLENT, "CUST", "ascii", "L", fifo], cwd=self.tmp, stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        try:
            deadline = time.monotonic() + 30
            blocked = False
            binary = os.path.realpath(MORLENT)
            while time.monotonic() < deadline and not blocked:
                blocked = blocked_in_open(process.pid, binary, calls[platform.machine()])
                if not blocked:
                    time.sleep(0.01)
            if not blocked:
                self.skipTest("cannot see the process blocked in its open")
            process.send_signal(signal.SIGINT)
            stdout, stderr = process.communicate(timeout=30)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        self.assertEqual((process.returncode, stdout, stderr), (255, b"", b""))


class TheRunsEnd(ProcessTest):
    """How a run ends when calls fail, signals come or standard files are
    missing, seen through strace (Linux)."""

    MATCH = index_file(b"ascii", b"By City")

    def setUp(self):
        super().setUp()
        write(os.path.join(self.tmp, "CUST.XG1"), self.MATCH)

    def log(self):
        return os.path.join(self.tmp, "trace.log")

    def read_log(self):
        with open(self.log()) as f:
            return f.read()

    @serial
    def test_information_goes_out_in_128_byte_pieces(self):
        for option in ("--help", "--version"):
            result = self.traced([option], self.tmp, "-o", self.log(), "-e", "trace=write")
            sizes = [int(size) for fd, size in
                     ((args.split(",")[0], ret) for args, ret in calls_of(self.read_log(), "write"))
                     if fd == "1"]
            total = len(result.stdout)
            self.assertEqual(sum(sizes), total, option)
            self.assertEqual(sizes, [128] * (total // 128) + ([total % 128] if total % 128 else []),
                             option)

    @serial
    def test_a_null_device_that_cannot_be_opened_stops_the_start(self):
        # Standard error closed at start cannot be left closed: a file the
        # run opens would take its number.
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                             "-P", "/dev/null", "-e", "inject=openat:error=ENOENT",
                             program=["sh", "-c", 'exec "$0" "$@" 2>&-', MORLENT])
        self.assertEqual((result.returncode, result.stdout),
                         (3, b"Runtime error 003 at 0001:0004.\r\n"))
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "r")))

    @serial
    def test_a_close_interrupted_by_a_signal_is_no_failure(self):
        # The descriptor is closed all the same; EINTR is no failed close.
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                             "-P", "CUST.XG1", "-e", "inject=close:error=EINTR")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.tmp, "r"), "rb") as f:
            self.assertEqual(f.read(), b".XG1\r\n")

    @serial
    def test_a_failure_or_ctrl_c_while_the_run_ends(self):
        # The line fails at its end on /dev/full (101); the report then fails
        # there too and goes to standard error, once, whatever comes while the
        # run ends; the status is the first failure's.
        for inject in ([], ["-e", "inject=write:signal=SIGINT:when=2"],
                       ["-e", "inject=write:signal=SIGINT:when=3"]):
            with open("/dev/full", "wb") as full, self.subTest(inject=inject):
                result = self.traced(["CUST", "ascii", "By City"], self.tmp, "-o", "/dev/null",
                                     *inject, stdout=full)
                self.assertEqual((result.returncode, result.stderr),
                                 (101, b"Runtime error 101 at 0002:0003.\r\n"))

    @serial
    def test_a_background_job_with_ctrl_c_ignored_goes_on(self):
        inject = ["-o", "/dev/null", "-P", "CUST.XG1", "-e", "inject=openat:signal=SIGINT"]
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, *inject)
        self.assertEqual(result.returncode, 255, "the signal came, and ends a run in front")
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, *inject,
                             preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_IGN))
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.tmp, "r"), "rb") as f:
            self.assertEqual(f.read(), b".XG1\r\n")

    @serial
    def test_ctrl_c_while_an_interrupted_call_is_made_again(self):
        # The look at the result file just made is interrupted, by Ctrl-C
        # itself: the run ends there as at any Ctrl-C (the file as it is,
        # empty, as when Ctrl-C comes at its write), not with the look's
        # failure and its report.
        result = self.traced(["CUST", "ascii", "By City", "r"], self.tmp, "-o", "/dev/null",
                             "-P", os.path.join(self.tmp, "r"), "-P", "r",
                             "-e", "inject=statx:error=EINTR:signal=SIGINT")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (255, b"", b""))

    def test_a_descriptor_named_by_path_out_of_descriptors(self):
        # Standard output named as /dev/stdout is written through a copy of
        # it; a copy refused for want of descriptors stops the run with 4,
        # never writes through no handle. The calls on standard output: its
        # look at start, then the copy.
        out = os.path.join(self.tmp, "out.txt")
        with open(out, "wb") as f:
            result = self.traced(["CUST", "ascii", "By City", "/dev/stdout"], self.tmp,
                                 "-o", "/dev/null", "-P", out,
                                 "-e", "inject=fcntl:error=EMFILE:when=2", stdout=f)
        self.assertEqual(result.returncode, 4, result.stderr)

    @serial
    def test_standard_files_closed_at_start(self):
        # No file the run opens takes descriptor 0, 1 or 2, where a later
        # write to standard output or error would land in it.
        for fd in (0, 1, 2):
            with self.subTest(closed=fd):
                result = self.traced(["--explain", "CUST", "ascii", "By City", "r"], self.tmp,
                                     "-o", self.log(), "-e", "trace=openat,open",
                                     preexec_fn=lambda: os.close(fd),
                                     stdout=subprocess.DEVNULL if fd != 1 else None)
                self.assertEqual(result.returncode, 0, result.stderr)
                opened = calls_of(self.read_log(), "openat")
                made = [int(ret) for args, ret in opened if int(ret) >= 0 and
                        ('"r"' in args or "CUST.XG1" in args or '"."' in args)]
                self.assertTrue(made and min(made) > 2, opened)
                with open(os.path.join(self.tmp, "r"), "rb") as f:
                    self.assertEqual(f.read(), b".XG1\r\n")

    @serial
    def test_dangling_links_and_loops_among_the_index_files(self):
        # Looked at, never opened: each is an index file that is not there.
        os.symlink("gone", os.path.join(self.tmp, "CUST.XG0"))
        os.symlink("CUST.XG2", os.path.join(self.tmp, "CUST.XG2"))
        result = self.traced(["--explain", "CUST", "ascii", "By Zip", "r"], self.tmp,
                             "-o", self.log(), "-e", "trace=openat,newfstatat,statx")
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in (b"CUST.XG0", b"CUST.XG2"):
            self.assertIn(name + b": index file, passed over: not there\n", result.stderr)
        opened = [args for args, _ in calls_of(self.read_log(), "openat")]
        self.assertFalse([a for a in opened if "CUST.XG0" in a or "CUST.XG2" in a], opened)
        with open(os.path.join(self.tmp, "r"), "rb") as f:
            self.assertEqual(f.read(), b".X00\r\n")


if __name__ == "__main__":
    unittest.main()
