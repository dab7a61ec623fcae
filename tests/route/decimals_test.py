"""zemras-route's bills rounded for print (--decimals, the "decimals" of a
.zroute): each volume rounded half away from zero from the figure the bill
shows in full, and Итого the exact sum of the rounded figures, in the CSV,
the workbook and the PDF alike; the object's data and the decimals kept in
the route file, the options standing over the file's.

    decimals_test.py [unittest arguments]   with ZEMRAS_ROUTE=<program>
"""
import csv
import decimal
import io
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import openpyxl

PROGRAM = os.environ["ZEMRAS_ROUTE"]
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
ROUTE = os.path.join(EXAMPLES, "route.zroute")
FIRST_VOLUME, VOLUMES = 13, 7


def run(args):
    done = subprocess.run([PROGRAM] + args, capture_output=True, timeout=120)
    return done.returncode, done.stdout, done.stderr.decode("utf-8")


def figure(text):
    return decimal.Decimal(text.replace(",", "."))


def rounded(text, places):
    """The full figure rounded half away from zero, written as the bill writes it."""
    value = figure(text).quantize(decimal.Decimal(1).scaleb(-places), rounding=decimal.ROUND_HALF_UP)
    if value == 0:
        value = abs(value)
    return format(value, "f").replace(".", ",")


