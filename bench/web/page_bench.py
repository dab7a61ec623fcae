#!/usr/bin/python3
"""The web page's figures: the size of build/web/zemras.html; the time
from navigation (file://, headless Chromium) to the calculator shown with
its core loaded (the results' captions written), the median of five fresh
browsers; a 10^4-section route pasted into the pickets (a paste event
carrying a spreadsheet's text) to its Итого shown, and one depth typed
into it (Return pressed) to Итого shown, the medians of a few runs.
"Shown" is the first frame after the change: its animation frame and the
task after it. Run after make web:  /usr/bin/python3 bench/web/page_bench.py"""

import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402

RUNS = 5
SIZE_GOAL = 3 * 1024 * 1024
SHOWN_GOAL_MS = 1000
SECTIONS = 10_000
PASTE_RUNS = 3
PASTE_GOAL_MS = 1000
EDIT_RUNS = 7
EDIT_GOAL_MS = 16

HEADER = "ПК\tГлубина\tШирина по дну\tОткос\tДиаметр\tПесок\tТрубы\tКолодцы\n"

# Resolves with the time from `start` to the first frame drawn after now.
NEXT_FRAME = """
    window.zemrasFrameAfter = (start) => new Promise((done) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done(performance.now() - start);
      channel.port2.postMessage(0);
    }));"""


def navigation_to_calculator_ms():
    driver = browser.chromium()
    try:
        browser.open_page(driver)
        # The page's own clock: from the start of navigation to the moment
        # the core's texts were written (performance.now() at "ready").
        return driver.execute_script(
            "return performance.getEntriesByName('zemras-ready')[0].startTime;")
    finally:
        browser.close(driver)


def long_route(sections):
    """A route of 10-metre sections, every parameter in its cells."""
    rows = [f"ПК{(10 * k) // 100}+{(10 * k) % 100:02}\t{1.5 + (k % 9) / 10:.1f}\t0,8\t0,5\t315\t0,1\tпластик\tнет\n"
            .replace(".", ",") for k in range(sections + 1)]
    return HEADER + "".join(rows)


def totals(driver):
    return driver.execute_script(
        "return [...document.querySelectorAll('#bill tr.totals td')].map((cell) => cell.textContent);")


def pasted_and_edited_ms():
    """The long route pasted, each time into a new route, to Итого shown;
    then depths typed into its first section, each to Итого shown."""
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    driver = browser.chromium()
    try:
        browser.open_page(driver)
        driver.execute_script(NEXT_FRAME)
        text = long_route(SECTIONS)
        pastes = []
        for _ in range(PASTE_RUNS):
            driver.find_element(By.ID, "route-new").click()
            driver.find_element(By.ID, "pickets-0-0").click()
            pastes.append(driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const data = new DataTransfer();
                data.setData('text/plain', arguments[0]);
                const start = performance.now();
                document.getElementById('pickets').dispatchEvent(
                    new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
                zemrasFrameAfter(start).then(done);""", text))
            shown = driver.execute_script("return document.body.dataset.sections")
            if shown != str(SECTIONS):
                raise RuntimeError(f"{shown} sections shown, not {SECTIONS}")
        # The edit's clock starts at the Return key's event and stops at the
        # first frame after it.
        driver.execute_script("""
            window.zemrasEdits = [];
            document.addEventListener('keydown', (event) => {
              if (event.key === 'Enter') zemrasFrameAfter(event.timeStamp).then((ms) => zemrasEdits.push(ms));
            }, true);""")
        for k in range(EDIT_RUNS):
            before = totals(driver)
            driver.find_element(By.ID, "pickets-0-1").click()
            # The depth typed, then Return alone once its frame is drawn, as
            # a person types: the clock measures the edit, not the typing.
            driver.switch_to.active_element.send_keys(f"{2 + k / 10:.1f}".replace(".", ","))
            driver.execute_async_script("zemrasFrameAfter(performance.now()).then(arguments[arguments.length - 1])")
            driver.switch_to.active_element.send_keys(Keys.RETURN)
            driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const wait = () => (zemrasEdits.length > arguments[0] ? done() : setTimeout(wait, 10));
                wait();""", k)
            if totals(driver) == before:
                raise RuntimeError("the depth typed did not change Итого")
        edits = driver.execute_script("return zemrasEdits")
        return pastes, edits
    finally:
        browser.close(driver)


def report(what, times, goal):
    median = statistics.median(times)
    print(f"{what}: median {median:.1f} ms of {len(times)} ({', '.join(f'{t:.1f}' for t in times)}; "
          f"goal ≤ {goal} ms)" + ("" if median <= goal else "  OVER GOAL"))


def main():
    size = browser.PAGE.stat().st_size
    print(f"zemras.html: {size} bytes ({size / 1024 / 1024:.2f} MB; goal ≤ 3 MB)"
          + ("" if size <= SIZE_GOAL else "  OVER GOAL"))
    times = [navigation_to_calculator_ms() for _ in range(RUNS)]
    report("navigation to the calculator shown", times, SHOWN_GOAL_MS)
    pastes, edits = pasted_and_edited_ms()
    report(f"a {SECTIONS}-section route pasted to Итого shown", pastes, PASTE_GOAL_MS)
    report(f"one depth edit to Итого shown at {SECTIONS} sections", edits, EDIT_GOAL_MS)


if __name__ == "__main__":
    main()
