"""The measurements of bench/route/run; see there."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build, sections = sys.argv[1], int(sys.argv[2])
program = os.path.join(build, "route", "zemras-route")
tools = os.path.join(build, "bench", "route", "route_bench")
floor_tool = os.path.join(build, "bench", "route", "route_pdf_floor")
for path in (program, tools, floor_tool):
    if not os.access(path, os.X_OK):
        sys.exit(f"route bench: {path} is not built")
RUNS = 3
PDF_RUNS = 7  # the PDF export and its floor, interleaved: this many, as a busy
# moment of the machine moves a run by a fifth
DEFAULTS = ["--bottom-width=1", "--slope=0,5", "--diameter=315", "--sand=0,1", "--pipe=plastic"]
ENV = dict(os.environ, LC_ALL="ru_RU.UTF-8", LANG="ru_RU.UTF-8")


def measure(args, stdout=None):
    """Wall seconds and peak resident KiB of one run of a program; what it
    prints is its result, or goes to the file stdout when given."""
    start = time.perf_counter()
    child = subprocess.Popen(args, env=ENV, stdout=stdout or subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    out = "" if stdout else child.stdout.read().decode()
    if status != 0:
        sys.exit(f"route bench: {args} failed: {child.stderr.read().decode()}")
    return seconds, usage.ru_maxrss, out


def median_run(args, stdout=None):
    runs = [measure(args, stdout) for _ in range(RUNS)]
    return statistics.median(r[0] for r in runs), max(r[1] for r in runs), runs[-1][2]


def pages_of(pdf):
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, check=True, text=True).stdout
    return int(next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")))


def figures(text):
    return {k: float(v) for k, v in (line.split() for line in text.splitlines() if line and not line.startswith("("))}


with tempfile.TemporaryDirectory() as folder:
    route = os.path.join(folder, "route.csv")
    tiny = os.path.join(folder, "tiny.csv")
    subprocess.run([tools, "generate", str(sections), route], check=True)
    subprocess.run([tools, "generate", "1", tiny], check=True)
    print(f"route of {sections} sections, {os.path.getsize(route) / 2**20:.1f} MiB of CSV; median of {RUNS} runs\n")
    print(f"{'type':6} {'seconds':>9} {'sections/s':>12} {'peak RSS':>10} {'floor':>8} {'above floor':>14}")
    results = {}
    pdf_runs, floor_runs = [], []
    for kind in ("csv", "xlsx", "pdf"):
        out = os.path.join(folder, "bill." + kind)
        export = [program, "--export-filename=" + out, *DEFAULTS, route]
        if kind == "pdf":
            # The export and the floor drawing the same texts, lines and
            # pages with Qt alone, run by turns so that a slower moment of
            # the machine falls on both.
            laid_out = figures(subprocess.run([tools, "sheets", route], capture_output=True, check=True,
                                              text=True).stdout)
            floor_args = [floor_tool, os.path.join(folder, "bill.csv")] + [
                str(int(laid_out[k])) for k in ("bill_table_pages", "bill_parts", "bill_pages", "bill_texts",
                                                "bill_lines")] + [os.path.join(folder, "floor.pdf")]
            for _ in range(PDF_RUNS):
                pdf_runs.append(measure(export))
                floor_runs.append(measure(floor_args))
            exported_pages = pages_of(out)
            seconds, rss = statistics.median(r[0] for r in pdf_runs), max(r[1] for r in pdf_runs)
        else:
            seconds, rss, _ = median_run(export)
        _, floor, _ = median_run([program, "--export-filename=" + os.path.join(folder, "tiny-bill." + kind), *DEFAULTS, tiny])
        results[kind] = seconds
        per_section = (rss - floor) * 1024 / sections
        print(f"{kind:6} {seconds:9.3f} {sections / seconds:12.0f} {rss / 1024:8.1f} M {floor / 1024:6.1f} M "
              f"{per_section:8.0f} B/section")

    core = figures(median_run([tools, "core", route])[2])
    print(f"\ncore alone over the same sections: {core['core_sections_seconds']:.3f} s with their texts "
          f"({sections / core['core_sections_seconds']:.0f} sections/s), {core['trench_only_seconds']:.4f} s "
          f"of trench calculations only")
    print(f"CSV export / core sections with texts: {results['csv'] / core['core_sections_seconds']:.2f}")
    print(f"CSV export / trench calculations only: {results['csv'] / core['trench_only_seconds']:.0f}")

    bare = figures(median_run([tools, "xlsx", os.path.join(folder, "bill.csv"), os.path.join(folder, "bare.xlsx")])[2])
    print(f"\nlibxlsxwriter alone, the same cells: {bare['bare_xlsx_seconds']:.3f} s")
    print(f"XLSX export (whole program) / libxlsxwriter alone: {results['xlsx'] / bare['bare_xlsx_seconds']:.2f}")

    floor_seconds = statistics.median(r[0] for r in floor_runs)
    floor_painting = statistics.median(figures(r[2])["floor_pdf_seconds"] for r in floor_runs)
    drawn = figures(floor_runs[-1][2])
    print(f"\nPDF bill as laid out: {exported_pages} pages ({laid_out['bill_pages']:.0f} laid out, "
          f"{laid_out['bill_parts']:.0f} parts of the table), {laid_out['bill_texts']:.0f} texts, "
          f"{laid_out['bill_lines']:.0f} lines")
    print(f"PDF floor, QPdfWriter and QPainter alone: {drawn['floor_pages']:.0f} pages, {drawn['floor_texts']:.0f} texts, "
          f"{drawn['floor_lines']:.0f} lines; median of {PDF_RUNS} runs interleaved with the export")
    print(f"floor program {floor_seconds:.3f} s, of which painting {floor_painting:.3f} s; PDF export {results['pdf']:.3f} s")
    print(f"PDF export / floor program: {results['pdf'] / floor_seconds:.2f} (goal: 1.15 or less)")
    print(f"PDF export / floor's painting alone: {results['pdf'] / floor_painting:.2f}")

    # Streamed from a CSV route, in UTF-8 or Windows-1251, the CSV and XLSX
    # exports and the CSV to standard output hold two rows of it at a time:
    # their peak memory should not grow with the route.
    print(f"\npeak RSS of exports streamed from a CSV route (goal: within 16 MiB of each other)")
    for count in (10**4, 10**6):
        long_route = os.path.join(folder, f"route{count}.csv")
        subprocess.run([tools, "generate", str(count), long_route], check=True)
        with open(long_route, encoding="utf-8") as f, \
                open(os.path.join(folder, f"route{count}-1251.csv"), "w", encoding="cp1251") as windows:
            shutil.copyfileobj(f, windows)
    for encoding, suffix in (("UTF-8", ""), ("Windows-1251", "-1251")):
        for kind in ("csv", "xlsx", "stdout"):
            peaks = {}
            for count in (10**4, 10**6):
                long_route = os.path.join(folder, f"route{count}{suffix}.csv")
                out = "-" if kind == "stdout" else os.path.join(folder, f"streamed.{kind}")
                with open(os.path.join(folder, "stdout.csv"), "wb") as printed:
                    peaks[count] = median_run([program, "--export-filename=" + out, *DEFAULTS, long_route],
                                              printed if kind == "stdout" else None)[1] / 1024
            grown = peaks[10**6] - peaks[10**4]
            print(f"{encoding:12} {kind:6} 10^4: {peaks[10**4]:7.1f} MiB   10^6: {peaks[10**6]:7.1f} MiB   "
                  f"grown {grown:+6.1f} MiB   ratio {peaks[10**6] / peaks[10**4]:.2f}")
