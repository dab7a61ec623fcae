#!/usr/bin/python3
"""The web page's figures: the size of build/web/zemras.html, and the time
from navigation (file://, headless Chromium) to the calculator shown with
its core loaded (the results' captions written), the median of five fresh
browsers. Run after make web:  /usr/bin/python3 bench/web/page_bench.py"""

import pathlib
import statistics
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402

RUNS = 5
SIZE_GOAL = 3 * 1024 * 1024
SHOWN_GOAL_MS = 1000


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


def main():
    size = browser.PAGE.stat().st_size
    print(f"zemras.html: {size} bytes ({size / 1024 / 1024:.2f} MB; goal ≤ 3 MB)"
          + ("" if size <= SIZE_GOAL else "  OVER GOAL"))
    times = [navigation_to_calculator_ms() for _ in range(RUNS)]
    median = statistics.median(times)
    print(f"navigation to the calculator shown: median {median:.0f} ms of {RUNS} "
          f"({', '.join(f'{t:.0f}' for t in times)}; goal ≤ {SHOWN_GOAL_MS} ms)"
          + ("" if median <= SHOWN_GOAL_MS else "  OVER GOAL"))


if __name__ == "__main__":
    main()
