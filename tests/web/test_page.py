"""The page as a file: opened from the disk it asks no network for
anything; it lays out at 1280×800 and at 768 px; Firefox ESR opens it too
(a smoke test). Screenshots go to build/web/screenshots/."""

import base64
import subprocess
import sys
import time
import unittest
import urllib.parse
import urllib.request

from PIL import Image
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import browser
from test_route_sheet import EXAMPLES, command_line, page_bill, paste, rows_of

# The example route dropped on the page as a file manager drops it.
DROP_EXAMPLE = """
    const bytes = Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'route.zroute'));
    document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
""" % base64.b64encode((EXAMPLES / "route.zroute").read_bytes()).decode()
READ_BILL = """
    return [...document.getElementById('bill').querySelectorAll('tr[role="row"]')].map(
        (row) => [...row.children].map((cell) => cell.textContent));"""


def box(driver, element_id):
    return driver.execute_script(
        "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
        "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};", element_id)


class OfflineTest(unittest.TestCase):
    def test_from_the_disk_nothing_is_asked_of_the_network(self):
        driver = browser.chromium()
        try:
            browser.requested_urls(driver)  # what came before the page
            browser.open_page(driver)
            # Used, not only opened: a calculation and the helper panel.
            browser.type_into(driver, "depth", "2").send_keys(Keys.RETURN)
            driver.find_element(By.ID, "average-open").click()
            urls = browser.requested_urls(driver)
            self.assertIn(browser.page_url(), urls)  # the log is kept at all
            schemes = {urllib.parse.urlsplit(url).scheme for url in urls}
            self.assertLessEqual(schemes, {"file", "data"}, urls)
            self.assertEqual([u for u in urls if u.startswith("file:")], [browser.page_url()])
            # Nothing refused by the page's own policy, no script error.
            problems = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
            self.assertEqual(problems, [])
        finally:
            browser.close(driver)


class LayoutTest(unittest.TestCase):
    def test_wide_window_puts_the_results_beside_the_inputs(self):
        driver = browser.chromium(1280, 800)
        try:
            browser.open_page(driver)
            inputs, results = driver.find_element(By.CSS_SELECTOR, "fieldset.inputs"), None
            inputs = box(driver, "trench-title")  # the form itself
            panel = driver.execute_script(
                "const a = document.querySelector('fieldset.inputs').getBoundingClientRect();"
                "const b = document.querySelector('section.results').getBoundingClientRect();"
                "return [a.right, b.left, a.top, b.top, document.documentElement.scrollWidth, innerWidth];")
            right_of_inputs, left_of_results, _, _, scroll_width, width = panel
            self.assertLessEqual(right_of_inputs, left_of_results)
            self.assertLessEqual(scroll_width, width)
            # Everything a calculation needs is on the first screen.
            self.assertLess(box(driver, "calculate")["bottom"], 800)
            browser.screenshot(driver, "empty-1280")
            browser.type_into(driver, "depth", "2м").send_keys(Keys.RETURN)
            browser.screenshot(driver, "bad-number-1280")
        finally:
            browser.close(driver)

    def test_narrow_window_gives_one_column(self):
        driver = browser.chromium(768, 1000)
        try:
            browser.open_page(driver)
            for field, text in zip(("depth", "bottom-width", "slope", "length", "diameter", "sand"),
                                   ("2", "1", "0,5", "100", "200", "0,1")):
                browser.type_into(driver, field, text)
            driver.find_element(By.ID, "calculate").click()
            geometry = driver.execute_script(
                "const a = document.querySelector('fieldset.inputs').getBoundingClientRect();"
                "const b = document.querySelector('section.results').getBoundingClientRect();"
                "return [a.bottom, b.top, document.documentElement.scrollWidth, innerWidth];")
            bottom_of_inputs, top_of_results, scroll_width, width = geometry
            self.assertLessEqual(bottom_of_inputs, top_of_results)
            self.assertLessEqual(scroll_width, width)  # nothing to scroll sideways
            self.assertEqual(driver.find_element(By.ID, "volume-0").text, "388")
            browser.screenshot(driver, "calculated-768")
        finally:
            browser.close(driver)


