"""The page's single-section calculator in headless Chromium: texts typed
as a person types them give the core's texts (the figures the core's own
trench tests hold), a bad number shows the route program's message."""

import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

FIELDS = ("depth", "bottom-width", "slope", "length", "diameter", "sand")

# H, b, m, L, D, s as typed; the wells option; the seven texts of each
# family, in the order the results panel shows them (the core's trench
# tests hold the same figures).
EXAMPLE = ("2", "1", "0,5", "100", "200", "0,1")
CASES = [
    ("Example", EXAMPLE, False,
     ["388", "12", "295,5", "91,3585", "3,1415", "10", "3,1415"],
     ["388", "12", "341,42", "45,307085", "3,272915", "10", "3,1415"]),
    ("ExampleWithWells", EXAMPLE, True,
     ["391,88", "12,12", "299,5", "91,3585", "3,1415", "10", "3,1415"],
     ["391,88", "12,12", "345,42", "45,307085", "3,272915", "10", "3,1415"]),
    ("ShallowTrench", ("0,5", "1", "0,5", "100", "200", "0,1"), False,
     ["60,625", "1,875", "-42", "91,3585", "3,1415", "10", "3,1415"],
     ["60,625", "1,875", "3,91999999999999", "45,307085", "3,272915", "10", "3,1415"]),
    ("SmallPipeWithWells", ("0,4", "1", "0,75", "12,5", "90", "0,1"), True,
     ["6,36805", "0,19695", "-5,3234375", "10,55891828125", "0,07951921875", "1,25", "0,07951921875"],
     ["6,36805", "0,19695", "0,844928125000001", "4,3772574640625", "0,0928144109375", "1,25",
      "0,07951921875"]),
    # The point read as a route cell reads it: the same figures.
    ("SmallPipeWithWellsTypedWithPoints", ("0.4", "1", "0.75", "12.5", "90", "0.1"), True,
     ["6,36805", "0,19695", "-5,3234375", "10,55891828125", "0,07951921875", "1,25", "0,07951921875"],
     ["6,36805", "0,19695", "0,844928125000001", "4,3772574640625", "0,0928144109375", "1,25",
      "0,07951921875"]),
    ("GroupingShowsInBackfill", ("0,89", "1,57", "1", "21,4", "233", "0,1"), True,
     ["45,902040852", "1,419650748", "7,836573", "35,212882019775", "0,912436580225", "3,3598",
      "0,912436580225"],
     ["45,902040852", "1,419650748", "25,182493014", "17,8242396399727", "0,95515894602725", "3,3598",
      "0,912436580225"]),
    ("NegativeLength", ("2", "1", "0,5", "-100", "200", "0,1"), False,
     ["-388", "-12", "-295,5", "-91,3585", "-3,1415", "-10", "-3,1415"],
     ["-388", "-12", "-341,42", "-45,307085", "-3,272915", "-10", "-3,1415"]),
]

# A field, its text, and what the page says.
BAD_NUMBERS = [
    ("depth", "2м", "«2м» — не число"),
    ("slope", "0.5,1", "«0.5,1» — не число"),
    ("length", "", "«» — не число"),
    ("diameter", "1e400", "«1e400» — слишком большое число"),
]


class CalculatorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = browser.chromium()

    @classmethod
    def tearDownClass(cls):
        browser.close(cls.driver)

    def setUp(self):
        browser.open_page(self.driver)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def type_inputs(self, texts, wells):
        for field, text in zip(FIELDS, texts):
            browser.type_into(self.driver, field, text)
        if self.element("wells").is_selected() != wells:
            self.element("wells").send_keys(Keys.SPACE)

    def choose_pipe(self, pipe):
        radio = self.driver.find_element(By.CSS_SELECTOR, f'input[name="pipe"][value="{pipe}"]')
        radio.click()
        self.assertTrue(radio.is_selected())

    def results(self):
        return [self.element(f"volume-{i}").text for i in range(7)]

    def test_trench_cases_give_the_core_texts(self):
        for name, texts, wells, plastic, steel in CASES:
            with self.subTest(name):
                browser.open_page(self.driver)
                self.type_inputs(texts, wells)
                # Return in a field calculates, as the button does.
                self.element("sand").send_keys(Keys.RETURN)
                self.assertEqual(self.results(), plastic)
                # The other family: once calculated, a change of family
                # calculates again; then the button itself.
                self.choose_pipe("steel")
                self.assertEqual(self.results(), steel)
                self.element("calculate").click()
                self.assertEqual(self.results(), steel)
                self.assertEqual(self.element("trench-message").text, "")

    def test_result_captions_are_the_trench_tabs(self):
        captions = [h.text for h in self.driver.find_elements(By.CSS_SELECTOR, "#results th")]
        self.assertEqual(captions, [
            "- Разработка грунта, м3", "- Доработка вручную, м3", "- Обратная засыпка, м3",
            "- Обратная засыпка вручную, м3", "- Объем лишнего грунта, м3", "- Объем песчаной подготовки, м3",
            "- Объем трубопровода, м3"])
        # Each result is named by its caption for a screen reader.
        self.assertEqual(self.element("volume-0").get_attribute("aria-labelledby"), "volume-0-caption")

    def test_slope_presets_are_the_cores(self):
        options = self.driver.find_elements(By.CSS_SELECTOR, "#slope-presets option")
        self.assertEqual([o.get_attribute("value") for o in options],
                         ["0", "0,2", "0,25", "0,5", "0,57", "0,65", "0,67", "0,75", "0,85", "1", "1,25"])

    def test_a_bad_number_shows_its_message_and_writes_no_result(self):
        for field, text, message in BAD_NUMBERS:
            with self.subTest(field=field, text=text):
                browser.open_page(self.driver)
                self.type_inputs(EXAMPLE, False)
                self.element("calculate").click()
                before = self.results()
                self.assertEqual(before[0], "388")
                bad = browser.type_into(self.driver, field, text)
                self.element("calculate").click()
                self.assertEqual(self.element("trench-message").text, message)
                self.assertEqual(bad.get_attribute("aria-invalid"), "true")
                self.assertEqual(self.driver.switch_to.active_element, bad)
                # As in the window: a rejected text ends the calculation
                # before any result is written.
                self.assertEqual(self.results(), before)
                # Typing again takes the mark away.
                bad.send_keys("0")
                self.assertIsNone(bad.get_attribute("aria-invalid"))
                self.assertEqual(self.element("trench-message").text, "")

    def test_the_first_bad_field_in_reading_order_is_told(self):
        self.type_inputs(("x", "1", "y", "100", "200", "0,1"), False)
        self.element("calculate").click()
        self.assertEqual(self.element("trench-message").text, "«x» — не число")
        self.assertEqual(self.element("depth").get_attribute("aria-invalid"), "true")
        self.assertIsNone(self.element("slope").get_attribute("aria-invalid"))

    def test_an_overflow_in_the_calculation_is_said_in_russian(self):
        self.type_inputs(("2", "1", "0,5", "1e308", "200", "0,1"), False)
        self.element("calculate").click()
        self.assertEqual(self.element("trench-message").text,
                         "переполнение при расчете: числа участка слишком велики")
        self.assertEqual(self.results(), ["0"] * 7)

    def test_clear_sets_every_field_to_zero(self):
        self.type_inputs(EXAMPLE, True)
        self.choose_pipe("steel")
        self.element("calculate").click()
        self.element("clear").click()
        self.assertEqual([self.element(f).get_attribute("value") for f in FIELDS], ["0"] * 6)
        self.assertEqual(self.results(), ["0"] * 7)
        self.assertFalse(self.element("wells").is_selected())
        self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, 'input[value="plastic"]').is_selected())

    def test_average_depth_helper(self):
        opener = self.element("average-open")
        self.assertFalse(self.element("average").is_displayed())
        opener.send_keys(Keys.SPACE)
        self.assertTrue(self.element("average").is_displayed())
        self.assertEqual(opener.get_attribute("aria-expanded"), "true")
        self.assertEqual(self.driver.switch_to.active_element, self.element("start-depth"))
        for start, end, shown in (("1,2", "2,4", "1,8"), ("1", "2", "1,5"), ("-1", "3", "1"), ("1.2", "2,4", "1,8")):
            with self.subTest(start=start, end=end):
                browser.type_into(self.driver, "start-depth", start)
                browser.type_into(self.driver, "end-depth", end).send_keys(Keys.RETURN)
                self.assertEqual(self.element("average-depth").text, shown)
        # Ввод puts it into the trench's depth field.
        self.element("average-enter").click()
        self.assertEqual(self.element("depth").get_attribute("value"), "1,8")
        # A bad depth: its message, the field marked, the mean kept.
        browser.type_into(self.driver, "end-depth", "2,4м")
        self.element("average-calculate").click()
        self.assertEqual(self.element("average-message").text, "«2,4м» — не число")
        self.assertEqual(self.element("end-depth").get_attribute("aria-invalid"), "true")
        self.assertEqual(self.element("average-depth").text, "1,8")
        # Очистить: zeros; closing the panel hides it.
        self.element("average-clear").click()
        self.assertEqual(self.element("average-depth").text, "0")
        self.assertEqual(self.element("average-message").text, "")
        opener.click()
        self.assertFalse(self.element("average").is_displayed())


if __name__ == "__main__":
    unittest.main()
