"""The measurements of bench/route_window/run; see there."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
starts = [int(n) for n in sys.argv[2].split(",")]
pastes = [int(n) for n in sys.argv[3].split(",")]
edits = [int(n) for n in sys.argv[4].split(",")]
EDITED_DEPTH = "3,05"  # typed into the middle picket of the route
# Eleven, so that one busy moment moves no median: a paste of ten rows takes
# some 5 ms, and a few runs of it are much slower.
RUNS = 11
TIMEOUT = 900  # seconds for one run: a run that takes longer is reported as failed
program = os.path.join(build, "route", "zemras-route")
watch = os.path.join(build, "bench", "route_window", "libroute_window_watch.so")
for path in (program, watch):
    if not os.access(path, os.R_OK):
        sys.exit(f"route window bench: {path} is not built")
DEFAULTS = ["--pipe=plastic", "--bottom-width=0,8", "--slope=0,5", "--diameter=315", "--sand=0,1"]
ENV = dict(os.environ, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8", QT_QPA_PLATFORM="offscreen")


def depth(i):
    return f"{1 + (i % 3 == 0)},{5 + i % 5}"


def chainage(i):
    metres = 25 * i
    return f"ПК{metres // 100}+{metres % 100:02d}"


def write_route(path, sections, edited=False):
    """A surveyed route: a picket every 25 m, a steel stretch every hundred
    pickets; edited, with the middle picket's depth as the edit types it."""
    middle = sections // 2
    with open(path, "w", encoding="utf-8") as out:
        out.write('{\n  "format": "zemras-route",\n  "version": 1,\n  "defaults": {"Ширина по дну": "0,8", '
                  '"Откос": "0,5", "Диаметр": "315", "Песок": "0,1", "Трубы": "пластик", "Колодцы": "нет"},\n'
                  '  "columns": ["ПК", "Глубина", "Трубы"],\n  "rows": [\n')
        out.write(",\n".join(f'    ["{chainage(i)}", "{EDITED_DEPTH if edited and i == middle else depth(i)}", '
                             f'"{"сталь" if i % 100 == 50 else ""}"]' for i in range(sections + 1)))
        out.write("\n  ]\n}\n")


def write_block(folder, rows):
    """The same pickets as a spreadsheet copies them, and as a CSV route."""
    block, route = os.path.join(folder, f"block-{rows}.txt"), os.path.join(folder, f"block-{rows}.csv")
    with open(block, "w", encoding="utf-8") as out:
        out.writelines(f"{chainage(i)}\t{depth(i)}\n" for i in range(rows))
    with open(route, "w", encoding="utf-8") as out:
        out.write("ПК;Глубина\n")
        out.writelines(f"{chainage(i)};{depth(i)}\n" for i in range(rows))
    return block, route


def expected_totals(route, *options):
    """The "Итого" row of the command line's own bill, as the window shows it."""
    bill = subprocess.run([program, "--export-filename=-", *options, route], env=ENV, check=True,
                          capture_output=True).stdout.decode("utf-8-sig")
    return "\t".join(bill.strip().splitlines()[-1].split(";"))


def run_watched(args, totals, paste=None, edit=None):
    """Seconds from process start to the "Итого" row drawn with the totals
    (from Ctrl+V, for a paste; from Return, for an edit)."""
    with tempfile.TemporaryDirectory() as home:  # settings and recovery copies of its own
        env = dict(ENV, LD_PRELOAD=watch, ZEMRAS_WATCH_TOTALS=totals, XDG_CONFIG_HOME=home, HOME=home)
        if paste:
            env["ZEMRAS_WATCH_PASTE"] = paste
        if edit:
            env["ZEMRAS_WATCH_EDIT"] = edit
        start = time.monotonic_ns()
        child = subprocess.run([program, *args], env=env, capture_output=True, timeout=TIMEOUT)
    for line in child.stderr.decode(errors="replace").splitlines():
        if line.startswith("watch: "):
            pasted, shown = (int(v) for v in line.split()[1:])
            return (shown - (pasted if paste or edit else start)) / 1e9
    sys.exit(f"route window bench: {args} ended ({child.returncode}) without showing the totals:\n"
             f"{child.stderr.decode(errors='replace')}")


def report(title, unit, figures, base, scale=1, scale_unit="s"):
    print(title)
    print(f"  {unit:>10} {'median, ' + scale_unit:>11} {'runs, ' + scale_unit:>{7 * RUNS}} {'ratio':>8}")
    for size, times in figures.items():
        median = statistics.median(times)
        runs = " ".join(f"{t * scale:.3f}" for t in times)
        print(f"  {size:>10} {median * scale:11.3f} {runs:>{7 * RUNS}} {median / statistics.median(figures[base]):7.1f}x")


with tempfile.TemporaryDirectory() as folder:
    routes, totals = {}, {}
    for sections in starts:
        routes[sections] = os.path.join(folder, f"route-{sections}.zroute")
        write_route(routes[sections], sections)
        totals[sections] = expected_totals(routes[sections])
    blocks = {}
    for rows in pastes:
        block, route = write_block(folder, rows)
        blocks[rows] = (block, expected_totals(route, *DEFAULTS))
    edited = {}
    for sections in edits:
        if sections not in routes:
            routes[sections] = os.path.join(folder, f"route-{sections}.zroute")
            write_route(routes[sections], sections)
            totals[sections] = expected_totals(routes[sections])
        changed = os.path.join(folder, f"edited-{sections}.zroute")
        write_route(changed, sections, edited=True)
        edited[sections] = (expected_totals(changed), f"{sections // 2}\t{EDITED_DEPTH}\t{totals[sections]}")

    started = {sections: [] for sections in starts}
    pasted = {rows: [] for rows in pastes}
    typed = {sections: [] for sections in edits}
    for _ in range(RUNS):  # interleaved, so that a busy moment of the machine falls on all alike
        for sections in starts:
            started[sections].append(run_watched([routes[sections]], totals[sections]))
        for rows in pastes:
            pasted[rows].append(run_watched(DEFAULTS, blocks[rows][1], blocks[rows][0]))
        for sections in edits:
            typed[sections].append(run_watched([routes[sections]], *edited[sections][:1], edit=edited[sections][1]))

    print(f"medians of {RUNS} interleaved runs, the real program on the offscreen platform\n")
    report("`zemras-route ROUTE`: process start to the bill's Итого row drawn with the route's exact totals",
           "sections", started, starts[0])
    print("  goals: 10^5 sections <= 5x the 10-section start, 10^6 <= 50x\n")
    report("Ctrl+V of a block of pickets into a new route: key press to Итого drawn with the block's totals",
           "rows", pasted, pastes[0], 1000, "ms")
    print("  goal: 10^5 rows <= 5x the paste of 10\n")
    report("A depth typed into the middle picket, Return: key press to Итого drawn with the route's new totals",
           "sections", typed, edits[0], 1000, "ms")
    print("  goal: <= 16 ms at 10^6 sections")
