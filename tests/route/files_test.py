"""zemras-route reading route files as other programs write them: the
encoding of a CSV file, a spreadsheet's text marks, pickets out of order, and
.zroute files from other versions of the program or edited by hand.

    files_test.py [unittest arguments]   with ZEMRAS_ROUTE=<program>

Every file is made here, byte for byte, and given to the real program; a
route that reads is held against the same route written plainly, by the bill
each gives (read back with Python's csv module).
"""
import csv
import io
import os
import shutil
import subprocess
import tempfile
import unittest

PROGRAM = os.environ["ZEMRAS_ROUTE"]
DEFAULTS = ["--bottom-width=1", "--slope=0,5", "--diameter=200", "--sand=0,1", "--pipe=plastic"]

# A small route in UTF-8, as the other files are held against.
PLAIN = "ПК;Глубина;Трубы\r\nПК0;2;\r\nПК1;2,5;сталь\r\nПК2+50;1,8;\r\n"


class RouteFileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zemras-route-files-")
        self.addCleanup(shutil.rmtree, self.dir)

    def route(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path

    def run_program(self, route, out="bill.csv"):
        target = os.path.join(self.dir, out)
        done = subprocess.run([PROGRAM, "--export-filename=" + target, *DEFAULTS, route],
                              capture_output=True, timeout=120)
        return done.returncode, done.stderr.decode("utf-8"), target

    def bill(self, route):
        status, stderr, target = self.run_program(route)
        self.assertEqual(status, 0, stderr)
        with open(target, "rb") as f:
            data = f.read()
        os.remove(target)
        return list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline=""), delimiter=";"))

    def refused(self, route, message):
        """The route's message, exit 1, and no bill written."""
        status, stderr, target = self.run_program(route)
        self.assertEqual(status, 1, stderr)
        self.assertIn(os.path.basename(route) + ": " + message, stderr)
        self.assertEqual(stderr.count("\n"), 1, "one message, nothing else: " + stderr)
        self.assertFalse(os.path.exists(target))


class Encoding(RouteFileTest):
    def test_a_windows_1251_file_reads_as_its_utf8_twin(self):
        self.assertEqual(self.bill(self.route("cp1251.csv", PLAIN.encode("cp1251"))),
                         self.bill(self.route("utf8.csv", PLAIN)))

    def test_a_bad_byte_in_a_utf8_file_is_named_where_it_is(self):
        # One cell typed in Windows-1251: the file stays UTF-8 by its header,
        # and the place is the byte's own, its column counted in characters.
        data = PLAIN.replace("сталь", "@@").encode("utf-8").replace(b"@@", "сталь".encode("cp1251"))
        self.refused(self.route("mixed.csv", data),
                     "строка 3, столбец 9: байт 0xF1 — не UTF-8, а строка заголовка записана в UTF-8.")
        self.refused(self.route("end.csv", PLAIN.encode("utf-8") + b"\xff"),
                     "строка 5, столбец 1: байт 0xFF — не UTF-8, а строка заголовка записана в UTF-8.")

    def test_a_windows_1251_file_marked_as_utf8_is_refused(self):
        self.refused(self.route("marked.csv", b"\xef\xbb\xbf" + PLAIN.encode("cp1251")),
                     "строка 1, столбец 1: байт 0xCF — не UTF-8, хотя файл начинается с метки UTF-8 (BOM): "
                     "похоже, он в Windows-1251.")

    def test_a_byte_that_is_no_windows_1251_character_is_named(self):
        self.refused(self.route("undefined.csv", PLAIN.encode("cp1251").replace(b"2,5", b"2,\x98")),
                     "строка 3, столбец 7: байт 0x98 — не знак Windows-1251, а строка заголовка записана в ней.")


class TextMarks(RouteFileTest):
    def test_a_spreadsheets_text_mark_is_dropped(self):
        marked = "ПК;Глубина;Трубы\r\n'ПК0;'2;\r\nПК1;\"'2,5\";'сталь\r\n'ПК2+50;1,8;\r\n"
        self.assertEqual(self.bill(self.route("marked.csv", marked)), self.bill(self.route("plain.csv", PLAIN)))

    def test_only_one_mark_is_dropped(self):
        self.refused(self.route("twice.csv", PLAIN.replace("сталь", "''сталь")),
                     "строка 3, столбец 3 (Трубы): ")


class PicketOrder(RouteFileTest):
    def test_the_picket_that_breaks_the_order_and_the_one_before_it(self):
        self.refused(self.route("back.csv", "ПК;Глубина\r\nПК0;2\r\nПК2;2\r\nПК1+50;2\r\n"),
                     "участок 2: пикет ПК1+50 в строке 4 не дальше предыдущего пикета ПК2+00 в строке 3: "
                     "пикеты должны возрастать.")
        route = ('{"format": "zemras-route", "version": 1, "columns": ["ПК", "Глубина"], "rows": [\n'
                 '  ["ПК0", "2"],\n  ["ПК1", "2"],\n\n  ["100", "2"]\n]}\n')
        self.refused(self.route("same.zroute", route),
                     "участок 2: пикет ПК1+00 в строке 5 не дальше предыдущего пикета ПК1+00 в строке 3: "
                     "пикеты должны возрастать.")


ZROUTE = ('{\n  "format": "zemras-route",\n  "version": %s,\n  "defaults": {"Трубы": "сталь"},\n'
          '  "columns": ["ПК", "Глубина", "Трубы"],\n'
          '  "rows": [\n    ["ПК0", "2", "%s"],\n    ["ПК1", "2", ""]\n  ]%s\n}\n')


class RouteFiles(RouteFileTest):
    def test_a_key_given_twice_is_refused_by_its_line(self):
        twice = ZROUTE.replace('"version": %s,', '"version": %s,\n  "format": "zemras-route",')
        self.refused(self.route("twice.zroute", twice % (1, "", "")),
                     "строка 4: ключ «format» повторяется: он уже есть в строке 2.")
        inner = ZROUTE.replace('{"Трубы": "сталь"}', '{"Трубы": "сталь",\n    "Трубы": "пластик"}')
        self.refused(self.route("inner.zroute", inner % (1, "", "")),
                     "строка 5: ключ «Трубы» повторяется: он уже есть в строке 4.")

    def test_a_later_programs_file_is_refused_whole(self):
        self.refused(self.route("newer.zroute", ZROUTE % (3, "", "")),
                     "ключ «version»: файл записан более новой версией программы: версия файла 3, а эта программа "
                     "читает версии до 2.")
        self.refused(self.route("new-key.zroute", ZROUTE % (1, "", ',\n  "print": {"title": "Трасса"}')),
                     "ключ «print»: файл записан более новой версией программы.")

    def test_a_file_of_this_version_reads(self):
        self.assertEqual(len(self.bill(self.route("now.zroute", ZROUTE % (1, "", "")))), 3)

    def test_a_cell_keeps_a_byte_order_mark_at_its_start(self):
        # The cell is no pipe word with the character before it: the message
        # quotes it whole, so it was read.
        status, stderr, _ = self.run_program(self.route("mark.zroute", ZROUTE % (1, "\ufeffмедь", "")))
        self.assertEqual(status, 1)
        self.assertIn("\ufeffмедь", stderr)
        status, stderr, _ = self.run_program(self.route("astral.zroute", ZROUTE % (1, "\U0001F600медь", "")))
        self.assertEqual(status, 1)
        self.assertIn("\U0001F600медь", stderr)


if __name__ == "__main__":
    unittest.main()