class Rounded(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zemras-decimals-test-")
        self.addCleanup(shutil.rmtree, self.dir)

    def export(self, name, *options, route=ROUTE):
        path = os.path.join(self.dir, name)
        status, _, stderr = run(["--export-filename=" + path, *options, route])
        self.assertEqual((status, stderr), (0, ""))
        return path

    def bill(self, *options, route=ROUTE):
        with open(self.export("bill.csv", *options, route=route), "rb") as f:
            return list(csv.reader(io.StringIO(f.read()[3:].decode("utf-8"), newline=""), delimiter=";"))

    def test_csv_figures_rounded_and_itogo_the_sum_of_those_shown(self):
        full = self.bill()
        for places in range(0, 7):
            with self.subTest(decimals=places):
                shown = self.bill(f"--decimals={places}")
                self.assertEqual(len(shown), len(full))
                for full_row, row in zip(full[1:-1], shown[1:-1]):
                    self.assertEqual(row[:FIRST_VOLUME], full_row[:FIRST_VOLUME], "only the volumes are rounded")
                    self.assertEqual(row[FIRST_VOLUME:], [rounded(t, places) for t in full_row[FIRST_VOLUME:]])
                totals = shown[-1]
                self.assertEqual(totals[:FIRST_VOLUME], full[-1][:FIRST_VOLUME])
                for k in range(FIRST_VOLUME, FIRST_VOLUME + VOLUMES):
                    column = sum(figure(row[k]) for row in shown[1:-1])
                    self.assertEqual(figure(totals[k]), column, shown[0][k])
                    self.assertEqual(len(totals[k].partition(",")[2]), places, totals[k])
        # The sum of the rounded figures is not the rounded sum: the example
        # route shows it at two places.
        two = self.bill("--decimals=2")[-1][FIRST_VOLUME:]
        self.assertNotEqual(two, [rounded(t, 2) for t in full[-1][FIRST_VOLUME:]])

    def test_a_csv_route_read_as_it_streams_is_rounded_alike(self):
        route = os.path.join(EXAMPLES, "route.csv")
        options = ["--bottom-width=0,8", "--slope=0,5", "--diameter=315", "--sand=0,1", "--pipe=plastic"]
        full = self.bill(*options, route=route)
        shown = self.bill(*options, "--decimals=1", route=route)
        for full_row, row in zip(full[1:-1], shown[1:-1]):
            self.assertEqual(row[FIRST_VOLUME:], [rounded(t, 1) for t in full_row[FIRST_VOLUME:]])
        for k in range(FIRST_VOLUME, FIRST_VOLUME + VOLUMES):
            self.assertEqual(figure(shown[-1][k]), sum(figure(row[k]) for row in shown[1:-1]))
        book = openpyxl.load_workbook(self.export("bill.xlsx", *options, "--decimals=1", route=route))
        values = [[c.value for c in r] for r in book.worksheets[0].iter_rows()]
        totals = next(r for r in values if r[0] == "Итого")
        self.assertEqual(totals[FIRST_VOLUME:FIRST_VOLUME + VOLUMES],
                         [float(figure(t)) for t in shown[-1][FIRST_VOLUME:]])

    def test_workbook_stores_the_rounded_figures_so_its_sum_is_itogo(self):
        shown = self.bill("--decimals=2")
        book = openpyxl.load_workbook(self.export("bill.xlsx", "--decimals=2"))
        sheet = book.worksheets[0]
        rows = [list(r) for r in sheet.iter_rows()]
        header = next(k for k, r in enumerate(rows) if r[0].value == "№")
        body = rows[header + 1:header + len(shown) - 1]
        totals = rows[header + len(shown) - 1]
        self.assertEqual(totals[0].value, "Итого")
        for k in range(FIRST_VOLUME, FIRST_VOLUME + VOLUMES):
            cells = [r[k] for r in body]
            self.assertEqual([c.value for c in cells], [float(figure(r[k])) for r in shown[1:-1]])
            self.assertTrue(all(c.number_format == "0.00" for c in cells + [totals[k]]))
            # A spreadsheet's SUM of the stored values, as it shows it (15
            # significant digits), and their exact sum: both the Итого.
            spreadsheet_sum = decimal.Context(prec=15).plus(decimal.Decimal(sum(c.value for c in cells)))
            self.assertEqual(spreadsheet_sum, decimal.Decimal(repr(totals[k].value)), shown[0][k])
            self.assertEqual(sum(decimal.Decimal(repr(c.value)) for c in cells), figure(shown[-1][k]))
            self.assertEqual(totals[k].value, float(figure(shown[-1][k])))

    def test_pdf_shows_the_rounded_figures_and_their_itogo(self):
        shown = self.bill("--decimals=2")
        full = self.bill()
        pdf = self.export("bill.pdf", "--decimals=2")
        words = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True, check=True).stdout.split()
        for row in shown[1:]:
            for text in row[FIRST_VOLUME:]:
                self.assertIn(text, words)
        for text in full[-1][FIRST_VOLUME:]:
            if text not in shown[-1][FIRST_VOLUME:]:
                self.assertNotIn(text, words, "a full total in a rounded bill")

    def test_route_file_keeps_decimals_and_the_option_stands_over_it(self):
        with open(ROUTE, encoding="utf-8") as f:
            document = json.load(f)
        document["version"] = 2
        document["decimals"] = 3
        document["title"] = {"Объект": "Водопровод", "Заказчик": "ООО «Пример»", "Дата": "26.12.2026",
                             "Составил": "Иванов И. И.", "Проверил": "Петров П. П."}
        route = os.path.join(self.dir, "rounded.zroute")
        with open(route, "w", encoding="utf-8") as f:
            json.dump(document, f, ensure_ascii=False)
        full = self.bill()
        self.assertEqual(self.bill(route=route)[1][FIRST_VOLUME:], [rounded(t, 3) for t in full[1][FIRST_VOLUME:]])
        self.assertEqual(self.bill("--decimals=1", route=route)[1][FIRST_VOLUME:],
                         [rounded(t, 1) for t in full[1][FIRST_VOLUME:]])
        # A version 1 file knows no such keys: a later program's, nothing written.
        document["version"] = 1
        with open(route, "w", encoding="utf-8") as f:
            json.dump(document, f, ensure_ascii=False)
        out = os.path.join(self.dir, "never.csv")
        status, _, stderr = run(["--export-filename=" + out, route])
        self.assertEqual(status, 1)
        self.assertIn("файл записан более новой версией программы", stderr)
        self.assertFalse(os.path.exists(out))

    def test_bad_decimals_are_a_usage_error_in_russian(self):
        out = os.path.join(self.dir, "never.csv")
        for bad in ["7", "-1", "2,5", "два", ""]:
            with self.subTest(bad=bad):
                status, stdout, stderr = run([f"--decimals={bad}", "--export-filename=" + out, ROUTE])
                self.assertEqual(status, 2)
                self.assertIn(f"--decimals: «{bad}» — ожидается целое число от 0 до 6", stderr)
                self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
