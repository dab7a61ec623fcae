"""The bill exported from the page as XLSX and PDF against the command
line's own files for the same route: the workbook read back with openpyxl
cell for cell (values, number formats, fonts, frames, widths, frozen
panes, print setup), the PDF read with pdftotext (its text, and each
word's place on its page); the page with its exporters stays one file
under 3 MB that asks nothing of the network."""

import json
import os
import pathlib
import re
import subprocess
import tempfile
import unittest
import zipfile
import xml.etree.ElementTree as ElementTree

import openpyxl
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import browser
from test_route_sheet import EXAMPLES, ROUTE_PROGRAM, wait_for_download

# A second route: the object's data, the figures rounded, a wider table
# and enough sections for several table sheets and two sheets of profile.
TITLED = {
    "format": "zemras-route",
    "version": 2,
    "title": {"Объект": "Водопровод по ул. Садовой", "Заказчик": "ООО «Пример»", "Дата": "01.12.2026",
              "Составил": "Иванов И. И.", "Проверил": "Петров П. П."},
    "decimals": 2,
    "defaults": {"Ширина по дну": "1", "Откос": "0,5", "Диаметр": "225", "Песок": "0,1", "Трубы": "сталь",
                 "Колодцы": "да"},
    "columns": ["ПК", "Глубина", "Ширина по дну", "Откос", "Диаметр", "Песок", "Трубы", "Колодцы"],
    "rows": [[f"ПК{k // 2}+{(k % 2) * 50:02d}", f"{1.5 + (k % 7) * 0.35:.2f}".replace(".", ","),
              "", "", "", "", "пластик" if k % 9 == 0 else "", ""] for k in range(75)],
}

# A third: no defaults but the pipes (which the page, like the window,
# always has), every row giving its own parameters.
UNDEFAULTED = {
    "format": "zemras-route",
    "version": 1,
    "defaults": {**{name: "" for name in TITLED["defaults"]}, "Трубы": "пластик"},
    "columns": TITLED["columns"],
    "rows": [["ПК0+00", "1,2", "0,6", "0,25", "110", "0,1", "Пластик", "нет"],
             ["ПК0+30", "1,4", "0,6", "0,25", "110", "0,1", "Пластик", "да"],
             ["ПК1+05", "1,3", "0,7", "0,5", "160", "0,15", "сталь", ""]],
}


