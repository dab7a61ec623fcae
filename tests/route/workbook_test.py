"""The bill's workbook as it prints and as other programs read it, and the
faults of an export that only a reader of every format catches: openpyxl
reads the workbook's print setup, cells and formats back; LibreOffice
prints it to PDF, read by pdftotext and pictured by pdftoppm.

    workbook_test.py [unittest arguments]   with ZEMRAS_ROUTE=<program>,
                                            ZEMRAS_ARTIFACTS=<folder for pictures>
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import openpyxl
from PIL import ImageFont

from cli_test import ARTIFACTS, CAPTIONS, DEFAULTS, FIXTURES, TEXT_COLUMNS, BillTest, read_bill, run

FONTS = "/usr/share/fonts/truetype/liberation2"
MILLIMETRE = 1 / 25.4  # in inches, as the workbook keeps its margins
TITLE = {"Объект": "Водопровод, ул. Садовая", "Заказчик": "ООО «Пример»", "Дата": "01.02.2027",
         "Составил": "Иванов И. И.", "Проверил": "Петров П. П."}


def titled_route(path, sections):
    """A route file with the object's data, as the window saves it."""
    rows = [[f"ПК{k}+00", f"{1.5 + (k % 5) / 4:.2f}".replace(".", ",")] for k in range(sections + 1)]
    route = {"format": "zemras-route", "version": 2, "title": TITLE,
             "defaults": {"Ширина по дну": "0,8", "Откос": "0,5", "Диаметр": "426", "Песок": "0,1",
                          "Трубы": "сталь", "Колодцы": "нет"},
             "columns": ["ПК", "Глубина"], "rows": rows}
    with open(path, "w", encoding="utf-8") as f:
        json.dump(route, f, ensure_ascii=False)
    return path


def spreadsheet_text(value, number_format):
    """The figure a spreadsheet shows for a number in one of the bill's
    formats ("0", "0.000", "0.0E+0"), with a Russian comma."""
    match = re.fullmatch(r"0(?:\.(0+))?(E\+0)?", number_format)
    assert match, number_format
    decimals = len(match.group(1) or "")
    if match.group(2):
        mantissa, exponent = f"{value:.{decimals}e}".split("e")
        text = f"{mantissa}E{'-' if int(exponent) < 0 else '+'}{abs(int(exponent))}"
    else:
        text = f"{value:.{decimals}f}"
    return text.replace(".", ",")


def table_rows(sheet):
    """The header row's number and the rows from it to Итого."""
    rows = list(sheet.iter_rows())
    header = next(k for k, row in enumerate(rows) if row[0].value == "№")
    totals = next(k for k, row in enumerate(rows) if row[0].value == "Итого")
    return header, rows[header:totals + 1]


