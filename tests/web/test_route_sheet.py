"""The page's route sheet against the command line: routes pasted (a
paste event carrying a spreadsheet's text) or typed give the command
line's bill cell for cell; bad cells show their messages; the .zroute
saved and the bill exported are byte for byte the command line's files;
unsaved work is offered back after a reload."""

import base64
import csv
import io
import json
import os
import pathlib
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

import browser

ROUTE_PROGRAM = pathlib.Path(os.environ.get("ZEMRAS_ROUTE", browser.ROOT / "build" / "ci" / "route" / "zemras-route"))
EXAMPLES = browser.ROOT / "examples"
FIXTURES = browser.ROOT / "tests" / "route" / "fixtures"


def command_line(route_path, *options):
    """The command line's bill CSV of a route file, and what it said."""
    run = subprocess.run([str(ROUTE_PROGRAM), str(route_path), "--export-filename", "-", *options],
                         capture_output=True, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    return run.stdout, run.stderr.decode()


def rows_of(bill_bytes):
    return list(csv.reader(io.StringIO(bill_bytes.decode("utf-8-sig")), delimiter=";"))


def page_bill(driver):
    """The bill grid as a reader reads it: the header, each section, Итого."""
    return driver.execute_script("""
        const grid = document.getElementById('bill');
        return [...grid.querySelectorAll('tr[role="row"]')].map(
            (row) => [...row.children].map((cell) => cell.textContent));""")


def paste(driver, row, column, text):
    """Clicks the cell and pastes the text as a spreadsheet puts it on the
    clipboard: a paste event carrying it."""
    click_cell(driver, row, column)
    driver.execute_script("""
        const data = new DataTransfer();
        data.setData('text/plain', arguments[0]);
        document.getElementById('pickets').dispatchEvent(
            new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));""", text)


def click_cell(driver, row, column):
    driver.find_element(By.ID, f"pickets-{row}-{column}").click()


def set_defaults(driver, width, slope, diameter, sand, steel, wells):
    for field, text in (("route-bottom-width", width), ("route-slope", slope), ("route-diameter", diameter),
                        ("route-sand", sand)):
        browser.type_into(driver, field, text)
    if steel:
        driver.find_element(By.CSS_SELECTOR, 'input[name="route-pipe"][value="steel"]').click()
    if wells:
        driver.find_element(By.ID, "route-wells").click()


def drop_file(driver, path, name=None):
    """Drops a file on the page as a file manager does: its bytes in a File."""
    driver.execute_script("""
        const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
        const data = new DataTransfer();
        data.items.add(new File([bytes], arguments[1]));
        document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));""",
                          base64.b64encode(pathlib.Path(path).read_bytes()).decode(), name or pathlib.Path(path).name)


def wait_for_download(folder, suffix):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        done = [p for p in pathlib.Path(folder).iterdir() if p.name.endswith(suffix)]
        if done:
            time.sleep(0.2)
            return done[0]
        time.sleep(0.1)
    raise TimeoutError(f"no {suffix} downloaded")


HEADER = "ПК\tГлубина\tШирина по дну\tОткос\tДиаметр\tПесок\tТрубы\tКолодцы\n"


class RouteSheetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not ROUTE_PROGRAM.is_file():
            raise FileNotFoundError(f"{ROUTE_PROGRAM} is not built (or set ZEMRAS_ROUTE)")

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="zemras-route-sheet-"))
        self.driver = browser.chromium(downloads=self.folder)
        browser.open_page(self.driver)

    def tearDown(self):
        browser.close(self.driver)

    def assert_bill_is_the_command_lines(self, tab_text, options):
        """The route written as a CSV the command line reads, under the same
        defaults given as options: its bill, cell for cell."""
        route = self.folder / "route.csv"
        route.write_text(tab_text.replace("\t", ";"), encoding="utf-8")
        bill, said = command_line(route, *options)
        self.assertEqual(said, "")
        self.assertEqual(page_bill(self.driver), rows_of(bill), self.driver.execute_script(
            "return [...document.querySelectorAll('#pickets tbody tr')].map((r) => r.textContent + ' ' + r.title)"
            " + document.querySelector('#bill tbody tr').title"))

    def test_routes_pasted_or_typed_give_the_command_lines_bill(self):
        d = self.driver
        cases = [
            # A block with its header row, every parameter in its cells.
            ("header", HEADER + "ПК0+00\t1,8\t1\t0,5\t315\t0,1\tпластик\tнет\n"
                                "ПК0+42,5\t2,1\t0,8\t0,67\t426\t0,2\tсталь\tда\n"
                                "ПК1+00\t2.35\t\t\t\t\t\t\n", {}, [HEADER.strip()]),
            # Two columns copied without a header, the rest from the defaults.
            ("no header", "ПК0\t1,5\nПК0+75\t3,2\nПК2+10,5\t2,4\n250\t1,9\n",
             {"width": "1,2", "slope": "0,25", "diameter": "219", "sand": "0,15", "steel": True, "wells": True},
             ["ПК\tГлубина"]),
        ]
        for name, block, defaults, header in cases:
            with self.subTest(name):
                d.find_element(By.ID, "route-new").click()
                if defaults:
                    set_defaults(d, defaults["width"], defaults["slope"], defaults["diameter"], defaults["sand"],
                                 defaults["steel"], defaults["wells"])
                paste(d, 0, 0, block)
                options = []
                if defaults:
                    options = ["--bottom-width", defaults["width"], "--slope", defaults["slope"], "--diameter",
                               defaults["diameter"], "--sand", defaults["sand"], "--pipe", "steel", "--wells"]
                text = block if block.startswith("ПК\t") else header[0] + "\n" + block
                self.assert_bill_is_the_command_lines(text, options)
        d.execute_script("document.querySelector('.route-tables').scrollIntoView()")
        browser.screenshot(d, "route-pasted-1280")

        # Typed: down the chainages with Return, along a row with Tab, one
        # cell put right with the arrow keys.
        d.find_element(By.ID, "route-new").click()
        set_defaults(d, "0,8", "0,5", "160", "0,1", False, False)
        click_cell(d, 0, 0)
        grid = d.switch_to.active_element
        grid.send_keys("ПК0+00", Keys.RETURN, "ПК0+50", Keys.RETURN, "ПК1+20", Keys.RETURN)
        click_cell(d, 0, 1)
        d.switch_to.active_element.send_keys("1,5", Keys.RETURN, "9", Keys.RETURN, "1,8", Keys.TAB, "1,1",
                                             Keys.ARROW_UP, Keys.ARROW_LEFT, "2.1", Keys.RETURN)
        typed = "ПК\tГлубина\tШирина по дну\nПК0+00\t1,5\t\nПК0+50\t2.1\t\nПК1+20\t1,8\t1,1\n"
        self.assert_bill_is_the_command_lines(typed, ["--bottom-width", "0,8", "--slope", "0,5", "--diameter",
                                                      "160", "--sand", "0,1", "--pipe", "plastic"])

        # Undo takes the last cell back, redo puts it again, by either key.
        d.switch_to.active_element.send_keys(Keys.CONTROL, "z")
        undone = "ПК\tГлубина\tШирина по дну\nПК0+00\t1,5\t\nПК0+50\t9\t\nПК1+20\t1,8\t1,1\n"
        self.assert_bill_is_the_command_lines(undone, ["--bottom-width", "0,8", "--slope", "0,5", "--diameter",
                                                       "160", "--sand", "0,1", "--pipe", "plastic"])
        d.switch_to.active_element.send_keys(Keys.CONTROL, Keys.SHIFT, "z")
        self.assertEqual(d.find_element(By.ID, "pickets-1-1").text, "2.1")
        d.switch_to.active_element.send_keys(Keys.CONTROL, "z")
        d.switch_to.active_element.send_keys(Keys.CONTROL, "y")
        self.assertEqual(d.find_element(By.ID, "pickets-1-1").text, "2.1")

    def test_a_pasted_notes_column_is_a_text_column_of_the_route_kept_out_of_the_bill(self):
        d = self.driver
        columns = HEADER.strip().split("\t")
        route = (HEADER.strip() + "\tПримечание\n"
                 "ПК0+00\t1,8\t1\t0,5\t315\t0,1\tпластик\tнет\tвыход из колодца К1\n"
                 "ПК0+42,5\t2,1\t0,8\t0,67\t426\t0,2\tсталь\tда\tпод дорогой\n"
                 "ПК1+00\t2.35\t\t\t\t\t\t\t\n")
        # A caption like a route column's name is left out with its cells.
        block = "".join(line + ("\tГлубна\n" if k == 0 else "\t9\n")
                        for k, line in enumerate(route.splitlines()))
        d.find_element(By.ID, "route-new").click()
        paste(d, 0, 0, block)

        def captions():
            return d.execute_script(
                "return [...document.querySelectorAll('#pickets th[role=\"columnheader\"]')].map((c) => c.textContent)")

        self.assertEqual(captions(), columns + ["Примечание"])
        self.assertEqual([d.find_element(By.ID, f"pickets-{r}-8").text for r in range(3)],
                         ["выход из колодца К1", "под дорогой", ""])
        self.assertEqual(d.find_element(By.ID, "cell-message").text,
                         "Текстовый столбец «Примечание»: хранится в трассе, в ведомость не входит; "
                         "Столбец «Глубна» не вставлен: похоже на «Глубина»")
        self.assert_bill_is_the_command_lines(route, [])

        # In the notes column, the status line says what it is.
        click_cell(d, 2, 8)
        self.assertEqual(d.find_element(By.ID, "cell-message").text,
                         "Текстовый столбец «Примечание»: хранится в трассе, в ведомость не входит")
        # A note typed and taken back; the paste undone takes its column away.
        d.switch_to.active_element.send_keys("врезка", Keys.RETURN)
        self.assertEqual(d.find_element(By.ID, "pickets-2-8").text, "врезка")
        d.switch_to.active_element.send_keys(Keys.CONTROL, "z")
        self.assertEqual(d.find_element(By.ID, "pickets-2-8").text, "")
        d.switch_to.active_element.send_keys(Keys.CONTROL, "z")
        self.assertEqual(captions(), columns)
        d.switch_to.active_element.send_keys(Keys.CONTROL, "y")
        d.switch_to.active_element.send_keys(Keys.CONTROL, "y")
        self.assertEqual(d.find_element(By.ID, "pickets-2-8").text, "врезка")

        # Saved, the route keeps its notes; the command line reads the file
        # to the same bill, and the page opening it saves the same bytes.
        d.find_element(By.ID, "route-save").click()
        saved = wait_for_download(self.folder, ".zroute")
        document = json.loads(saved.read_bytes())
        self.assertEqual(document["columns"], columns + ["Примечание"])
        self.assertEqual([row[8] for row in document["rows"]], ["выход из колодца К1", "под дорогой", "врезка"])
        route_csv = self.folder / "route.csv"
        route_csv.write_text(route.replace("\t", ";"), encoding="utf-8")
        self.assertEqual(command_line(saved), command_line(route_csv))
        (self.folder / "in").mkdir()
        reopened = saved.rename(self.folder / "in" / "notes.zroute")
        d.find_element(By.ID, "route-new").click()
        self.assertEqual(captions(), columns)
        d.find_element(By.ID, "route-file").send_keys(str(reopened))
        WebDriverWait(d, 10).until(lambda _: len(captions()) == 9)
        self.assertEqual(d.find_element(By.ID, "pickets-1-8").text, "под дорогой")
        self.assertEqual(d.find_element(By.ID, "cell-message").text,
                         "Текстовый столбец «Примечание»: хранится в трассе, в ведомость не входит")
        d.find_element(By.ID, "route-save").click()
        self.assertEqual(wait_for_download(self.folder, ".zroute").read_bytes(), reopened.read_bytes())
        # The route's CSV shows its notes column too.
        d.find_element(By.ID, "route-new").click()
        drop_file(d, route_csv)
        WebDriverWait(d, 10).until(lambda _: len(captions()) == 9)
        self.assertEqual(d.find_element(By.ID, "pickets-0-8").text, "выход из колодца К1")

    def test_a_long_route_scrolled_and_edited_shows_the_command_lines_rows(self):
        """Only the rows in view are drawn: scrolled to the end, and with a
        depth typed there, the rows shown are the command line's."""
        d = self.driver
        def route_text(depth_at_398):
            depths = [f"{1.5 + (k % 7) / 10:.1f}".replace(".", ",") for k in range(400)]
            depths[398] = depth_at_398
            return HEADER + "".join(f"{5 * k}\t{depths[k]}\t0,8\t0,5\t315\t0,1\tпластик\tнет\n" for k in range(400))

        paste(d, 0, 0, route_text("1,5"))
        for grid in ("pickets", "bill"):
            d.execute_script("const g = document.getElementById(arguments[0]); g.scrollTop = g.scrollHeight;", grid)
        WebDriverWait(d, 10).until(lambda _: d.find_elements(By.ID, "pickets-399-1"))
        click_cell(d, 398, 1)
        d.switch_to.active_element.send_keys("3,3", Keys.RETURN)
        route = self.folder / "long.csv"
        route.write_text(route_text("3,3").replace("\t", ";"), encoding="utf-8")
        bill, said = command_line(route)
        self.assertEqual(said, "")
        expected = rows_of(bill)
        shown = d.execute_script("""
            return [...document.querySelectorAll('#bill tbody tr[role="row"]')].map(
                (row) => [Number(row.getAttribute('aria-rowindex')), [...row.children].map((c) => c.textContent)]);""")
        self.assertIn(398, [index - 2 for index, _ in shown])  # the edited section is among those drawn
        for index, texts in shown:
            self.assertEqual(texts, expected[index - 1])
        self.assertEqual(page_bill(d)[-1], expected[-1])
        self.assertEqual(d.find_element(By.ID, "pickets-398-1").text, "3,3")

    def test_the_objects_data_and_decimals_are_kept_with_the_route(self):
        d = self.driver
        block = HEADER + "".join(f"{chainage}\t{depth}\t1\t0,5\t315\t0,1\tпластик\tнет\n"
                                 for chainage, depth in (("ПК0+00", "1,8"), ("ПК0+42,5", "2,1"), ("ПК1+00", "2,35")))
        paste(d, 0, 0, block)
        title = {"route-object": "Водовод по ул. Садовой", "route-customer": "МУП «Водоканал»",
                 "route-date": "12.03.2025", "route-author": "Иванов И. И.", "route-checker": "Петров П. П."}
        for field, text in title.items():
            browser.type_into(d, field, text)
        Select(d.find_element(By.ID, "route-decimals")).select_by_visible_text("2")
        last_edit = d.execute_script("return Date.now()")
        self.assert_bill_is_the_command_lines(block, ["--decimals", "2"])
        self.assertRegex(page_bill(d)[1][13], r"^\d+,\d\d$")  # rounded, not FloatToStr's every digit

        d.find_element(By.ID, "route-save").click()
        saved = json.loads(wait_for_download(self.folder, ".zroute").read_bytes())
        self.assertEqual(saved["decimals"], 2)
        self.assertEqual(saved["title"], {"Объект": title["route-object"], "Заказчик": title["route-customer"],
                                          "Дата": title["route-date"], "Составил": title["route-author"],
                                          "Проверил": title["route-checker"]})

        # Kept in the browser too: a reload gives them back with the route.
        WebDriverWait(d, 10).until(lambda _: int(d.execute_script("return document.body.dataset.keptAt || 0")) >= last_edit)
        d.refresh()
        browser.open_page(d)
        WebDriverWait(d, 10).until(lambda _: d.execute_script("return document.body.dataset.slotsListed"))
        d.find_element(By.XPATH, "//div[@id='restore']//button[text()='Восстановить']").click()
        for field, text in title.items():
            self.assertEqual(d.find_element(By.ID, field).get_attribute("value"), text)
        self.assertEqual(Select(d.find_element(By.ID, "route-decimals")).first_selected_option.text, "2")
        self.assert_bill_is_the_command_lines(block, ["--decimals", "2"])

        # The decimals are one undo step: every digit again.
        d.find_element(By.ID, "route-decimals").click()
        Select(d.find_element(By.ID, "route-decimals")).select_by_visible_text("все цифры")
        Select(d.find_element(By.ID, "route-decimals")).select_by_visible_text("0")
        d.find_element(By.ID, "route-undo").click()
        self.assertEqual(Select(d.find_element(By.ID, "route-decimals")).first_selected_option.text, "все цифры")
        self.assert_bill_is_the_command_lines(block, [])

    def test_what_is_typed_into_a_selected_cell_is_its_text_from_the_first_character(self):
        """Typing into a selected cell, not yet edited, starts the editing
        with the key's character, whatever the script or input tool."""
        d = self.driver

        def keys(text):
            d.switch_to.active_element.send_keys(text)

        def composed(text):
            # An input method (or a dead key) composes, then commits its text.
            d.execute_cdp_cmd("Input.imeSetComposition", {"text": text[0], "selectionStart": 1, "selectionEnd": 1})
            d.execute_cdp_cmd("Input.insertText", {"text": text})

        cases = [  # how it is typed, the column, the text
            (keys, 0, "ПК0+00"), (keys, 0, "pk1"), (keys, 0, "42,5"), (keys, 1, "Ёж"), (keys, 1, "2,5"),
            (composed, 1, "ёлка"), (composed, 0, "ПК3"),
        ]
        for row, (how, column, text) in enumerate(cases):
            with self.subTest(text, how=how.__name__):
                click_cell(d, row, column)
                how(text)
                d.switch_to.active_element.send_keys(Keys.RETURN)
                self.assertEqual(d.find_element(By.ID, f"pickets-{row}-{column}").text, text)
                self.assertEqual(d.find_element(By.ID, "pickets").get_attribute("aria-activedescendant"),
                                 f"pickets-{row + 1}-{column}")

    def test_bad_cells_are_kept_red_with_the_command_lines_messages(self):
        d = self.driver
        block = HEADER + "ПК0+00\t1,8\t1\t0,5\t315\t0,1\tпластик\tнет\nПК1+100\t2м\t1\t0,5\t315\t0,1\tпесок\tнет\n"
        paste(d, 0, 0, block)
        route = self.folder / "bad.csv"
        route.write_text(block.replace("\t", ";"), encoding="utf-8")
        _, said = command_line(route)
        for column, typed in ((0, "ПК1+100"), (1, "2м"), (6, "песок")):
            with self.subTest(typed):
                cell = d.find_element(By.ID, f"pickets-1-{column}")
                self.assertEqual(cell.text, typed)  # kept as typed
                self.assertEqual(cell.get_attribute("aria-invalid"), "true")
                message = cell.get_attribute("title")
                self.assertTrue(message.startswith(f"«{typed}»"), message)
                described = d.find_element(By.ID, cell.get_attribute("aria-describedby"))
                self.assertEqual(described.get_attribute("textContent"), message)
                red = cell.value_of_css_property("color")
                self.assertEqual(red, "rgba(192, 0, 0, 1)")
        # The command line stops at the first of them, with the same words.
        first = d.find_element(By.ID, "pickets-1-0").get_attribute("title").rstrip(".")
        self.assertIn(first, said)
        bill = page_bill(d)
        self.assertEqual(bill[-1][4], "не рассчитано участков: 1 из 1")
        failed = d.find_element(By.CSS_SELECTOR, "#bill tr.failed")
        self.assertEqual(failed.get_attribute("title"), d.find_element(By.ID, "pickets-1-0").get_attribute("title"))
        d.execute_script("document.querySelector('.route-tables').scrollIntoView()")
        browser.screenshot(d, "route-bad-cell-1280")

    def test_files_saved_and_exported_are_the_command_lines(self):
        d = self.driver
        # The kept example, with the wells default a new route shows ("нет"),
        # saved again unchanged: the model's writer gives it back byte for byte.
        kept = (EXAMPLES / "route.zroute").read_bytes().replace(
            '"Колодцы": ""'.encode(), '"Колодцы": "нет"'.encode())
        self.assertNotEqual(kept, (EXAMPLES / "route.zroute").read_bytes())
        (self.folder / "in").mkdir()
        example = self.folder / "in" / "example.zroute"
        example.write_bytes(kept)
        d.find_element(By.ID, "route-file").send_keys(str(example))
        WebDriverWait(d, 10).until(lambda _: d.execute_script("return document.body.dataset.sections") == "10")
        d.find_element(By.ID, "route-save").click()
        saved = wait_for_download(self.folder, ".zroute")
        self.assertEqual(saved.name, "example.zroute")
        self.assertEqual(saved.read_bytes(), kept)
        d.find_element(By.ID, "route-export").click()
        exported = wait_for_download(self.folder, "ведомость.csv")
        bill, _ = command_line(example)
        self.assertEqual(exported.read_bytes(), bill)
        exported.unlink()

        # A Windows-1251 CSV dropped on the page reads as on the desktop.
        drop_file(d, FIXTURES / "cp1251_tab.csv")
        WebDriverWait(d, 10).until(lambda _: "cp1251_tab" in d.find_element(By.ID, "route-name").text)
        d.find_element(By.ID, "route-export").click()
        exported = wait_for_download(self.folder, "ведомость.csv")
        bill, said = command_line(FIXTURES / "cp1251_tab.csv", "--bottom-width", "0,8", "--slope", "0,5",
                                  "--diameter", "315", "--sand", "0,1", "--pipe", "plastic")
        self.assertEqual(said, "")
        self.assertEqual(exported.read_bytes(), bill)