def command_line_export(route, out):
    run = subprocess.run([str(ROUTE_PROGRAM), str(route), "--export-filename", str(out)],
                         capture_output=True, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    if run.returncode != 0 or run.stderr:
        raise AssertionError(f"zemras-route: {run.stderr.decode()}")


def cells_of(path):
    """Every cell of the workbook's one sheet as a reader sees it."""
    sheet = openpyxl.load_workbook(path).worksheets[0]
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            border = cell.border
            cells[cell.coordinate] = {
                "value": cell.value, "number format": cell.number_format,
                "font": (cell.font.name, float(cell.font.sz or 0), bool(cell.font.b)),
                "alignment": (bool(cell.alignment.wrap_text), cell.alignment.horizontal, cell.alignment.vertical),
                "frame": (border.left.style, border.right.style, border.top.style, border.bottom.style),
            }
    return sheet.title, cells


def base_font(path):
    """The workbook's first font: that of cells without one of their own,
    and the measure of its columns' widths."""
    main = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
    with zipfile.ZipFile(path) as book:
        font = ElementTree.fromstring(book.read("xl/styles.xml")).find(f"{main}fonts/{main}font")
    return font.find(f"{main}name").get("val"), float(font.find(f"{main}sz").get("val"))


def sheet_setup(path):
    """How the sheet is laid out and printed, as a reader sees it."""
    sheet = openpyxl.load_workbook(path).worksheets[0]
    return {
        "base font": base_font(path),
        "frozen": sheet.freeze_panes,
        "widths": {column: round(dimension.width, 4) for dimension in sheet.column_dimensions.values()
                   if dimension.width for column in range(dimension.min, dimension.max + 1)},
        "heights": {row: dimension.height for row, dimension in sheet.row_dimensions.items() if dimension.height},
        "orientation": sheet.page_setup.orientation,
        "paper": str(sheet.page_setup.paperSize),
        "margins": tuple(round(getattr(sheet.page_margins, side), 4)
                         for side in ("left", "right", "top", "bottom", "header", "footer")),
        "title rows": sheet.print_title_rows,
        "title columns": sheet.print_title_cols,
        "footer": sheet.oddFooter.center.text,
        "page order": sheet.page_setup.pageOrder,
    }


def pdf_text(path):
    return subprocess.run(["pdftotext", str(path), "-"], capture_output=True, check=True, text=True).stdout


def pdf_words(path):
    """Each page's words with their boxes, in points, as pdftotext finds them."""
    html = subprocess.run(["pdftotext", "-bbox", str(path), "-"], capture_output=True, check=True,
                          text=True).stdout
    root = ElementTree.fromstring(re.sub(r"<!DOCTYPE[^>]*>", "", html).replace(
        'xmlns="http://www.w3.org/1999/xhtml"', ""))
    return [[(word.text, *(float(word.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")))
             for word in page.iter("word")] for page in root.iter("page")]


class BillExportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not ROUTE_PROGRAM.is_file():
            raise FileNotFoundError(f"{ROUTE_PROGRAM} is not built (or set ZEMRAS_ROUTE)")

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="zemras-bill-exports-"))
        (self.folder / "in").mkdir()
        (self.folder / "cli").mkdir()
        self.driver = browser.chromium(downloads=self.folder)
        browser.open_page(self.driver)

    def tearDown(self):
        browser.close(self.driver)

    def routes(self):
        titled = self.folder / "in" / "titled.zroute"
        titled.write_text(json.dumps(TITLED, ensure_ascii=False), encoding="utf-8")
        undefaulted = self.folder / "in" / "undefaulted.zroute"
        undefaulted.write_text(json.dumps(UNDEFAULTED, ensure_ascii=False), encoding="utf-8")
        example = self.folder / "in" / "route.zroute"
        example.write_bytes((EXAMPLES / "route.zroute").read_bytes())
        return [example, titled, undefaulted]

    def export_from_page(self, route, button, suffix):
        d = self.driver
        d.find_element(By.ID, "route-file").send_keys(str(route))
        WebDriverWait(d, 10).until(lambda _: route.name in d.find_element(By.ID, "route-name").text)
        d.find_element(By.ID, button).click()
        return wait_for_download(self.folder, f"{route.stem} — ведомость.{suffix}")

    def test_the_workbook_is_the_command_lines_cell_for_cell(self):
        for route in self.routes():
            with self.subTest(route=route.name):
                exported = self.export_from_page(route, "route-export-xlsx", "xlsx")
                own = self.folder / "cli" / f"{route.stem}.xlsx"
                command_line_export(route, own)
                name, cells = cells_of(exported)
                self.assertEqual((name, cells), cells_of(own))
                self.assertGreater(len(cells), 60)
                self.assertEqual(sheet_setup(exported), sheet_setup(own))

    def test_the_pdf_reads_as_the_command_lines(self):
        for route in self.routes():
            with self.subTest(route=route.name):
                exported = self.export_from_page(route, "route-export-pdf", "pdf")
                own = self.folder / "cli" / f"{route.stem}.pdf"
                command_line_export(route, own)
                # Its sheets as pictures to look at, beside the page's screenshots.
                browser.SCREENSHOTS.mkdir(parents=True, exist_ok=True)
                subprocess.run(["pdftoppm", "-png", "-r", "60", str(exported),
                                str(browser.SCREENSHOTS / f"pdf-{route.stem}")], check=True)
                self.assertEqual(pdf_text(exported), pdf_text(own))
                # Every word where the desktop's painter put it.
                pages, own_pages = pdf_words(exported), pdf_words(own)
                self.assertEqual([len(p) for p in pages], [len(p) for p in own_pages])
                for number, (page, own_page) in enumerate(zip(pages, own_pages), 1):
                    for word, own_word in zip(page, own_page):
                        self.assertEqual(word[0], own_word[0], f"page {number}")
                        for got, wanted in zip(word[1:], own_word[1:]):
                            self.assertAlmostEqual(got, wanted, delta=0.5, msg=f"page {number}: {word} {own_word}")

    def test_a_route_whose_bill_fails_says_why_and_exports_nothing(self):
        d = self.driver
        broken = self.folder / "in" / "broken.zroute"
        route = json.loads((EXAMPLES / "route.zroute").read_text(encoding="utf-8"))
        route["rows"][3][1] = "2м"
        broken.write_text(json.dumps(route, ensure_ascii=False), encoding="utf-8")
        d.find_element(By.ID, "route-file").send_keys(str(broken))
        WebDriverWait(d, 10).until(lambda _: "broken" in d.find_element(By.ID, "route-name").text)
        for button in ("route-export-xlsx", "route-export-pdf"):
            d.find_element(By.ID, button).click()
            WebDriverWait(d, 10).until(lambda _: "«2м» — не число" in d.find_element(By.ID, "route-message").text)
            d.execute_script("document.getElementById('route-message').textContent = ''")
        self.assertEqual([p.name for p in self.folder.iterdir() if p.is_file()], [])


class PageWithExportersTest(unittest.TestCase):
    def test_the_page_is_under_3_mb_and_exports_without_the_network(self):
        self.assertLessEqual(browser.PAGE.stat().st_size, 3 * 1000 * 1000)
        folder = pathlib.Path(tempfile.mkdtemp(prefix="zemras-bill-exports-"))
        driver = browser.chromium(downloads=folder)
        try:
            browser.requested_urls(driver)  # what came before the page
            browser.open_page(driver)
            route = folder / "route.zroute"
            route.write_bytes((EXAMPLES / "route.zroute").read_bytes())
            driver.find_element(By.ID, "route-file").send_keys(str(route))
            WebDriverWait(driver, 10).until(lambda _: "route" in driver.find_element(By.ID, "route-name").text)
            driver.find_element(By.ID, "route-export-pdf").click()
            wait_for_download(folder, ".pdf")
            driver.find_element(By.ID, "route-export-xlsx").click()
            wait_for_download(folder, ".xlsx")
            urls = browser.requested_urls(driver)
            self.assertEqual([u for u in urls if u.startswith("file:")], [browser.page_url()], urls)
            self.assertLessEqual({u.split(":", 1)[0] for u in urls}, {"file", "data", "blob"}, urls)
            problems = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
            self.assertEqual(problems, [])
        finally:
            browser.close(driver)


if __name__ == "__main__":
    unittest.main()