class WorkbookPrint(BillTest):
    def test_prints_as_the_pdf_with_the_objects_data(self):
        path = self.export(titled_route(os.path.join(self.dir, "route.zroute"), 40), "bill.xlsx")
        book = openpyxl.load_workbook(path)
        sheet = book["Ведомость"]
        header, table = table_rows(sheet)
        self.assertEqual([sheet.cell(row=k + 1, column=1).value for k in range(header)], [
            "Ведомость объемов земляных работ", "Трасса: route.zroute", "Объект: Водопровод, ул. Садовая",
            "Заказчик: ООО «Пример»", "Дата: 01.02.2027",
            "Значения по умолчанию: ширина по дну 0,8 м; откос 0,5; диаметр 426 мм; песок 0,1 м; трубы сталь; "
            "колодцы нет"])
        below = [row[0].value for row in sheet.iter_rows(min_row=header + len(table) + 1) if row[0].value]
        self.assertEqual(below, ["Составил: ____________________ Иванов И. И.",
                                 "Проверил: ____________________ Петров П. П."])

        setup = sheet.page_setup
        self.assertEqual((setup.orientation, setup.paperSize, setup.pageOrder), ("landscape", 9, "overThenDown"))
        margins = sheet.page_margins
        for side in ("left", "right", "top", "footer"):
            self.assertAlmostEqual(getattr(margins, side), 10 * MILLIMETRE, places=6, msg=side)
        self.assertGreater(margins.bottom, margins.footer, "the footer inside the lower margin")
        self.assertEqual(sheet.oddFooter.center.text, "Лист &P из &N")
        self.assertEqual(sheet.print_title_rows, f"${header + 1}:${header + 1}")
        self.assertEqual(sheet.print_title_cols, "$A:$C", "№ and the chainages on every page")

        self.assertEqual(book._named_styles["Normal"].font.name, "Liberation Sans", "the workbook's font")
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is not None:
                    self.assertEqual(cell.font.name, "Liberation Sans", cell.coordinate)
        for row in table:
            for cell in row:
                sides = [getattr(cell.border, side).style for side in ("left", "right", "top", "bottom")]
                self.assertEqual(sides, ["thin"] * 4, cell.coordinate)
        self.assertTrue(all(cell.font.b for cell in table[-1]), "Итого bold")
        self.assertFalse(any(cell.font.b for row in table[1:-1] for cell in row))

    def test_the_header_row_holds_its_longest_caption(self):
        # Each caption wrapped at its blanks into its column, measured by
        # FreeType in the workbook's bold font at the screen's 96 dpi: the
        # row is as high as the lines need.
        sheet = openpyxl.load_workbook(self.export(os.path.join(FIXTURES, "semicolon.csv"), "bill.xlsx",
                                                   *DEFAULTS)).active
        header, table = table_rows(sheet)
        pixels = round(11 * 96 / 72)
        bold = ImageFont.truetype(os.path.join(FONTS, "LiberationSans-Bold.ttf"), pixels)
        digit = ImageFont.truetype(os.path.join(FONTS, "LiberationSans-Regular.ttf"), pixels).getlength("0")
        ascent, descent = bold.getmetrics()
        most = 0
        for cell in table[0]:
            room = sheet.column_dimensions[cell.column_letter].width * digit - 4  # the cell's padding
            lines, line = 1, ""
            for word in cell.value.split(" "):
                longer = f"{line} {word}" if line else word
                if line and bold.getlength(longer) > room:
                    lines, line = lines + 1, word
                else:
                    line = longer
            self.assertLessEqual(bold.getlength(max(cell.value.split(" "), key=bold.getlength)), room, cell.value)
            most = max(most, lines)
        self.assertGreaterEqual(most, 4, "«Объем песчаной подготовки, м3» wraps to four lines")
        self.assertGreaterEqual(sheet.row_dimensions[header + 1].height, most * (ascent + descent) * 72 / 96)


