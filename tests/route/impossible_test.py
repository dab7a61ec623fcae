"""zemras-route on routes whose figures cannot be a trench: a section whose
volume comes out negative is an error of that section, named with its
pickets, the volume and the inputs to check; the program exits with 1 and
writes nothing. A good route beside them is exported as always.

    impossible_test.py [unittest arguments]   with ZEMRAS_ROUTE=<program>
"""
import os
import shutil
import subprocess
import tempfile
import unittest

PROGRAM = os.environ["ZEMRAS_ROUTE"]
# The project's example route's defaults.
DEFAULTS = {"--pipe": "plastic", "--bottom-width": "0,8", "--slope": "0,5", "--diameter": "315", "--sand": "0,1"}
BACKFILL_CAUSE = ("трубопровод и песок не помещаются в траншее; "
                  "проверьте глубину, ширину по дну, диаметр и песок.\n")

# A good first section at depth 2, then the second section as given: its
# depth at both pickets, its diameter and sand cells, and the message's end.
CASES = [
    ("depth 0", "0", ("", ""), "объем «Обратная засыпка» отрицателен (−106,41125 м3): " + BACKFILL_CAUSE),
    ("a 5000 mm pipe in a 0,8 m trench", "2", ("5000", ""),
     "объем «Обратная засыпка» отрицателен (−1600,5 м3): " + BACKFILL_CAUSE),
    ("3 m of sand in a 0,5 m trench", "0,5", ("", "3"),
     "объем «Обратная засыпка» отрицателен (−285,91125 м3): " + BACKFILL_CAUSE),
]


def route_csv(depth, cells):
    diameter, sand = cells
    return (f"ПК;Глубина;Диаметр;Песок\nПК0+00;2;;\nПК1+00;{depth};{diameter};{sand}\nПК2+00;{depth};;\n"
            .encode("utf-8"))


class Impossible(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zemras-route-impossible-")
        self.addCleanup(shutil.rmtree, self.dir)

    def run_program(self, depth, cells, out):
        with open(os.path.join(self.dir, "r.csv"), "wb") as f:
            f.write(route_csv(depth, cells))
        args = [PROGRAM, "--export-filename=" + out] + [f"{k}={v}" for k, v in DEFAULTS.items()] + ["r.csv"]
        return subprocess.run(args, capture_output=True, cwd=self.dir, timeout=300)

    def test_a_negative_volume_is_the_sections_error_and_nothing_is_written(self):
        for name, depth, cells, message in CASES:
            for out in ("bill.csv", "bill.xlsx", "bill.pdf", "-"):
                with self.subTest(name, out=out):
                    done = self.run_program(depth, cells, out)
                    self.assertEqual(done.returncode, 1, done.stderr.decode())
                    self.assertEqual(done.stdout, b"")
                    self.assertEqual(done.stderr.decode("utf-8"),
                                     "zemras-route: r.csv: участок 2 (начинается в строке 3), ПК1+00 – ПК2+00: "
                                     + message)
                    self.assertEqual(os.listdir(self.dir), ["r.csv"])

    def test_a_good_route_beside_them_is_exported(self):
        done = self.run_program("2", ("", ""), "bill.csv")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        with open(os.path.join(self.dir, "bill.csv"), encoding="utf-8-sig") as f:
            rows = [line.split(";") for line in f.read().splitlines()]
        self.assertEqual([row[0] for row in rows], ["№", "1", "2", "Итого"])
        volumes = [row[13:] for row in rows[1:]]
        self.assertEqual(volumes[1], ["349,2", "10,8", "253,58875", "90,6183665625", "7,7928834375", "8", "7,7928834375"])
        self.assertEqual(volumes[2], ["698,4", "21,6", "507,1775", "181,236733125", "15,585766875", "16", "15,585766875"])


if __name__ == "__main__":
    unittest.main()
