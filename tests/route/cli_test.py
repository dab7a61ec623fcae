"""zemras-route run as a user runs it, on small route files; every bill it
writes read back by a real reader: Python's csv module, openpyxl, pdftotext
and pdftoppm.

    cli_test.py [unittest arguments]   with ZEMRAS_ROUTE=<program>,
                                       ZEMRAS_ARTIFACTS=<folder for pictures>
"""
import csv
import datetime
import decimal
import io
import itertools
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import openpyxl
from PIL import Image

PROGRAM = os.environ["ZEMRAS_ROUTE"]
ARTIFACTS = os.environ.get("ZEMRAS_ARTIFACTS", tempfile.gettempdir())
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
BAD = os.path.join(FIXTURES, "bad")

# Route defaults as a user gives them, the comma and the point mixed.
DEFAULTS = ["--bottom-width=1", "--slope=0,5", "--diameter=200", "--sand=0.1", "--pipe=plastic"]

CAPTIONS = [
    "№", "ПК начала", "ПК конца", "Длина, м", "Глубина в начале, м", "Глубина в конце, м",
    "Средняя глубина, м", "Ширина по дну, м", "Откос", "Диаметр, мм", "Песок, м", "Трубы", "Колодцы",
    "Разработка грунта, м3", "Доработка вручную, м3", "Обратная засыпка, м3",
    "Обратная засыпка вручную, м3", "Объем лишнего грунта, м3", "Объем песчаной подготовки, м3",
    "Объем трубопровода, м3",
]
LENGTH, FIRST_VOLUME = 3, 13
TEXT_COLUMNS = {1, 2, 11, 12}


def run(args, env=None, cwd=None):
    environment = dict(os.environ, **(env or {}))
    for name, value in (env or {}).items():
        if value is None:
            del environment[name]
    done = subprocess.run([PROGRAM] + args, capture_output=True, env=environment, cwd=cwd, timeout=120)
    return done.returncode, done.stdout, done.stderr.decode("utf-8")


def read_bill(data):
    """The rows of a CSV bill: BOM, CRLF and ';' checked on the way."""
    assert data.startswith(b"\xef\xbb\xbf"), "the bill starts with a BOM"
    text = data[3:].decode("utf-8")
    assert "\n" not in text.replace("\r\n", ""), "every line ends in CRLF"
    return list(csv.reader(io.StringIO(text, newline=""), delimiter=";"))


def figure(text):
    return decimal.Decimal(text.replace(",", "."))


def chainage_metres(text):
    hundreds, metres = re.fullmatch(r"ПК(\d+)\+(\d\d+(?:,\d+)?)", text).groups()
    return decimal.Decimal(hundreds) * 100 + figure(metres)


def shown(value):
    """How FloatToStr writes an exact sum of fixed notation's range: rounded
    to 15 significant digits by the 16th, the comma, no trailing zeros."""
    rounded = decimal.Context(prec=15, rounding=decimal.ROUND_HALF_UP).plus(value)
    return format(rounded.normalize(), "f").replace(".", ",")


def streamed_route(sections, last_row=None, line_break="\r\n"):
    """A route of many sections, over several of the reader's megabyte
    pieces: quoted cells now and then, CRLF or LF; last_row replaces the
    final picket's row."""
    rows = ["ПК;Глубина;Трубы;\"Колодцы\""]
    for k in range(sections + 1):
        pipe = '"сталь"' if k % 7 == 0 else ("пластик" if k % 3 else "")
        rows.append(f"ПК{k // 4}+{(k % 4) * 25},5;{1.5 + (k % 9) / 10:.1f};{pipe};{'да' if k % 11 == 0 else ''}")
    if last_row is not None:
        rows[-1] = last_row
    return (line_break.join(rows) + line_break).encode("utf-8")


def route_file_of(csv_bytes, path):
    """The rows of a UTF-8 route CSV as a route file, which is read whole."""
    rows = list(csv.reader(io.StringIO(csv_bytes.decode("utf-8"), newline=""), delimiter=";"))
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"format": "zemras-route", "version": 1, "defaults": {}, "columns": rows[0], "rows": rows[1:]},
                  f, ensure_ascii=False)
    return path


def workbook_table(path):
    """A workbook's rows from its header to Итого, as values."""
    rows = openpyxl.load_workbook(path, read_only=True).active.iter_rows(values_only=True)
    table = list(itertools.dropwhile(lambda row: row[0] != "№", rows))
    return table[:next(k for k, row in enumerate(table) if row[0] == "Итого") + 1]


class BillTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zemras-route-test-")
        self.addCleanup(shutil.rmtree, self.dir)

    def export(self, route, out, *options, env=None):
        path = os.path.join(self.dir, out)
        status, stdout, stderr = run(["--export-filename=" + path, *options, route], env=env)
        self.assertEqual((status, stderr), (0, ""), route)
        self.assertEqual(stdout, b"")
        return path

    def csv_bill(self, route, *options):
        with open(self.export(route, "bill.csv", *options), "rb") as f:
            return read_bill(f.read())


class CsvBill(BillTest):
    def check_bill(self, rows):
        """Header, numbering, exact lengths, and totals that are the exact
        sums of their columns as printed."""
        self.assertEqual(rows[0], CAPTIONS)
        sections, totals = rows[1:-1], rows[-1]
        for number, row in enumerate(sections, 1):
            self.assertEqual(len(row), 20)
            self.assertEqual(row[0], str(number))
            length = chainage_metres(row[2]) - chainage_metres(row[1])
            self.assertEqual(figure(row[LENGTH]), length, row)
            average = (figure(row[4]) + figure(row[5])) / 2
            self.assertAlmostEqual(float(figure(row[6])), float(average), delta=1e-12)
        self.assertEqual(totals[0], "Итого")
        for column in [LENGTH] + list(range(FIRST_VOLUME, 20)):
            exact = sum(figure(row[column]) for row in sections)
            self.assertEqual(totals[column], shown(exact), CAPTIONS[column])
        self.assertEqual({k for k, t in enumerate(totals) if t}, {0, LENGTH} | set(range(FIRST_VOLUME, 20)))
        return sections

    def test_semicolon_file_with_overrides_of_every_kind(self):
        sections = self.check_bill(self.csv_bill(os.path.join(FIXTURES, "semicolon.csv"), *DEFAULTS))
        by_start = {row[1]: row for row in sections}
        self.assertEqual([row[1] for row in sections],
                         ["ПК0+00", "ПК1+00", "ПК1+64,9", "ПК3+05", "ПК4+00,5", "ПК12+35,1"])
        # The trench tab's worked example: 2 m deep, 100 m long.
        self.assertEqual(by_start["ПК0+00"][3:],
                         ["100", "2", "2", "2", "1", "0,5", "200", "0,1", "пластик", "нет",
                          "388", "12", "295,5", "91,3585", "3,1415", "10", "3,1415"])
        # A row's own parameters apply to its section alone.
        self.assertEqual(by_start["ПК1+00"][7:13], ["1,2", "0,67", "315", "0,15", "сталь", "да"])
        self.assertEqual(by_start["ПК1+64,9"][7:13], ["1", "0,5", "200", "0,1", "пластик", "нет"])
        self.assertEqual(by_start["ПК4+00,5"][7:13], ["0,8", "0,5", "110", "0,1", "пластик", "нет"])
        self.assertEqual(by_start["ПК12+35,1"][3], "64,9")
        self.assertEqual(by_start["ПК12+35,1"][8], "0,25")

    def test_comma_delimited_file_with_bom_and_plain_metres(self):
        sections = self.check_bill(self.csv_bill(os.path.join(FIXTURES, "bom_comma.csv"), *DEFAULTS))
        self.assertEqual([row[1:4] for row in sections], [["ПК0+00", "ПК1+00", "100"], ["ПК1+00", "ПК1+64,9", "64,9"]])
        self.assertEqual([row[4:7] for row in sections], [["2", "2,4", "2,2"], ["2,4", "1,8", "2,1"]])
        self.assertEqual([row[11] for row in sections], ["пластик", "сталь"])

    def test_windows_1251_file_with_tabs_and_headers_in_any_case(self):
        sections = self.check_bill(self.csv_bill(os.path.join(FIXTURES, "cp1251_tab.csv"), *DEFAULTS))
        self.assertEqual([row[1:4] for row in sections], [["ПК0+00", "ПК0+50", "50"], ["ПК0+50", "ПК1+00", "50"]])
        self.assertEqual([row[12] for row in sections], ["да", "нет"])
        self.assertNotEqual(sections[0][13], sections[1][13], "the wells add 1 % to the first section only")

    def test_route_file_brings_its_defaults_and_options_override_them(self):
        route = os.path.join(FIXTURES, "route.zroute")
        sections = self.check_bill(self.csv_bill(route))
        self.assertEqual([row[7:13] for row in sections],
                         [["0,8", "0,25", "160", "0,1", "сталь", "да"], ["0,8", "0,25", "225", "0,1", "сталь", "да"]])
        self.assertEqual(sections[0][3], "35,5")
        overridden = self.check_bill(self.csv_bill(route, "--pipe=plastic", "--slope=0.5"))
        self.assertEqual([row[8] + " " + row[11] for row in overridden], ["0,5 пластик"] * 2)

    def test_the_readme_example_with_options_or_with_its_route_file(self):
        options = ["--pipe=plastic", "--bottom-width=0,8", "--slope=0,5", "--diameter=315", "--sand=0,1"]
        from_csv = self.check_bill(self.csv_bill(os.path.join(EXAMPLES, "route.csv"), *options))
        self.assertEqual(len(from_csv), 10)
        self.assertEqual(self.check_bill(self.csv_bill(os.path.join(EXAMPLES, "route.zroute"))), from_csv)

    def test_standard_output_gets_the_same_bill(self):
        route = os.path.join(FIXTURES, "semicolon.csv")
        with open(self.export(route, "bill.csv", *DEFAULTS), "rb") as f:
            written = f.read()
        status, stdout, stderr = run(["--export-filename=-", *DEFAULTS, route])
        self.assertEqual((status, stderr), (0, ""))
        self.assertEqual(stdout, written)

    def test_a_long_route_read_as_it_streams_gives_the_bill_read_whole(self):
        # A long route in UTF-8 and in Windows-1251, streamed to a file and
        # to standard output, gives the bill of the same rows read whole
        # from a route file.
        for line_break in ("\r\n", "\n"):
            with self.subTest(line_break=repr(line_break)):
                data = streamed_route(60000, line_break=line_break)
                whole = route_file_of(data, os.path.join(self.dir, "whole.zroute"))
                with open(self.export(whole, "whole.csv", *DEFAULTS), "rb") as f:
                    expected = f.read()
                self.assertEqual(len(self.check_bill(read_bill(expected))), 60000)
                sheets = [workbook_table(self.export(whole, "whole.xlsx", *DEFAULTS))]
                for name, encoding in (("long.csv", "utf-8"), ("windows.csv", "cp1251")):
                    route = os.path.join(self.dir, name)
                    with open(route, "wb") as f:
                        f.write(data.decode("utf-8").encode(encoding))
                    status, stdout, stderr = run(["--export-filename=-", *DEFAULTS, route])
                    self.assertEqual((status, stderr, stdout), (0, "", expected), name)
                    with open(self.export(route, "bill.csv", *DEFAULTS), "rb") as f:
                        self.assertEqual(f.read(), expected, name)
                    sheets.append(workbook_table(self.export(route, "streamed.xlsx", *DEFAULTS)))
                self.assertEqual(sheets[1], sheets[0])
                self.assertEqual(sheets[2], sheets[0])
                self.assertEqual(len(sheets[0]), 1 + 60000 + 1)

    def test_export_type_option_beats_the_extension(self):
        path = self.export(os.path.join(FIXTURES, "semicolon.csv"), "bill.txt", "--export-type=CSV", *DEFAULTS)
        with open(path, "rb") as f:
            self.assertEqual(read_bill(f.read())[0], CAPTIONS)

    def test_csv_and_xlsx_need_no_display_at_all(self):
        # On the xcb platform without a display any window-system
        # connection would abort: these exports make none.
        for out in ("bill.csv", "bill.xlsx"):
            self.export(os.path.join(FIXTURES, "semicolon.csv"), out, *DEFAULTS,
                        env={"QT_QPA_PLATFORM": "xcb", "DISPLAY": None, "WAYLAND_DISPLAY": None})

    def test_every_windows_1251_letter_read_as_the_code_page_has_it(self):
        # A word cell holding every character of 0x80-0xFF: the error names
        # it exactly, so the message shows how each byte was read.
        # A message quotes at most 40 characters: the bytes go in a few cells.
        high = bytes(b for b in range(0x80, 0x100) if b != 0x98)
        route = os.path.join(self.dir, "letters.csv")
        for start in range(0, len(high), 40):
            with open(route, "wb") as f:
                f.write("ПК;Глубина;Трубы\r\nПК0;2;".encode("cp1251") + high[start:start + 40] + "\r\nПК1;2;\r\n".encode("cp1251"))
            status, _, stderr = run(["--export-filename=-", *DEFAULTS, route])
            self.assertEqual(status, 1)
            self.assertIn("«" + high[start:start + 40].decode("cp1251") + "» — ожидается «пластик» или «сталь»", stderr)


