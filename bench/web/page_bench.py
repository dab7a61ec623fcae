#!/usr/bin/python3
"""The web page's figures, each beside the desktop route window's on the
same route in the same run: the size of build/web/zemras.html; from
navigation (file://, headless Chromium) to the sample route's bill shown
(examples/route.zroute dropped on the page the moment its core is
loaded), against zemras-route started with that file to its Итого drawn;
a 10^4-section route pasted (a paste event carrying a spreadsheet's text)
to Итого shown, against Ctrl+V of the same text in the window; one depth
typed into the middle picket of that route and Return pressed to Итого
shown, against the same in the window. "Shown" is the first frame after
the change: its animation frame and the task after it. The window is the
real program on the offscreen platform, watched by bench/route_window's
preloaded library (libroute_window_watch.so). Medians of a few runs.

Run after make web and the desktop build:
  /usr/bin/python3 bench/web/page_bench.py [DESKTOP_BUILD_DIR]   (default build/dev)"""

import base64
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import browser  # noqa: E402

RUNS = 5
SIZE_GOAL = 3 * 1024 * 1024
SAMPLE = ROOT / "examples" / "route.zroute"
SHOWN_GOAL_MS = 1000
SECTIONS = 10_000
PASTE_RUNS = 3
PASTE_GOAL_MS = 1000
EDIT_RUNS = 7
EDIT_GOAL_MS = 16
EDITED_ROW = SECTIONS // 2

HEADER = "ПК\tГлубина\tШирина по дну\tОткос\tДиаметр\tПесок\tТрубы\tКолодцы\n"
DESKTOP_ENV = dict(os.environ, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8", QT_QPA_PLATFORM="offscreen")

# Resolves with the time from `start` to the first frame drawn after now.
NEXT_FRAME = """
    window.zemrasFrameAfter = (start) => new Promise((done) => requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done(performance.now() - start);
      channel.port2.postMessage(0);
    }));"""

# Run in the page before its own script: the sample route dropped on it as
# soon as its core is loaded; the time from navigation to the first frame
# with the route's Итого is kept in zemrasSampleShown.
DROP_SAMPLE_AT_READY = NEXT_FRAME + """
    new MutationObserver((_, observer) => {
      if (document.body.dataset.ready !== 'true') return;
      observer.disconnect();
      const bytes = Uint8Array.from(atob('%s'), (c) => c.charCodeAt(0));
      const data = new DataTransfer();
      data.items.add(new File([bytes], 'route.zroute'));
      document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true, cancelable: true}));
      const expected = %s;
      const look = () => {
        const shown = [...document.querySelectorAll('#bill tr.totals td')].map((cell) => cell.textContent);
        if (shown.join('\t') !== expected) return requestAnimationFrame(look);
        zemrasFrameAfter(0).then((ms) => { window.zemrasSampleShown = ms; });
      };
      look();
    }).observe(document, {attributes: true, subtree: true, attributeFilter: ['data-ready']});"""


def long_route(sections):
    """A route of 10-metre sections, every parameter in its cells."""
    rows = [f"ПК{(10 * k) // 100}+{(10 * k) % 100:02}\t{1.5 + (k % 9) / 10:.1f}\t0,8\t0,5\t315\t0,1\tпластик\tнет\n"
            .replace(".", ",") for k in range(sections + 1)]
    return HEADER + "".join(rows)


def edited_depth(k):
    """The depth of the k-th edit: none is the route's own (one decimal)."""
    return f"3,{k}5"


class Desktop:
    """zemras-route of a desktop build, watched as bench/route_window does."""

    def __init__(self, build, folder):
        self.program = build / "route" / "zemras-route"
        self.watch = build / "bench" / "route_window" / "libroute_window_watch.so"
        self.folder = folder
        self.missing = [str(p) for p in (self.program, self.watch) if not p.is_file()]

    def totals(self, route):
        """The Итого row of the command line's own bill, as the window shows it."""
        bill = subprocess.run([str(self.program), "--export-filename=-", str(route)], env=DESKTOP_ENV, check=True,
                              capture_output=True).stdout.decode("utf-8-sig")
        return "\t".join(bill.strip().splitlines()[-1].split(";"))

    def watched_ms(self, args, totals, **watch):
        """From process start (or from the watch's Ctrl+V or Return) to the
        Итого row drawn with the totals."""
        with tempfile.TemporaryDirectory() as home:
            env = dict(DESKTOP_ENV, LD_PRELOAD=str(self.watch), ZEMRAS_WATCH_TOTALS=totals, XDG_CONFIG_HOME=home,
                       HOME=home, **{f"ZEMRAS_WATCH_{k.upper()}": v for k, v in watch.items()})
            start = time.monotonic_ns()
            try:
                child = subprocess.run([str(self.program), *map(str, args)], env=env, capture_output=True,
                                       timeout=120)
            except subprocess.TimeoutExpired as expired:
                raise RuntimeError(f"the window showed no such totals in {expired.timeout} s") from None
        for line in child.stderr.decode(errors="replace").splitlines():
            if line.startswith("watch: "):
                acted, shown = (int(v) for v in line.split()[1:])
                return (shown - (acted if watch else start)) / 1e6
        raise RuntimeError(f"the window ended ({child.returncode}) without showing the totals: "
                           f"{child.stderr.decode(errors='replace')[-400:]}")


def page_totals(driver):
    return "\t".join(driver.execute_script(
        "return [...document.querySelectorAll('#bill tr.totals td')].map((cell) => cell.textContent);"))


def sample_shown_ms(expected):
    driver = browser.chromium()
    try:
        script = DROP_SAMPLE_AT_READY % (base64.b64encode(SAMPLE.read_bytes()).decode(), repr(expected))
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        driver.get(browser.page_url())
        deadline = time.monotonic() + 30
        while (shown := driver.execute_script("return window.zemrasSampleShown")) is None:
            if time.monotonic() > deadline:
                raise RuntimeError(f"the sample route's Итого never showed {expected!r}: {page_totals(driver)!r}")
            time.sleep(0.05)
        return shown
    finally:
        browser.close(driver)


def pasted_and_edited_ms(text, edits_expected):
    """The long route pasted, each time into a new route, to Итого shown;
    then depths typed into its middle picket, each to Итого shown."""
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    driver = browser.chromium()
    try:
        browser.open_page(driver)
        driver.execute_script(NEXT_FRAME)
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
            }, true);
            const grid = document.getElementById('pickets');
            grid.scrollTop = arguments[0] * grid.querySelector('tbody tr[role="row"]').getBoundingClientRect().height;""", EDITED_ROW)
        time.sleep(0.5)
        for k, expected in enumerate(edits_expected):
            driver.find_element(By.ID, f"pickets-{EDITED_ROW}-1").click()
            # The depth typed, then Return alone once its frame is drawn, as
            # a person types: the clock measures the edit, not the typing.
            driver.switch_to.active_element.send_keys(edited_depth(k))
            driver.execute_async_script("zemrasFrameAfter(performance.now()).then(arguments[arguments.length - 1])")
            driver.switch_to.active_element.send_keys(Keys.RETURN)
            driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                const wait = () => (zemrasEdits.length > arguments[0] ? done() : setTimeout(wait, 10));
                wait();""", k)
            if page_totals(driver) != expected:
                raise RuntimeError(f"the depth typed gave Итого {page_totals(driver)!r}, not {expected!r}")
        return pastes, driver.execute_script("return zemrasEdits")
    finally:
        browser.close(driver)


