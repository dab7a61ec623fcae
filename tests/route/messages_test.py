"""zemras-route's messages, through the real program on crafted files and
command lines: a text it quotes (a cell, a key, an option's value, a file
name) is short and visible, every message is Russian, and the readers'
checks refuse what they must.

    messages_test.py [unittest arguments]   with ZEMRAS_ROUTE=<program>
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

PROGRAM = os.environ["ZEMRAS_ROUTE"]
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
DEFAULTS = ["--bottom-width=1", "--slope=0,5", "--diameter=200", "--sand=0,1", "--pipe=plastic"]
SHOWN_LENGTH = 40

# What a terminal or a label would act on instead of showing: C0 controls
# (the message's own line end aside), DEL, C1 controls, the bidirectional
# controls and the line and paragraph separators.
INVISIBLE = re.compile("[\x00-\x09\x0b-\x1f\x7f-\x9f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069\u2028\u2029]")


def run(args, cwd):
    done = subprocess.run([PROGRAM] + args, capture_output=True, cwd=cwd, timeout=300)
    return done.returncode, done.stdout, done.stderr


def csv_cell(text):
    return '"' + text.replace('"', '""') + '"'


def route_csv(depth="1", header="ПК;Глубина"):
    """A route of two pickets, the first depth given."""
    return f"{header}\nПК0+00;{csv_cell(depth)}\nПК1+00;1\n".encode("utf-8")


def route_file(**keys):
    """A .zroute of two pickets, its keys replaced or added as given."""
    document = {"format": "zemras-route", "version": 1, "columns": ["ПК", "Глубина"],
                "rows": [["ПК0+00", "1"], ["ПК1+00", "1"]]}
    document.update(keys)
    return json.dumps(document, ensure_ascii=False, indent=1).encode("utf-8")


class MessageTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zemras-route-messages-")
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def message(self, args, status=1):
        """stderr of a run that fails with status, checked to be one visible
        line per message, in UTF-8, each quoted text short; as text."""
        code, stdout, stderr = run(args, cwd=self.dir)
        self.assertEqual((code, stdout), (status, b""), stderr[:2000])
        text = stderr.decode("utf-8")  # strict: no stray byte, no half of a character
        self.assertIsNone(INVISIBLE.search(text), ascii(text[:2000]))
        self.assertTrue(text.endswith("\n"))
        for quoted in re.findall("«([^»]*)»", text):
            self.assertLessEqual(len(quoted), SHOWN_LENGTH, quoted)
        return text

    def depth_message(self, depth):
        self.write("r.csv", route_csv(depth))
        return self.message(["--export-filename=-", *DEFAULTS, "r.csv"])


# A depth cell as typed, and how a message quotes it.
SHOWN_CELLS = [
    ("2м", "2м"),
    ("1\x1b]0;title\x07\x1b[2J", r"1\x1B]0;title\x07\x1B[2J"),
    ("2\x00", r"2\x00"),
    ("\x7f3", r"\x7F3"),
    ("a\tb", r"a\x09b"),
    ("line\nbreak\r", r"line\x0Abreak\x0D"),
    ("4\u009b", r"4\u009B"),
    ("\u202eabc\u202a", r"\u202Eabc\u202A"),
    ("\u2066x\u2069\u200f\u061c", r"\u2066x\u2069\u200F\u061C"),
    ("x\u2028y", r"x\u2028y"),
    ("x" * 40, "x" * 40),
    ("x" * 41, "x" * 20 + "…" + "x" * 19),
    ("6" * 20 + "\x1b" + "7" * 20, "6" * 20 + "…" + "7" * 19),
    ("\x1b" * 30, r"\x1B" * 5 + "…" + r"\x1B" * 4),
    ("😀" * 41, "😀" * 20 + "…" + "😀" * 19),
    # Cut between user-perceived characters: flags and accented letters whole.
    ("🇷🇺" * 30, "🇷🇺" * 10 + "…" + "🇷🇺" * 9),
    ("е\u0301" * 30, "е\u0301" * 10 + "…" + "е\u0301" * 9),
]


class Quoting(MessageTest):
    def test_a_cell_is_quoted_visible_and_cut(self):
        for depth, shown in SHOWN_CELLS:
            with self.subTest(depth=ascii(depth)):
                self.assertIn(f"r.csv: строка 2, столбец 2 (Глубина): «{shown}» — не число.\n", self.depth_message(depth))

    def test_a_50_mb_cell_gives_a_one_line_message(self):
        text = self.depth_message("1," + "5" * 50_000_000 + "м")
        self.assertEqual(text, "zemras-route: r.csv: строка 2, столбец 2 (Глубина): "
                               "«1," + "5" * 18 + "…" + "5" * 18 + "м» — не число.\n")

    def test_texts_of_every_reader_and_option_are_quoted(self):
        esc = "\x1b[2J\x1b[31m\x07"
        shown = r"\x1B[2J\x1B[31m\x07"
        long = "ж" * 10_000
        long_shown = "ж" * 20 + "…" + "ж" * 19
        self.write("columns.csv", route_csv(header="ПК;Глубина;Диаметр " + esc))
        self.write("key.zroute", route_file(**{esc: 1}))
        self.write("default.zroute", route_file(defaults={long: "1"}))
        self.write("column.zroute", route_file(columns=["ПК", "Глубина", esc]))
        self.write("pipe.csv", f"ПК;Трубы;Глубина\nПК0+00;{esc};1\nПК1+00;;1\n".encode())
        cases = [
            (["--export-filename=-", *DEFAULTS, "columns.csv"], 1, f"неизвестные столбцы: «Диаметр {shown}» (столбец 3, похоже на «Диаметр»)"),
            (["--export-filename=-", *DEFAULTS, "key.zroute"], 1, f"key.zroute: ключ «{shown}»: "),
            (["--export-filename=-", *DEFAULTS, "default.zroute"], 1, f"«defaults», ключ «{long_shown}»: не параметр участка"),
            (["--export-filename=-", *DEFAULTS, "column.zroute"], 1, f"«columns», элемент 3: неизвестный столбец «{shown}»."),
            (["--export-filename=-", *DEFAULTS, "pipe.csv"], 1,
             f"pipe.csv: строка 2, столбец 2 (Трубы): «{shown}» — ожидается «пластик» или «сталь»."),
            (["--export-filename=-", "--" + long, "r.csv"], 2, f"неизвестный параметр «{long_shown}»"),
            (["--export-filename=-", "--colour" + esc, "--size", "r.csv"], 2,
             f"неизвестные параметры: «colour{shown}», «size»"),
            (["--export-filename=-", "--pipe=" + esc, "r.csv"], 2, f"--pipe: «{shown}» — ожидается plastic или steel"),
            (["--export-filename=-", "--export-type=" + long, "r.csv"], 2, f"--export-type: «{long_shown}» — ожидается"),
            (["--export-filename=" + long + esc, "r.csv"], 2, f"вид ведомости не ясен из имени «{long_shown[:21]}{shown}»"),
            (["--export-filename=-", "--slope=" + esc, "r.csv"], 2, f"--slope: «{shown}» — не число"),
        ]
        for args, status, expected in cases:
            with self.subTest(args=ascii(args)[:200]):
                self.assertIn(expected, self.message(args, status))

    def test_file_names_are_shown_visible_and_cut(self):
        self.write("r.csv", route_csv("2м"))
        os.mkdir(os.path.join(self.dir, "д" * 100))
        cases = [
            ("трасса\x1b[2J\u202e.csv", "трасса\\x1B[2J\\u202E.csv"),
            ("т" * 100 + ".csv", "т" * 20 + "…" + "т" * 15 + ".csv"),
            ("д" * 100 + "/r.csv", "д" * 20 + "…" + "д" * 13 + "/r.csv"),
        ]
        for name, shown in cases:
            with self.subTest(name=ascii(name)):
                if not os.path.exists(os.path.join(self.dir, name)):
                    shutil.copy(os.path.join(self.dir, "r.csv"), os.path.join(self.dir, name))
                text = self.message(["--export-filename=-", *DEFAULTS, name])
                self.assertEqual(text, f"zemras-route: {shown}: строка 2, столбец 2 (Глубина): «2м» — не число.\n")
        # The bill's own file, when it cannot be written, is named so too.
        self.write("good.csv", route_csv())
        text = self.message(["--export-filename=" + "нет\x1b/" + "б" * 50 + ".csv", *DEFAULTS, "good.csv"])
        self.assertTrue(text.startswith("zemras-route: нет\\x1B/" + "б" * 12 + "…" + "б" * 15 + ".csv: "), text)


# A text that is no number, and a number beyond the double's range, named
# where they stand; the core's English never shows.
RUSSIAN_MESSAGES = [
    ("r.csv", route_csv("2м"), DEFAULTS, 1, "r.csv: строка 2, столбец 2 (Глубина): «2м» — не число."),
    ("r.csv", route_csv(""), DEFAULTS, 1, "r.csv: строка 2, столбец 2 (Глубина): «» — не число."),
    ("r.csv", route_csv("1e400"), DEFAULTS, 1, "r.csv: строка 2, столбец 2 (Глубина): «1e400» — слишком большое число."),
    ("w.csv", "ПК;Глубина;Ширина по дну\nПК0;1;0,8x\nПК1;1;\n".encode(), DEFAULTS, 1,
     "w.csv: строка 2, столбец 3 (Ширина по дну): «0,8x» — не число."),
    ("d.zroute", route_file(defaults={"Откос": "2м"}), DEFAULTS[:1] + DEFAULTS[2:], 1,
     "d.zroute: значение по умолчанию «Откос»: «2м» — не число."),
    ("r.csv", route_csv(), ["--slope=2м"], 2, "zemras-route: --slope: «2м» — не число\n"),
    ("r.csv", route_csv(), ["--diameter=1e400"], 2, "zemras-route: --diameter: «1e400» — слишком большое число\n"),
    ("o.csv", open(os.path.join(FIXTURES, "bad", "overflow.csv"), "rb").read(), DEFAULTS, 1,
     "o.csv: участок 1 (начинается в строке 2): переполнение при расчете: числа участка слишком велики."),
]


class RussianMessages(MessageTest):
    def test_bad_numbers_are_said_in_russian_at_their_place(self):
        for name, data, options, status, expected in RUSSIAN_MESSAGES:
            with self.subTest(expected=expected):
                self.write(name, data)
                text = self.message(["--export-filename=-", *options, name], status)
                self.assertIn(expected, text)
                self.assertNotRegex(text, "floating point|valid|overflow")


# The .zroute reader's and the chainage's checks: a file each refuses.
REFUSED_FILES = [
    ("v0.zroute", route_file(version=0), "v0.zroute: ключ «version»: версия должна быть целым числом от 1."),
    ("v-1.zroute", route_file(version=-1), "v-1.zroute: ключ «version»: версия должна быть целым числом от 1."),
    ("depth.zroute", route_file(defaults={"Откос": "0,5", "Глубина": "1"}),
     "depth.zroute: «defaults», ключ «Глубина»: не параметр участка: допустимы «Ширина по дну», «Откос», "
     "«Диаметр», «Песок», «Трубы», «Колодцы»."),
    ("pk.zroute", route_file(defaults={"ПК": "1"}), "pk.zroute: «defaults», ключ «ПК»: не параметр участка"),
    ("far.csv", "ПК;Глубина\nПК0+00;1\nПК10000000000000000+00;1\n".encode(),
     "far.csv: строка 3, столбец 1 (ПК): «ПК10000000000000000+00» — не пикет"),
    ("metres.csv", "ПК;Глубина\n0;1\n1000000000000000000;1\n".encode(),
     "metres.csv: строка 3, столбец 1 (ПК): «1000000000000000000» — не пикет"),
]


class RouteFileChecks(MessageTest):
    def test_each_check_refuses_its_file(self):
        for name, data, expected in REFUSED_FILES:
            with self.subTest(name=name):
                self.write(name, data)
                self.assertIn(expected, self.message(["--export-filename=-", *DEFAULTS, name]))

    def test_what_lies_just_inside_the_checks_is_read(self):
        files = [
            ("v1.zroute", route_file(version=1)),
            ("defaults.zroute", route_file(defaults={"Откос": "0,5", "Трубы": "сталь"})),
            ("near.csv", "ПК;Глубина\nПК0+00;1\nПК9999999999999999+99;1\n".encode()),
            ("metres.csv", "ПК;Глубина\n0;1\n999999999999999999;1\n".encode()),
        ]
        for name, data in files:
            with self.subTest(name=name):
                self.write(name, data)
                status, stdout, stderr = run(["--export-filename=-", *DEFAULTS, name], cwd=self.dir)
                self.assertEqual((status, stderr), (0, b""))
                self.assertIn("Итого".encode(), stdout)

    def test_a_json_error_column_counts_characters(self):
        # The same fault after Cyrillic names and after Latin ones of as many
        # characters: the same column.
        line = '{"format": "zemras-route", "version": 1, "columns": ["%s", "%s"] "rows": []}\n'
        columns = {}
        for name, words in (("cyrillic.zroute", ("ПК", "Глубина")), ("latin.zroute", ("PK", "Glubina"))):
            self.write(name, (line % words).encode())
            text = self.message(["--export-filename=-", *DEFAULTS, name])
            columns[name] = int(re.search(r": строка 1, столбец (\d+): ", text).group(1))
        self.assertEqual(columns["cyrillic.zroute"], columns["latin.zroute"])
        rows = (line % ("PK", "Glubina")).index('"rows"')
        self.assertTrue(rows < columns["latin.zroute"] <= rows + len('"rows"'), columns)


if __name__ == "__main__":
    unittest.main()