class XlsxBill(BillTest):
    def test_workbook_holds_the_bill_as_numbers_shown_as_in_the_csv(self):
        route = os.path.join(FIXTURES, "semicolon.csv")
        rows = self.csv_bill(route, *DEFAULTS)
        book = openpyxl.load_workbook(self.export(route, "bill.xlsx", *DEFAULTS))
        self.assertEqual(book.sheetnames, ["Ведомость"])
        sheet = book["Ведомость"]
        self.assertEqual([sheet.cell(row=k, column=1).value for k in range(1, 5)], [
            "Ведомость объемов земляных работ", "Трасса: semicolon.csv",
            "Дата: " + datetime.date.today().strftime("%d.%m.%Y"),
            "Значения по умолчанию: ширина по дну 1 м; откос 0,5; диаметр 200 мм; песок 0,1 м; трубы пластик; "
            "колодцы нет"])
        self.assertEqual(sheet.freeze_panes, "A6", "the title block and the header stay in view")
        cells = list(sheet.iter_rows(min_row=5, max_row=4 + len(rows)))
        self.assertEqual([c.value for c in cells[0]], CAPTIONS)
        self.assertEqual(len(cells), len(rows))
        for texts, row in zip(rows[1:], cells[1:]):
            for k, (text, cell) in enumerate(zip(texts, row)):
                if not text:
                    self.assertIsNone(cell.value)
                elif k in TEXT_COLUMNS or text == "Итого":
                    self.assertEqual(cell.value, text)
                else:
                    self.assertIsInstance(cell.value, (int, float), CAPTIONS[k])
                    self.assertEqual(cell.value, float(figure(text)), CAPTIONS[k])
                    decimals = len(text.split(",")[1]) if "," in text else 0
                    self.assertEqual(cell.number_format, "0" + ("." + "0" * decimals if decimals else ""), text)
        self.assertTrue(all(c.font.b for c in cells[-1] if c.value is not None), "the totals are bold")
        self.assertFalse(any(c.font.b for c in cells[1]))
        for k, caption in enumerate(CAPTIONS):
            letter = openpyxl.utils.get_column_letter(k + 1)
            longest = max(len(r[k]) for r in rows[1:])
            self.assertGreaterEqual(sheet.column_dimensions[letter].width, longest, caption)
            self.assertGreaterEqual(sheet.column_dimensions[letter].width, max(map(len, caption.split())), caption)


