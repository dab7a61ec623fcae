"""zemras-route's files under the faults a real desk meets: a full disk, a
disk that refuses, an OUT that is the route itself, an export killed
halfway. The program is run as a user runs it, and the files are looked at
afterwards, byte for byte.

    safety_test.py [unittest arguments]   with ZEMRAS_ROUTE=<program>

A full or read-only disk is a small tmpfs mounted in a mount namespace of
its own (as root, or in an unprivileged user namespace), reached from
outside through the namespace's holder process: /proc/<pid>/root/<folder>.
Where no namespace may be made, those tests are skipped, saying why.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

PROGRAM = os.environ["ZEMRAS_ROUTE"]
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
DEFAULTS = ["--bottom-width=1", "--slope=0,5", "--diameter=200", "--sand=0,1", "--pipe=plastic"]
PAGE = 4096
# Messages quote a file name whole up to this many characters; the tests
# give OUT short names, relative to the folder the program runs in.
QUOTED_WHOLE = 40
# The program writes through a buffer of this size: a smaller output fails
# only when it is flushed at the end, a larger one while it is written.
WRITE_BUFFER = 64 * 1024


def run(args, **kwargs):
    done = subprocess.run([PROGRAM] + args, capture_output="stdout" not in kwargs, timeout=300, **kwargs)
    return done.returncode, done.stderr.decode("utf-8") if done.stderr is not None else ""


def write_route(path, pickets):
    """A route CSV of the given number of pickets, 10 m apart."""
    with open(path, "w", encoding="utf-8") as f:
        f.write("ПК;Глубина\n")
        for k in range(pickets):
            f.write("%d;%s\n" % (10 * k, "1,5" if k % 2 else "2,25"))
    return path


def pages(size):
    return (size + PAGE - 1) // PAGE


def listing(folder):
    return sorted(os.listdir(folder))


def contents(folder):
    """Every file of the folder with its bytes."""
    result = {}
    for name in listing(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            result[name] = "a folder"
            continue
        with open(path, "rb") as f:
            result[name] = f.read()
    return result


class SmallDisk:
    """A tmpfs of a given size (or read-only), in a mount namespace kept
    open by a sleeping holder; `folder` is its root as seen from here."""

    def __init__(self, test, kib, options=""):
        self.mountpoint = tempfile.mkdtemp(prefix="zemras-disk-")
        test.addCleanup(shutil.rmtree, self.mountpoint, True)
        # The holder ends with its test, however that ends.
        script = ('mount -t tmpfs -o size=%dk%s tmpfs "$0" && echo ready && '
                  'while kill -0 $PPID 2>/dev/null; do sleep 1; done' % (kib, options))
        try:
            self.holder = subprocess.Popen(["unshare", "-rm", "sh", "-c", script, self.mountpoint],
                                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        except OSError as error:
            test.skipTest("no unshare to mount a small disk: %s" % error)
        test.addCleanup(self.holder.communicate)
        test.addCleanup(self.holder.kill)
        if self.holder.stdout.readline() != b"ready\n":
            test.skipTest("no mount namespace for a small disk here: %s" % self.holder.stderr.read().decode().strip())
        self.folder = "/proc/%d/root%s" % (self.holder.pid, self.mountpoint)
        if not os.path.isdir(self.folder):
            test.skipTest("the small disk's namespace cannot be reached from outside")

    def path(self, name):
        return os.path.join(self.folder, name)

    def fill(self, free_pages):
        """A filler file leaving exactly free_pages pages free."""
        filler = os.open(self.path("filler"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        try:
            while True:
                os.write(filler, b"\0" * PAGE)
        except OSError:
            pass
        finally:
            os.close(filler)
        self.assertFree(0)
        os.truncate(self.path("filler"), os.path.getsize(self.path("filler")) - free_pages * PAGE)
        self.assertFree(free_pages)

    def assertFree(self, free_pages):
        stat = os.statvfs(self.folder)
        if stat.f_bavail * stat.f_frsize != free_pages * PAGE:
            raise AssertionError("%d bytes free, not %d pages" % (stat.f_bavail * stat.f_frsize, free_pages))


class Outputs(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zemras-route-safety-")
        self.addCleanup(shutil.rmtree, self.dir)

    def bill_size(self, route, out):
        """The size of the bill written to an ordinary disk."""
        path = os.path.join(self.dir, "measure-" + out)
        self.assertEqual(run(["--export-filename=" + path, *DEFAULTS, route]), (0, ""))
        size = os.path.getsize(path)
        os.remove(path)
        return size


class FullDisk(Outputs):
    """Every write and the flush checked: the old file stays byte for byte,
    the program exits with 1 and says which file and why, in Russian."""

    OLD = b"the bill written before\r\n" * 100

    def export_to_full_disk(self, route, out, free_pages):
        disk = SmallDisk(self, 8192)
        with open(disk.path(out), "wb") as f:
            f.write(self.OLD)
        disk.fill(free_pages)
        status, stderr = run(["--export-filename=" + out, *DEFAULTS, route], cwd=disk.folder)
        return disk, disk.path(out), status, stderr

    def test_an_output_that_does_not_fit_leaves_the_old_file(self):
        small = write_route(os.path.join(self.dir, "small.csv"), 40)
        large = write_route(os.path.join(self.dir, "large.csv"), 3000)
        self.assertLess(self.bill_size(small, "b.csv"), WRITE_BUFFER)
        self.assertGreater(self.bill_size(large, "b.csv"), 4 * WRITE_BUFFER)
        for route in (small, large):
            for out in ("bill.csv", "bill.xlsx", "bill.pdf"):
                with self.subTest(route=os.path.basename(route), out=out):
                    # A page short of the bill's own size: it cannot fit.
                    free = pages(self.bill_size(route, out)) - 1
                    disk, target, status, stderr = self.export_to_full_disk(route, out, free)
                    self.assertEqual(status, 1, stderr)
                    # The last line: libxlsxwriter says its own before it.
                    self.assertEqual(stderr.splitlines()[-1],
                                     "zemras-route: %s: не удалось записать файл: нет места на диске." % out)
                    self.assertEqual(contents(disk.folder)[out], self.OLD)
                    self.assertEqual(listing(disk.folder), sorted([out, "filler"]), "no staging file left")
                    disk.assertFree(free)

    def test_an_output_exactly_as_large_as_the_free_space_is_written(self):
        # The staging file is the only copy: the bill needs no more room
        # than its own size.
        for pickets in (40, 3000):
            with self.subTest(pickets=pickets):
                route = write_route(os.path.join(self.dir, "route.csv"), pickets)
                size = self.bill_size(route, "b.csv")
                disk, target, status, stderr = self.export_to_full_disk(route, "bill.csv", pages(size))
                self.assertEqual((status, stderr), (0, ""))
                self.assertEqual(os.path.getsize(target), size)
                self.assertEqual(listing(disk.folder), ["bill.csv", "filler"])

    def test_standard_output_into_a_full_disk_is_an_error(self):
        route = write_route(os.path.join(self.dir, "small.csv"), 40)
        disk = SmallDisk(self, 8192)
        disk.fill(1)
        with open(disk.path("bill.csv"), "wb") as out:
            status, stderr = run(["--export-filename=-", *DEFAULTS, route], stdout=out, stderr=subprocess.PIPE)
        self.assertEqual(status, 1)
        self.assertIn("zemras-route: -: не удалось записать на стандартный вывод: нет места на диске.", stderr)


class RefusedOutputs(Outputs):
    """Each reason a disk gives, in Russian, after the name of OUT."""

    def check_refused(self, out, reason, folder, run_as=()):
        """OUT, relative to folder, refused for the reason; folder as it was."""
        route = os.path.abspath(os.path.join(EXAMPLES, "route.zroute"))
        before = contents(folder)
        done = subprocess.run([*run_as, PROGRAM, "--export-filename=" + out, "--export-type=csv", route],
                              capture_output=True, timeout=120, cwd=folder)
        stderr = done.stderr.decode("utf-8")
        self.assertEqual(done.returncode, 1, stderr)
        said = ": не удалось записать файл: %s.\n" % reason
        if len(out) <= QUOTED_WHOLE:
            self.assertEqual(stderr, "zemras-route: " + out + said)
        else:
            self.assertTrue(stderr.startswith("zemras-route: ") and stderr.endswith(said), stderr)
        self.assertEqual(contents(folder), before)

    def test_reasons(self):
        os.mkdir(os.path.join(self.dir, "folder"))
        cases = [
            ("no-such-folder/bill.csv", "нет такого файла или папки"),
            ("folder", "это папка"),
            ("folder/", "это папка"),
            ("a" * 300 + ".csv", "слишком длинное имя файла"),
            ("bill.csv/bill.csv", "часть пути — не папка"),
        ]
        with open(os.path.join(self.dir, "bill.csv"), "wb") as f:
            f.write(b"old")
        for target, reason in cases:
            with self.subTest(reason=reason, out=target[:30]):
                self.check_refused(target, reason, self.dir)

    def test_a_read_only_disk(self):
        disk = SmallDisk(self, 64, ",ro")
        self.check_refused("bill.csv", "диск доступен только для чтения", disk.folder)

    def test_a_folder_without_the_right_to_write(self):
        folder = os.path.join(self.dir, "locked")
        os.mkdir(folder)
        with open(os.path.join(folder, "bill.csv"), "wb") as f:
            f.write(b"old")
        if os.geteuid() == 0:
            # Root may write anywhere: the program runs as nobody instead.
            if not shutil.which("setpriv"):
                self.skipTest("root, and no setpriv to run the program as another user")
            os.chmod(self.dir, 0o755)
            run_as = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        else:
            os.chmod(folder, 0o555)
            self.addCleanup(os.chmod, folder, 0o755)
            run_as = []
        self.check_refused("bill.csv", "нет прав доступа", folder, run_as)


class RouteItself(Outputs):
    """An OUT that is the route's own file, by any name, is refused before
    anything is written: exit 2, the route untouched."""

    def test_every_name_of_the_route_is_refused(self):
        csv_route = write_route(os.path.join(self.dir, "r.csv"), 5)
        zroute = os.path.join(self.dir, "r.zroute")
        shutil.copy(os.path.join(EXAMPLES, "route.zroute"), zroute)
        os.symlink("r.csv", os.path.join(self.dir, "link.csv"))
        os.link(csv_route, os.path.join(self.dir, "hard.csv"))
        os.mkdir(os.path.join(self.dir, "sub"))
        cases = [
            (["--export-filename=r.csv", *DEFAULTS, "r.csv"], "r.csv"),
            (["--export-filename=./r.csv", *DEFAULTS, "r.csv"], "./r.csv"),
            (["--export-filename=sub/../r.csv", *DEFAULTS, "./r.csv"], "sub/../r.csv"),
            (["--export-filename=link.csv", *DEFAULTS, "r.csv"], "link.csv"),
            (["--export-filename=hard.csv", *DEFAULTS, "r.csv"], "hard.csv"),
            (["--export-filename=r.zroute", "--export-type=csv", "r.zroute"], "r.zroute"),
            (["--export-filename=r.zroute", "--export-type=xlsx", "r.zroute"], "r.zroute"),
        ]
        before = contents(self.dir)
        for args, out in cases:
            with self.subTest(args=args):
                status, stderr = run(args, cwd=self.dir)
                self.assertEqual(status, 2, stderr)
                self.assertIn("zemras-route: «%s» — это сам файл трассы «%s»: запись испортила бы трассу\n"
                              % (out, args[-1]), stderr)
                self.assertEqual(contents(self.dir), before)
                self.assertTrue(os.path.islink(os.path.join(self.dir, "link.csv")))

    def test_standard_output_appended_to_the_route_is_refused(self):
        route = write_route(os.path.join(self.dir, "r.csv"), 5)
        before = contents(self.dir)
        with open(route, "ab") as out:  # zemras-route ... r.csv >> r.csv
            status, stderr = run(["--export-filename=-", *DEFAULTS, "r.csv"], stdout=out, stderr=subprocess.PIPE,
                                 cwd=self.dir)
        self.assertEqual(status, 2, stderr)
        self.assertIn("стандартный вывод направлен в сам файл трассы «r.csv»", stderr)
        self.assertEqual(contents(self.dir), before)

    def test_another_file_beside_the_route_is_written(self):
        write_route(os.path.join(self.dir, "r.csv"), 5)
        os.symlink("bill.csv", os.path.join(self.dir, "to-bill.csv"))
        self.assertEqual(run(["--export-filename=to-bill.csv", *DEFAULTS, "r.csv"], cwd=self.dir), (0, ""))
        # The link stays a link; the file it names is the bill.
        self.assertTrue(os.path.islink(os.path.join(self.dir, "to-bill.csv")))
        with open(os.path.join(self.dir, "bill.csv"), "rb") as f:
            self.assertTrue(f.read().startswith(b"\xef\xbb\xbf\xe2\x84\x96;"))


class KilledExport(Outputs):
    """An export ended from outside leaves nothing but what was there: no
    staging file beside OUT, nothing in the temporary folder; OUT intact."""

    def setUp(self):
        super().setUp()
        self.out_folder = os.path.join(self.dir, "out")
        self.temporary = os.path.join(self.dir, "tmp")
        os.mkdir(self.out_folder)
        os.mkdir(self.temporary)
        self.route = write_route(os.path.join(self.dir, "long.csv"), 200000)
        self.old = {"bill.xlsx": b"the workbook written before", "other.txt": b"a file of the user's"}
        for name, data in self.old.items():
            with open(os.path.join(self.out_folder, name), "wb") as f:
                f.write(data)

    def start_export(self, prefix=()):
        """The export, once it is writing the workbook: a scratch file open
        (one removed as soon as made) or a file open in OUT's folder."""
        target = os.path.join(self.out_folder, "bill.xlsx")
        process = subprocess.Popen([*prefix, PROGRAM, "--export-filename=" + target, *DEFAULTS, self.route],
                                   env=dict(os.environ, TMPDIR=self.temporary), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        self.addCleanup(process.wait)
        while process.poll() is None and not self.writing(process.pid):
            time.sleep(0.01)
        self.assertIsNone(process.poll(), "the export ended before it could be killed")
        return process

    @staticmethod
    def open_files(pid):
        try:
            return [os.readlink("/proc/%d/fd/%s" % (pid, fd)) for fd in os.listdir("/proc/%d/fd" % pid)]
        except OSError:
            return []

    def writing(self, pid):
        return any(link.endswith(" (deleted)") or link.startswith(self.out_folder + "/")
                   for link in self.open_files(pid))

    def scratch_folders(self, process):
        """The folders of libxlsxwriter's scratch files ("tmp.XXXXXXXXXX",
        removed as soon as made), once it has one open."""
        while process.poll() is None:
            folders = {os.path.dirname(link[:-len(" (deleted)")]) for link in self.open_files(process.pid)
                       if link.endswith(" (deleted)") and os.path.basename(link).startswith("tmp.")}
            if folders:
                return folders
            time.sleep(0.01)
        self.fail("the export ended before it made a scratch file")

    def staging_pattern(self, pid):
        return r"\.bill\.xlsx\.zemras-part\.%d\.[a-z0-9]{6}$" % pid

    def assert_nothing_left(self):
        self.assertEqual(contents(self.out_folder), self.old)
        self.assertEqual(listing(self.temporary), [])

    def test_interrupt_terminate_and_hang_up(self):
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                process = self.start_export()
                process.send_signal(number)
                self.assertEqual(process.wait(timeout=60), -number)
                self.assert_nothing_left()

    def test_scratch_files_are_made_in_a_private_folder_that_a_signal_removes(self):
        # A signal between a scratch file's making and its removal would
        # leave it, were it not in a folder of the export's own.
        process = self.start_export()
        folders = self.scratch_folders(process)
        self.assertEqual(len(folders), 1, folders)
        folder = folders.pop()
        self.assertEqual(os.path.dirname(folder), self.out_folder)
        self.assertRegex(os.path.basename(folder), self.staging_pattern(process.pid))
        process.send_signal(signal.SIGHUP)
        self.assertEqual(process.wait(timeout=60), -signal.SIGHUP)
        self.assert_nothing_left()

    def test_the_next_run_removes_the_scratch_folders_of_dead_writers_only(self):
        finished = subprocess.Popen(["true"])
        finished.wait()
        folders = {  # name: whether the next run removes it
            ".bill.xlsx.zemras-part.%d.abc123" % finished.pid: True,
            ".bill.xlsx.zemras-part.%d.abc123" % os.getpid(): False,  # its writer is at work
            "photos": False,
        }
        for name in folders:
            os.mkdir(os.path.join(self.out_folder, name))
            with open(os.path.join(self.out_folder, name, "tmp.0123456789"), "wb") as f:
                f.write(b"rows")
        status, stderr = run(["--export-filename=" + os.path.join(self.out_folder, "next.csv"),
                              os.path.join(EXAMPLES, "route.zroute")])
        self.assertEqual((status, stderr), (0, ""))
        kept = sorted([*self.old, "next.csv", *(name for name, removed in folders.items() if not removed)])
        self.assertEqual(listing(self.out_folder), kept)
        for name in kept:
            if name in folders:
                self.assertEqual(listing(os.path.join(self.out_folder, name)), ["tmp.0123456789"])

    def test_kill_leaves_nothing_in_the_temporary_folder_and_the_next_run_clears_up(self):
        process = self.start_export()
        process.kill()
        process.wait(timeout=60)
        self.assertEqual(listing(self.temporary), [])
        self.assertEqual(contents(self.out_folder)["bill.xlsx"], self.old["bill.xlsx"])
        status, stderr = run(["--export-filename=" + os.path.join(self.out_folder, "next.csv"),
                              os.path.join(EXAMPLES, "route.zroute")])
        self.assertEqual((status, stderr), (0, ""))
        self.assertEqual(listing(self.out_folder), sorted([*self.old, "next.csv"]))

    def without_unnamed_files(self):
        """The program on a system where a file cannot be staged unnamed:
        /proc hidden, in a mount namespace of its own."""
        prefix = ["unshare", "-rm", "sh", "-c", 'mount -t tmpfs tmpfs /proc && exec "$@"', "sh"]
        if subprocess.run(prefix + ["true"], capture_output=True).returncode != 0:
            self.skipTest("no mount namespace to hide /proc in")
        return prefix

    def test_a_named_staging_file_is_removed_on_a_signal_or_by_the_next_run(self):
        prefix = self.without_unnamed_files()
        process = self.start_export(prefix)
        staging = [name for name in listing(self.out_folder)
                   if name not in self.old and not os.path.isdir(os.path.join(self.out_folder, name))]
        self.assertEqual(len(staging), 1, "one staging file, beside its scratch folder")
        self.assertRegex(staging[0], self.staging_pattern(process.pid))
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=60), -signal.SIGTERM)
        self.assert_nothing_left()

        process = self.start_export(prefix)
        self.scratch_folders(process)
        process.kill()
        process.wait(timeout=60)
        left = [name for name in listing(self.out_folder) if name not in self.old]
        self.assertEqual(len(left), 2, "kill -9 leaves its staging file and scratch folder")
        for name in left:
            self.assertRegex(name, self.staging_pattern(process.pid))
        self.assertEqual(listing(self.temporary), [])
        status, stderr = run(["--export-filename=" + os.path.join(self.out_folder, "next.csv"),
                              os.path.join(EXAMPLES, "route.zroute")])
        self.assertEqual((status, stderr), (0, ""))
        self.assertEqual(listing(self.out_folder), sorted([*self.old, "next.csv"]), "the next run removed it")


if __name__ == "__main__":
    unittest.main()