class UnsavedWorkTest(unittest.TestCase):
    def test_a_reload_offers_the_unsaved_route_back_until_the_user_deletes_it(self):
        profile = tempfile.mkdtemp(prefix="zemras-chromium-")
        d = browser.chromium(profile=profile)
        try:
            browser.open_page(d)
            self.assertTrue(d.find_element(By.ID, "restore").get_attribute("hidden"))
            paste(d, 0, 0, "ПК0\t1,5\t1\t0,5\t315\t0,1\nПК1\t2,5\n")
            WebDriverWait(d, 10).until(lambda _: d.execute_script("return document.body.dataset.keptAt"))
            for _ in range(2):  # a reload, then a restored route reloaded again
                d.refresh()
                browser.open_page(d)
                WebDriverWait(d, 10).until(lambda _: d.execute_script("return document.body.dataset.slotsListed"))
                offer = d.find_element(By.ID, "restore")
                self.assertIsNone(offer.get_attribute("hidden"))
                self.assertIn("«Новая трасса»", offer.text)
                self.assertEqual(d.find_element(By.ID, "pickets-0-0").text, "")
                offer.find_element(By.XPATH, ".//button[text()='Восстановить']").click()
                self.assertEqual(d.find_element(By.ID, "pickets-1-1").text, "2,5")
                self.assertEqual(page_bill(d)[-1][3], "100")
            offer.find_element(By.XPATH, ".//button[text()='Удалить']").click()
            time.sleep(0.5)
            d.refresh()
            browser.open_page(d)
            WebDriverWait(d, 10).until(lambda _: d.execute_script("return document.body.dataset.slotsListed"))
            self.assertTrue(d.find_element(By.ID, "restore").get_attribute("hidden"))
        finally:
            browser.close(d)


class NarrowRouteTest(unittest.TestCase):
    def test_at_768_px_the_tables_stand_one_under_the_other(self):
        d = browser.chromium(768, 1000)
        try:
            browser.open_page(d)
            d.find_element(By.ID, "route-file").send_keys(str(EXAMPLES / "route.zroute"))
            WebDriverWait(d, 10).until(lambda _: d.execute_script("return document.body.dataset.sections") == "10")
            boxes = d.execute_script("""
                const a = document.getElementById('pickets').getBoundingClientRect();
                const b = document.getElementById('bill').getBoundingClientRect();
                return [a.bottom, b.top, document.documentElement.scrollWidth, innerWidth];""")
            self.assertLessEqual(boxes[0], boxes[1])
            self.assertLessEqual(boxes[2], boxes[3])
            d.execute_script("document.getElementById('route').scrollIntoView()")
            browser.screenshot(d, "route-768")
        finally:
            browser.close(d)


if __name__ == "__main__":
    unittest.main()