def long_route(path, sections):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("ПК;Глубина;Трубы;Колодцы\r\n")
        for k in range(sections + 1):
            f.write(f"{k * 50};{1.5 + (k % 7) / 4:.2f};{'сталь' if k % 3 == 0 else ''};{'да' if k % 5 == 0 else ''}\r\n")


class PdfBill(BillTest):
    def pages(self, path):
        info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
        self.assertRegex(info, r"Page size:\s+84[12](\.\d+)? x 595(\.\d+)? pts \(A4\)")
        return int(re.search(r"Pages:\s+(\d+)", info).group(1))

    def text(self, path, page):
        return subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), path, "-"],
                              capture_output=True, text=True, check=True).stdout

    def picture(self, path, page, name):
        """The page drawn as a person sees it, kept among the test's
        pictures; the shares of its pixels inked dark and filled with the
        trench's earth colour."""
        prefix = os.path.join(ARTIFACTS, name)
        os.makedirs(ARTIFACTS, exist_ok=True)
        subprocess.run(["pdftoppm", "-png", "-r", "80", "-f", str(page), "-l", str(page), "-singlefile", path, prefix],
                       check=True)
        image = Image.open(prefix + ".png").convert("RGB")
        pixels = list(image.getdata())
        dark = sum(1 for r, g, b in pixels if r + g + b < 300)
        earth = sum(1 for r, g, b in pixels if r > 200 and r - b > 30)
        return dark / len(pixels), earth / len(pixels)

    def test_every_row_title_defaults_and_sheet_numbers(self):
        route = os.path.join(FIXTURES, "semicolon.csv")
        rows = self.csv_bill(route, *DEFAULTS)
        pdf = self.export(route, "bill.pdf", *DEFAULTS)
        self.assertEqual(self.pages(pdf), 2)
        first = self.text(pdf, 1)
        for line in ("Ведомость объемов земляных работ", "Трасса: semicolon.csv",
                     "Дата: " + datetime.date.today().strftime("%d.%m.%Y"),
                     "Значения по умолчанию: ширина по дну 1 м; откос 0,5; диаметр 200 мм; песок 0,1 м; трубы пластик; "
                     "колодцы нет", "Лист 1 из 2"):
            self.assertIn(line, first)
        lines = first.splitlines()
        for row in rows[1:]:
            # Each row on one line, its texts in order.
            pattern = r"\s+".join(re.escape(t) for t in row if t)
            self.assertTrue(any(re.search(pattern, line) for line in lines), row)
        drawings = self.text(pdf, 2)
        for text in ("Продольный профиль трассы", "Поперечный разрез траншеи на самом глубоком участке",
                     "Лист 2 из 2", "Участок 2: ПК1+00 – ПК1+64,9", "H = 2,2 м", "b = 1,2 м", "1:0,67",
                     "Ø 315 мм", "песок 0,15 м"):
            self.assertIn(text, drawings)
        for picket in ("ПК0+00", "ПК1+00", "ПК1+64,9", "ПК3+05", "ПК4+00,5", "ПК12+35,1", "ПК13+00"):
            self.assertIn(picket, drawings.replace("\n", " ") + " ".join(drawings.split()), picket)
        dark, earth = self.picture(pdf, 1, "route-bill-page-1")
        self.assertGreater(dark, 0.005, "the table is drawn")
        self.assertEqual(earth, 0, "the table has no drawing")
        dark, earth = self.picture(pdf, 2, "route-bill-drawings")
        self.assertGreater(dark, 0.005)
        self.assertGreater(earth, 0.15, "the profile and the cross-section are drawn")

    def test_long_route_repeats_the_header_on_every_sheet(self):
        route = os.path.join(self.dir, "long.csv")
        long_route(route, 150)
        rows = self.csv_bill(route, *DEFAULTS)
        pdf = self.export(route, "bill.pdf", *DEFAULTS)
        pages = self.pages(pdf)
        self.assertGreater(pages, 3)
        # The profile's sheets close the bill, 50 sections (2500 m) each.
        tables = pages - 3
        seen = []
        for page in range(1, pages + 1):
            text = self.text(pdf, page)
            self.assertIn(f"Лист {page} из {pages}", text)
            if page <= tables:
                self.assertIn("Разработка", text, f"header on sheet {page}")
                seen += [m.group(1) for m in re.finditer(r"^\s*(\d+)\s+ПК", text, re.M)]
            else:
                start = 25 * (page - tables - 1)
                self.assertIn(f"Продольный профиль трассы: ПК{start}+00 – ПК{start + 25}+00", text)
                self.assertGreater(self.picture(pdf, page, f"route-bill-long-drawings-{page - tables}")[1], 0.15)
        self.assertEqual(seen, [str(k) for k in range(1, 151)], "every section once, in order")
        self.assertIn("Итого", self.text(pdf, tables))
        self.assertIn(rows[-1][LENGTH], self.text(pdf, tables))

    def test_pdf_needs_no_display_either(self):
        self.export(os.path.join(FIXTURES, "semicolon.csv"), "bill.pdf", *DEFAULTS,
                    env={"QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None})


# A bad route: its message, and nothing written, whatever the type.
BAD_ROUTES = [
    ("bad_depth.csv", DEFAULTS, "bad_depth.csv: строка 3, столбец 2 (Глубина): «1.5x» — не число."),
    ("unknown_column.csv", DEFAULTS, "unknown_column.csv: строка 1: неизвестные столбцы: «Ширина» (столбец 3, похоже на «Ширина по дну»);"),
    ("no_depth.csv", DEFAULTS, "no_depth.csv: строка 1: нет столбца «Глубина»."),
    ("repeated_column.csv", DEFAULTS, "repeated_column.csv: строка 1, столбец 3: столбец «ПК» повторяется: он уже есть в столбце 1."),
    ("bad_chainage.csv", DEFAULTS, "bad_chainage.csv: строка 4, столбец 1 (ПК): «ПК1+100» — не пикет: метров после «+» должно быть меньше 100."),
    ("decreasing.csv", DEFAULTS, "decreasing.csv: участок 2: пикет ПК1+50 в строке 4 не дальше предыдущего пикета ПК2+00 в строке 3: пикеты должны возрастать."),
    ("open_quote.csv", DEFAULTS, "open_quote.csv: строка 3, столбец 2: кавычка открыта и не закрыта до конца файла."),
    ("text_after_quote.csv", DEFAULTS, "text_after_quote.csv: строка 2, столбец 2: после закрывающей кавычки идет текст, а не разделитель."),
    ("overflow.csv", DEFAULTS, "overflow.csv: участок 1 (начинается в строке 2): переполнение при расчете: числа участка слишком велики."),
    ("bad_pipe.csv", DEFAULTS, "bad_pipe.csv: строка 3, столбец 3 (Трубы): «медь» — ожидается «пластик» или «сталь»."),
    ("beyond_header.csv", DEFAULTS, "beyond_header.csv: строка 2, столбец 3: значение за последним столбцом заголовка."),
    ("one_picket.csv", DEFAULTS, "one_picket.csv: в маршруте меньше двух пикетов: нет ни одного участка."),
    ("empty.csv", DEFAULTS, "empty.csv: строка 1: файл пуст: нет строки заголовка со столбцами «ПК» и «Глубина»."),
    ("newer.zroute", DEFAULTS, "newer.zroute: ключ «version»: файл записан более новой версией программы: версия файла 3, а эта программа читает версии до 2."),
    ("broken.zroute", DEFAULTS, "broken.zroute: строка 5, столбец 4: объект не закрыт скобкой «}»."),
    ("short_row.zroute", DEFAULTS, "short_row.zroute: строка 7, «rows», элемент 2: ячеек 3, а столбцов 2."),
    ("bad_default.zroute", ["--bottom-width=1", "--diameter=200", "--sand=0,1", "--pipe=steel"],
     "bad_default.zroute: значение по умолчанию «Откос»: «0.5.1» — не число."),
    ("missing.csv", DEFAULTS, "missing.csv: не удалось открыть файл"),
]


class BadRoutes(BillTest):
    def test_each_error_names_its_place_and_writes_nothing(self):
        for name, options, message in BAD_ROUTES:
            for out in ("bill.csv", "bill.xlsx", "bill.pdf"):
                with self.subTest(route=name, out=out):
                    target = os.path.join(self.dir, out)
                    with open(target, "wb") as f:
                        f.write(b"the bill written before")
                    status, stdout, stderr = run(["--export-filename=" + target, *options, name], cwd=BAD)
                    self.assertEqual(status, 1)
                    self.assertEqual(stdout, b"")
                    self.assertIn(message, stderr)
                    self.assertTrue(stderr.startswith("zemras-route: " + name), stderr)
                    with open(target, "rb") as f:
                        self.assertEqual(f.read(), b"the bill written before", "the old file stays")
                    os.remove(target)
                    status, _, _ = run(["--export-filename=" + target, *options, name], cwd=BAD)
                    self.assertEqual(status, 1)
                    self.assertEqual(os.listdir(self.dir), [], "no file, no leftover")
            with self.subTest(route=name, out="-"):
                status, stdout, stderr = run(["--export-filename=-", *options, name], cwd=BAD)
                self.assertEqual((status, stdout), (1, b""))
                self.assertIn(message, stderr)

    def test_a_long_route_read_as_it_streams_fails_as_read_whole(self):
        # A bad last picket names its section and line; a broken quote at
        # the end comes before an early section's fault, as when the file
        # is read whole (the PDF reads it so), in UTF-8 and in Windows-1251,
        # and nothing is written, not even to standard output.
        early_fault = streamed_route(50000).decode().replace("\r\nПК0+25,5;1.6;", "\r\nПК0+25,5;1,6x;", 1).encode()
        windows = os.path.join(self.dir, "cp1251")
        os.mkdir(windows)
        for name, data, message in [
            ("depth.csv", streamed_route(50000, last_row="ПК12500+0;1,2x"), "строка 50002, столбец 2 (Глубина)"),
            ("order.csv", streamed_route(50000, last_row="ПК1+0;1"), "участок 50000"),
            ("quote.csv", early_fault + b'"open\r\n', "строка 50003, столбец 1"),
        ]:
            with self.subTest(route=name):
                for folder, encoding in ((self.dir, "utf-8"), (windows, "cp1251")):
                    with open(os.path.join(folder, name), "wb") as f:
                        f.write(data.decode("utf-8").encode(encoding))
                status, _, whole = run(["--export-filename=bill.pdf", *DEFAULTS, name], cwd=self.dir,
                                       env={"QT_QPA_PLATFORM": "offscreen"})
                self.assertEqual(status, 1)
                self.assertIn(message, whole)
                for folder in (self.dir, windows):
                    for out in ("-", "bill.csv", "bill.xlsx"):
                        status, stdout, stderr = run(["--export-filename=" + out, *DEFAULTS, name], cwd=folder)
                        self.assertEqual((status, stdout, stderr), (1, b"", whole), (folder, out))
                        self.assertFalse(os.path.exists(os.path.join(folder, out)))

    def test_a_parameter_given_nowhere_names_the_section(self):
        status, _, stderr = run(["--export-filename=-", "--slope=0,5", "--diameter=200", "--sand=0,1", "--pipe=steel",
                                 os.path.join(FIXTURES, "semicolon.csv")])
        self.assertEqual(status, 1)
        self.assertIn("semicolon.csv: участок 1 (начинается в строке 2): не задан параметр «Ширина по дну»: "
                      "ни в строке, ни по умолчанию.", stderr)

    def test_an_unwritable_output_is_a_data_error(self):
        target = os.path.join("no-such-folder", "bill.csv")
        status, _, stderr = run(["--export-filename=" + target, *DEFAULTS, os.path.join(FIXTURES, "semicolon.csv")],
                                cwd=self.dir)
        self.assertEqual(status, 1)
        self.assertIn(target + ": не удалось записать файл: нет такого файла или папки.", stderr)


OUT = "--export-filename=bill.csv"
USAGE_ERRORS = [
    ([OUT, "--colour=red", "a.csv"], "неизвестный параметр «colour»"),
    (["a.csv", "--export-filename"], "после «--export-filename» нужно значение"),
    ([OUT, "--wells=yes", "a.csv"], "у «--wells» не бывает значения"),
    ([OUT, "--export-type=doc", "a.csv"], "--export-type: «doc» — ожидается csv, xlsx или pdf"),
    (["--export-filename=bill.txt", "a.csv"], "вид ведомости не ясен из имени «bill.txt»"),
    (["--export-filename=-", "--export-type=pdf", "a.csv"], "на стандартный вывод («-») пишется только CSV"),
    ([OUT, "--pipe=wood", "a.csv"], "--pipe: «wood» — ожидается plastic или steel"),
    ([OUT, "--slope=0,5,", "a.csv"], "--slope: «0,5,» — не число"),
    ([OUT, "--diameter=1e400", "a.csv"], "--diameter: «1e400» — слишком большое число"),
    ([OUT, "a.csv", "b.csv"], "нужен один файл трассы, а дано 2"),
    ([OUT], "не указан файл трассы"),
    (["--export-type=csv", "a.csv"], "--export-type задан без --export-filename"),
]


class CommandLine(unittest.TestCase):
    def test_usage_errors_exit_with_2_and_write_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            for args, message in USAGE_ERRORS:
                with self.subTest(args=args):
                    status, stdout, stderr = run(args, cwd=folder)
                    self.assertEqual(status, 2, stderr)
                    self.assertEqual(stdout, b"")
                    self.assertIn("zemras-route: " + message, stderr)
                    self.assertIn("справка: zemras-route --help", stderr)
                    self.assertEqual(os.listdir(folder), [])

    def test_help_and_version(self):
        status, stdout, stderr = run(["--help"])
        self.assertEqual((status, stderr), (0, ""))
        text = stdout.decode("utf-8")
        for option in ("--export-filename <OUT>", "--export-type <TYPE>", "--pipe <plastic|steel>", "--bottom-width <M>",
                       "--slope <M>", "--diameter <MM>", "--sand <M>", "--wells", "-h, --help", "-v, --version",
                       "Использование:", "Статус выхода"):
            self.assertIn(option, text)
        status, stdout, stderr = run(["--version"])
        self.assertEqual((status, stderr), (0, ""))
        self.assertRegex(stdout.decode(), r"^zemras-route \d+\.\d+(\.\d+)?\n$")


if __name__ == "__main__":
    unittest.main()