def median_text(times):
    return f"{statistics.median(times):.1f} ms ({', '.join(f'{t:.1f}' for t in times)})"


def report(what, page, goal, desktop):
    median = statistics.median(page)
    print(f"{what}\n  page:    median {median_text(page)}; goal ≤ {goal} ms" + ("" if median <= goal else "  OVER GOAL"))
    if isinstance(desktop, str):
        print(f"  desktop: {desktop}")
    else:
        ratio = median / statistics.median(desktop)
        print(f"  desktop: median {median_text(desktop)}; page / desktop {ratio:.2f}")


def main():
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "dev").resolve()
    size = browser.PAGE.stat().st_size
    print(f"zemras.html: {size} bytes ({size / 1024 / 1024:.2f} MB; goal ≤ 3 MB)"
          + ("" if size <= SIZE_GOAL else "  OVER GOAL"))
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        desktop = Desktop(build, folder)
        if desktop.missing:
            sys.exit(f"page bench: the desktop's {', '.join(desktop.missing)} is not built")
        text = long_route(SECTIONS)
        block = folder / "block.txt"
        block.write_text(text, encoding="utf-8")
        route = folder / "route.csv"
        route.write_text(text.replace("\t", ";"), encoding="utf-8")
        sample_totals = desktop.totals(SAMPLE)
        route_totals = desktop.totals(route)
        edits = []  # (the depth, Итого after it), each edit on the route as the last one left it
        lines = text.splitlines(keepends=True)
        for k in range(EDIT_RUNS):
            cells = lines[1 + EDITED_ROW].split("\t")
            cells[1] = edited_depth(k)
            lines[1 + EDITED_ROW] = "\t".join(cells)
            edited = folder / f"edited-{k}.csv"
            edited.write_text("".join(lines).replace("\t", ";"), encoding="utf-8")
            edits.append((edited_depth(k), desktop.totals(edited)))

        started = [desktop.watched_ms([SAMPLE], sample_totals) for _ in range(RUNS)]
        shown = [sample_shown_ms(sample_totals) for _ in range(RUNS)]
        report("navigation to the sample route's bill shown (desktop: process start to its Итого drawn)",
               shown, SHOWN_GOAL_MS, started)

        pastes, typed = pasted_and_edited_ms(text, [after for _, after in edits])
        window_pastes = [desktop.watched_ms([], route_totals, paste=str(block)) for _ in range(PASTE_RUNS)]
        report(f"a {SECTIONS}-section route pasted to Итого shown (desktop: Ctrl+V of the same text)",
               pastes, PASTE_GOAL_MS, window_pastes)
        try:
            window_edits = [desktop.watched_ms([route], edits[0][1], edit=f"{EDITED_ROW}\t{edits[0][0]}\t{route_totals}")
                            for _ in range(EDIT_RUNS)]
        except RuntimeError as error:  # a watch without edits
            window_edits = f"not measured: {error}"
        report(f"one depth edit at {SECTIONS} sections, Return to Итого shown (desktop: the same typed in the window)",
               typed, EDIT_GOAL_MS, window_edits)


if __name__ == "__main__":
    main()