class FirefoxSmokeTest(unittest.TestCase):
    def test_firefox_opens_the_page_and_shows_the_calculator(self):
        firefox = browser.Firefox(1280, 800)
        try:
            firefox.open_page()
            # The results' captions are written by the core once it runs:
            # they are there, and drawn in the red of the rows of work.
            self.assertEqual(firefox.script("return document.querySelectorAll('#results th').length"), 7)
            shot = Image.open(firefox.screenshot("firefox-1280")).convert("RGB")
            top = firefox.script(
                "const r = document.querySelector('#results').getBoundingClientRect();"
                "return [r.left, r.top, r.right, r.bottom].map((v) => Math.round(v * devicePixelRatio));")
            caption_red = sum(1 for (r, g, b) in shot.crop(top).getdata() if r > 150 and g < 80 and b < 80)
            self.assertGreater(caption_red, 200)
            # The header band and the РАСЧЕТ button in the page's blue.
            blue = sum(1 for (r, g, b) in shot.getdata() if (r, g, b) == (0x1d, 0x4f, 0x91))
            self.assertGreater(blue, 10000)

            # The route sheet: the example route dropped on the page gives
            # the command line's bill, and the screenshot shows it.
            firefox.script(DROP_EXAMPLE)
            deadline = time.monotonic() + 30
            while firefox.script("return document.body.dataset.sections") != "10":
                self.assertLess(time.monotonic(), deadline, "Firefox showed no bill of the route")
                time.sleep(0.1)
            bill, _ = command_line(EXAMPLES / "route.zroute")
            self.assertEqual(firefox.script(READ_BILL), rows_of(bill))
            shot = Image.open(firefox.screenshot("firefox-route-1280")).convert("RGB")
            # The screenshot is of the whole document: places from its top.
            place = ("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                     "return [r.left + scrollX, r.top + scrollY, Math.min(r.right, innerWidth) + scrollX, r.bottom + scrollY]"
                     ".map((v) => Math.round(v * devicePixelRatio));")
            # The bill drawn: the grey band of Итого with its dark figures,
            # the rows' figures above it.
            band = shot.crop(firefox.script(place, "#bill tr.totals")).getdata()
            self.assertGreater(sum(1 for pixel in band if pixel == (0xf0, 0xf2, 0xf5)), len(band) // 3)
            self.assertGreater(sum(1 for (r, g, b) in band if r < 90 and g < 90 and b < 90), 100)
            rows = firefox.script(place, "#bill tbody")
            ink = sum(1 for (r, g, b) in shot.crop(rows).getdata() if r < 90 and g < 90 and b < 90)
            self.assertGreater(ink, 2000)
        finally:
            firefox.close()


class ServedPageTest(unittest.TestCase):
    def test_served_by_a_static_server_the_page_works_as_from_the_disk(self):
        server = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "0"],
                                  cwd=browser.PAGE.parent, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        driver = None
        try:
            # "Serving HTTP on 127.0.0.1 port N (http://127.0.0.1:N/) ..."
            port = int(server.stdout.readline().split(" port ")[1].split()[0])
            url = f"http://127.0.0.1:{port}/{browser.PAGE.name}"
            with urllib.request.urlopen(url) as response:
                self.assertEqual(response.read(), browser.PAGE.read_bytes())
            driver = browser.chromium()
            browser.requested_urls(driver)
            driver.get(url)
            WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
            for field, text in zip(("depth", "bottom-width", "slope", "length", "diameter", "sand"),
                                   ("2", "1", "0,5", "100", "200", "0,1")):
                browser.type_into(driver, field, text)
            driver.find_element(By.ID, "calculate").click()
            self.assertEqual(driver.find_element(By.ID, "volume-0").text, "388")
            driver.execute_script(DROP_EXAMPLE)
            WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.body.dataset.sections") == "10")
            bill, _ = command_line(EXAMPLES / "route.zroute")
            self.assertEqual(page_bill(driver), rows_of(bill))
            paste(driver, 1, 1, "3,05")
            self.assertEqual(driver.find_element(By.ID, "pickets-1-1").text, "3,05")
            # Nothing asked of the server but the page, nothing of any other.
            urls = browser.requested_urls(driver)
            self.assertEqual([u for u in urls if not u.startswith("data:")], [url], urls)
            problems = [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "WARNING")]
            self.assertEqual(problems, [])
        finally:
            if driver:
                browser.close(driver)
            server.terminate()
            server.wait(timeout=10)
            server.stdout.close()


if __name__ == "__main__":
    unittest.main()
