"""The route program's outputs on the project's routes, kept as files, so
that a change of how the program is built cannot change what it writes.

    outputs.py check        compares every output with the kept one
    outputs.py regenerate   writes them anew (when an output is meant to
                            change; the diff then shows how)

with ZEMRAS_ROUTE=<program>. Kept per route and type: the CSV bill byte
for byte; the workbook as its cells, their number formats, bold and the
sheet's layout (openpyxl); the PDF as its text in drawing order (pdftotext -raw) and its page
count. The date printed in the PDF and the workbook is today's, so it is
kept as <DATE>.
"""
import datetime
import json
import os
import subprocess
import sys
import tempfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
KEPT = os.path.join(HERE, "kept")

DEFAULTS = ["--bottom-width=1", "--slope=0,5", "--diameter=200", "--sand=0.1", "--pipe=plastic"]
# Each route as a user gives it: a path relative to the project (so that
# titles name the same file on every machine) and the options.
ROUTES = {
    "example_csv": ("examples/route.csv",
                    ["--pipe=plastic", "--bottom-width=0,8", "--slope=0,5", "--diameter=315", "--sand=0,1"]),
    "example_zroute": ("examples/route.zroute", []),
    "semicolon": ("tests/route/fixtures/semicolon.csv", DEFAULTS),
    "bom_comma": ("tests/route/fixtures/bom_comma.csv", DEFAULTS),
    "cp1251_tab": ("tests/route/fixtures/cp1251_tab.csv", DEFAULTS + ["--wells"]),
    "fixture_zroute": ("tests/route/fixtures/route.zroute", []),
}
TODAY = [datetime.date.today().strftime("%d.%m.%Y"), datetime.date.today().isoformat()]


def undated(text):
    for date in TODAY:
        text = text.replace(date, "<DATE>")
    return text


def export(route, options, path):
    done = subprocess.run([os.environ["ZEMRAS_ROUTE"], "--export-filename=" + path, *options, route],
                          cwd=ROOT, capture_output=True, timeout=120,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if done.returncode != 0:
        sys.exit(f"{route}: exit {done.returncode}: {done.stderr.decode()}")


def workbook_text(path):
    book = openpyxl.load_workbook(path)
    described = {"sheets": book.sheetnames}
    for sheet in book.worksheets:
        cells = []
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                value = cell.value
                cells.append([cell.coordinate, undated(value) if isinstance(value, str) else repr(value),
                              cell.number_format, bool(cell.font.b)])
        described[sheet.title] = {
            "cells": cells,
            "freeze_panes": sheet.freeze_panes,
            "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
        }
    return json.dumps(described, ensure_ascii=False, indent=1) + "\n"


def pdf_text(path):
    text = subprocess.run(["pdftotext", "-raw", path, "-"], capture_output=True, check=True).stdout
    info = subprocess.run(["pdfinfo", path], capture_output=True, check=True, text=True).stdout
    pages = next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages:"))
    return f"pages: {pages}\n" + undated(text.decode("utf-8"))


def outputs():
    """Every kept output's file name and its content, made now."""
    made = {}
    with tempfile.TemporaryDirectory(prefix="zemras-outputs-") as work:
        for name, (route, options) in ROUTES.items():
            for suffix in ("csv", "xlsx", "pdf"):
                path = os.path.join(work, f"{name}.{suffix}")
                export(route, options, path)
                if suffix == "csv":
                    with open(path, "rb") as f:
                        made[f"{name}.bill.csv"] = f.read()
                elif suffix == "xlsx":
                    made[f"{name}.xlsx.json"] = workbook_text(path).encode()
                else:
                    made[f"{name}.pdf.txt"] = pdf_text(path).encode()
    return made


def main(command):
    made = outputs()
    if command == "regenerate":
        os.makedirs(KEPT, exist_ok=True)
        for old in os.listdir(KEPT):
            os.remove(os.path.join(KEPT, old))
        for name, content in made.items():
            with open(os.path.join(KEPT, name), "wb") as f:
                f.write(content)
        print(f"outputs.py: {len(made)} outputs written to {KEPT}")
        return 0
    differ = []
    for name, content in sorted(made.items()):
        kept_path = os.path.join(KEPT, name)
        kept = open(kept_path, "rb").read() if os.path.exists(kept_path) else None
        if kept != content:
            differ.append(name)
            with open(os.path.join(tempfile.gettempdir(), "now-" + name), "wb") as f:
                f.write(content)
    missing = sorted(set(os.listdir(KEPT)) - set(made))
    for name in differ:
        print(f"outputs.py: {name} differs from the kept one (now: {tempfile.gettempdir()}/now-{name})")
    for name in missing:
        print(f"outputs.py: {name} is kept but no longer made")
    return 1 if differ or missing else 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("check", "regenerate"):
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