class LibreOfficePrint(BillTest):
    def test_every_printed_page_has_the_numbers_and_chainages(self):
        # The workbook of a 40-section route printed by LibreOffice: each
        # landscape page shows the header with № and the chainages beside
        # its part of the volumes, and "Лист N из M" counts them all.
        path = self.export(titled_route(os.path.join(self.dir, "route.zroute"), 40), "bill.xlsx")
        profile = tempfile.mkdtemp(prefix="zemras-office-")
        self.addCleanup(shutil.rmtree, profile)
        done = subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless",
                               "--convert-to", "pdf", "--outdir", self.dir, path],
                              capture_output=True, timeout=240)
        pdf = os.path.join(self.dir, "bill.pdf")
        self.assertTrue(os.path.exists(pdf), done.stderr.decode())
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
        pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
        width, height = map(float, re.search(r"^Page size:\s+([\d.]+) x ([\d.]+)", info, re.M).groups())
        self.assertGreater(width, height, "landscape")
        self.assertGreater(pages, 1)
        captions_seen = set()
        for page in range(1, pages + 1):
            text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), "-layout", pdf, "-"],
                                  capture_output=True, text=True, check=True).stdout
            for caption in ("№", "ПК начала", "ПК конца", f"Лист {page} из {pages}"):
                self.assertIn(caption, text, f"page {page}")
            self.assertRegex(text, r"\n\s*\d+ +ПК\d+\+00 +ПК\d+\+00 ", f"a section's № and chainages, page {page}")
            captions_seen |= {c for c in CAPTIONS if all(word in text for word in c.split(" "))}
        self.assertEqual(captions_seen, set(CAPTIONS), "every column printed")

        # The longest caption's last line, «м3», printed under «подготовки,»
        # and above the first section's row: the header row is not cut.
        box = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
        pages_with, whole = 0, 0
        for page in box.split("<page ")[1:]:
            words = [(float(x0), float(y0), float(x1), float(y1), w) for x0, y0, x1, y1, w in re.findall(
                r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>', page)]
            above = [w for w in words if w[4] == "подготовки,"]
            if not above:
                continue
            pages_with += 1
            x0, top, x1, _, _ = above[0]
            first_row = min(w[1] for w in words if re.fullmatch(r"ПК\d+\+00", w[4]))
            whole += any(w[4] == "м3" and w[1] > top and w[3] <= first_row and w[0] < x1 and w[2] > x0
                         for w in words)
        self.assertGreater(pages_with, 0)
        self.assertEqual(whole, pages_with, "«Объем песчаной подготовки, м3» printed whole")

        os.makedirs(ARTIFACTS, exist_ok=True)
        subprocess.run(["pdftoppm", "-r", "60", "-png", pdf, os.path.join(ARTIFACTS, "workbook-printed")], check=True)


class ExportFaults(BillTest):
    def test_every_figure_cell_shows_the_digits_of_the_csv(self):
        # A section of 0,0000001 m has figures in exponent form ("1,5E-7"):
        # each cell's format shows its own digits, not its exponent's.
        route = os.path.join(self.dir, "tiny.csv")
        with open(route, "w", encoding="utf-8", newline="") as f:
            f.write("ПК;Глубина\r\n0;2\r\n0,0000001;2\r\n100;2,3\r\n1000,000000005;2,2\r\n")
        rows = self.csv_bill(route, *DEFAULTS)
        self.assertIn("1E-7", rows[1])
        self.assertTrue(any(re.fullmatch(r"\d,\d+E-\d+", text) for text in rows[1]), rows[1])
        _, table = table_rows(openpyxl.load_workbook(self.export(route, "bill.xlsx", *DEFAULTS)).active)
        self.assertEqual(len(table), len(rows))
        for texts, cells in zip(rows[1:], table[1:]):
            for k, (text, cell) in enumerate(zip(texts, cells)):
                if k in TEXT_COLUMNS or not text or text == "Итого":
                    continue
                self.assertEqual(spreadsheet_text(cell.value, cell.number_format), text, f"{CAPTIONS[k]}: {text}")

    def test_totals_are_the_same_in_csv_xlsx_and_pdf(self):
        route = os.path.join(FIXTURES, "semicolon.csv")
        totals = self.csv_bill(route, *DEFAULTS)[-1]
        self.assertEqual(totals[0], "Итого")
        _, table = table_rows(openpyxl.load_workbook(self.export(route, "bill.xlsx", *DEFAULTS)).active)
        shown = [cell.value if k == 0 or isinstance(cell.value, str) or cell.value is None
                 else spreadsheet_text(cell.value, cell.number_format) for k, cell in enumerate(table[-1])]
        self.assertEqual([text or "" for text in shown], totals)
        # The PDF's Итого row, over the sheets its columns take, in order.
        pdf = self.export(route, "bill.pdf", *DEFAULTS, env={"QT_QPA_PLATFORM": "offscreen"})
        text = subprocess.run(["pdftotext", "-raw", pdf, "-"], capture_output=True, text=True, check=True).stdout
        printed = [word for line in text.splitlines() if line.startswith("Итого") for word in line.split()[1:]]
        self.assertEqual(printed, [t for t in totals[1:] if t])


if __name__ == "__main__":
    unittest.main()
