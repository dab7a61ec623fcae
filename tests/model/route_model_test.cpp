// The route model: CSV as spreadsheets write it, the .zroute file, and the
// bill computed section by section as an editor keeps it.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/Csv.h"
#include "model/RouteBill.h"
#include "model/RouteCsv.h"
#include "model/RouteDocument.h"
#include "model/RouteFile.h"
#include "tests/model/SampleRoutes.h"
#include "route_alphabet.h"
#include "zemras/numtext.h"

namespace zemras::route {
namespace {

// Makes bytes that are not valid UTF-8 printable in failure messages: 0xCF gives 12 and 15, so
// "cf". The cast to unsigned char matters, since where char is signed 0xCF is negative and the
// shift would give an index before the digits.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return hex;
}

// ---- CSV ------------------------------------------------------------------

struct Record {
    std::vector<std::string> fields;
    int line;
    // Lets EXPECT_EQ compare whole vectors of records, fields and line together.
    friend bool operator==(const Record&, const Record&) = default;
};

// GoogleTest finds this by its name and the argument's namespace, and uses it to print a record in
// a failure. The brackets show empty fields and blanks at the ends.
void PrintTo(const Record& r, std::ostream* out) {
    *out << "line " << r.line << ":";
    for (const std::string& f : r.fields) *out << " [" << f << "]";
}

// Collects records until next() returns false. A syntax error is not caught here but passes to the
// caller, and the records read before it are lost.
std::vector<Record> ReadAll(const std::string& text, char delimiter = ';') {
    CsvReader reader(text, delimiter);
    std::vector<Record> records;
    // One record serves all the calls of next(), so its fields are copied into the list before the
    // following call overwrites them.
    CsvRecord record;
    while (reader.next(record)) records.push_back({record.fields, record.line});
    return records;
}

struct CsvCase {
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // ASCII letters, digits and underscores.
    const char* name;
    const char* text;
    std::vector<Record> records;
};

// A line break ends a record and does not start another, so "a\rb\r" is two records. An empty line
// between two others is still a record, of one empty field, which keeps the line numbers true.
// Quotes have a meaning only when they open a field; later in it they are plain text.
const CsvCase kCsvCases[] = {
    {"CrlfLines", "a;b\r\nc;d\r\n", {{{"a", "b"}, 1}, {{"c", "d"}, 2}}},
    {"NoLineBreakAtTheEnd", "a;b\nc;d", {{{"a", "b"}, 1}, {{"c", "d"}, 2}}},
    {"LoneCarriageReturns", "a\rb\r", {{{"a"}, 1}, {{"b"}, 2}}},
    {"QuotedDelimiterAndQuotes", "\"x;y\";\"he said \"\"hi\"\"\"\n", {{{"x;y", "he said \"hi\""}, 1}}},
    {"LineBreakInsideQuotes", "\"two\r\nlines\";z\r\nnext;1\r\n", {{{"two\r\nlines", "z"}, 1}, {{"next", "1"}, 3}}},
    {"EmptyFields", ";;\n\"\"\n", {{{"", "", ""}, 1}, {{""}, 2}}},
    {"BlankLineIsAnEmptyRecord", "a\r\n\r\nb\r\n", {{{"a"}, 1}, {{""}, 2}, {{"b"}, 3}}},
    {"QuoteInsideAnUnquotedFieldIsText", "ab\"c;d\n", {{{"ab\"c", "d"}, 1}}},
    {"BlanksKept", " a ; b \n", {{{" a ", " b "}, 1}}},
};

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvReading, RecordsWithTheirLines) { EXPECT_EQ(ReadAll(std::string(GetParam().text)), GetParam().records); }

INSTANTIATE_TEST_SUITE_P(Csv, CsvReading, ::testing::ValuesIn(kCsvCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Csv, SyntaxErrorsNameLineAndColumn) {
    struct Bad {
        const char* text;
        int line;
        int column;
        const char* message;
    };
    const Bad kBad[] = {
        {"\"abc", 1, 1, "кавычка открыта и не закрыта до конца файла"},
        {"x\ny;\"a\nb", 2, 2, "кавычка открыта и не закрыта до конца файла"},
        {"a;\"b\"c\n", 1, 2, "после закрывающей кавычки идет текст, а не разделитель"},
        {"a\n\"x\ny\"z;1", 3, 1, "после закрывающей кавычки идет текст, а не разделитель"},
    };
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.text);
        try {
            ReadAll(std::string(b.text));
            ADD_FAILURE() << "read";
        } catch (const CsvSyntaxError& e) {
            EXPECT_EQ(e.line, b.line);
            EXPECT_EQ(e.column, b.column);
            EXPECT_EQ(e.message, std::string(b.message));
        }
    }
}

TEST(Csv, DelimiterFromTheHeaderLine) {
    // Only the header record counts: "a,b\nc;d;e" gives a comma in spite of the semicolons below
    // it. Delimiters inside quotes are passed over, and a quoted line break does not end the
    // header. With one of each the semicolon wins over the comma, and so does the tab; a header
    // without any gives the semicolon.
    const std::pair<const char*, char> kCases[] = {
        {"ПК;Глубина", ';'}, {"ПК,Глубина", ','}, {"ПК\tГлубина", '\t'}, {"\"a;b\",c", ','},         {"ПК", ';'},
        {"a,b;c", ';'},      {"a\tb,c", '\t'},    {"a,b\nc;d;e", ','},   {"\"x\ny;z\",a,b\nc", ','},
    };
    for (const auto& [text, delimiter] : kCases) {
        EXPECT_EQ(DetectCsvDelimiter(text), delimiter) << text;
    }
}

// The test DecodeSpreadsheetText applies to a header to tell whether an encoding makes sense of
// it. The comparison is exact, so case and blanks are not forgiven here. The check for no fields
// comes first because the next one reads field 0.
bool NamesPicket(const CsvRecord& header) { return !header.fields.empty() && header.fields[0] == std::string("ПК"); }

TEST(Csv, TextIsInTheEncodingTheHeaderReadsIn) {
    // The bytes CF CA are no valid UTF-8 but read as the picket heading in Windows-1251, which
    // settles the encoding of the whole text. One leading mark is taken off. Blank records before
    // the header are skipped in the search for it, yet stay in the result, so that later line
    // numbers still match the file.
    const std::pair<std::string, std::string> kCases[] = {
        {"\xEF\xBB\xBFПК;ё", std::string("ПК;ё")},
        {"ПК;ё", std::string("ПК;ё")},
        {"\xCF\xCA;\xB8;\xB9;\xA8", std::string("ПК;ё;№;Ё")},
        // A U+FEFF after the mark is the first cell's own.
        {"\xEF\xBB\xBF\xEF\xBB\xBFПК", std::string("\uFEFFПК")},
        {"\xEF\xBB\xBF", std::string()},
        // Blank lines before the header; the header read in Windows-1251.
        {"\r\n;\r\n\xCF\xCA;\xC3\r\nx", std::string("\r\n;\r\nПК;Г\r\nx")},
        // A header that reads in neither, and is no UTF-8: Windows-1251.
        {"\xC0;b\n\xFF", std::string("А;b\nя")},
    };
    for (const auto& [bytes, text] : kCases) {
        EXPECT_EQ(DecodeSpreadsheetText(bytes, NamesPicket), text) << Hex(bytes);
    }
    // 0x98 is the one byte Windows-1251 leaves unassigned, so it maps to the replacement
    // character; ASCII bytes map to themselves.
    EXPECT_EQ(Windows1251Char(0x98), u'\uFFFD');
    EXPECT_EQ(Windows1251Char(0x41), u'A');
}

TEST(Csv, AByteThatIsNoTextIsNamedByLineAndColumn) {
    struct Bad {
        std::string bytes;
        int line;
        // A position in characters here, whereas for faults in quoting the same member of
        // CsvSyntaxError holds a field number.
        int column;
        const char* message;
    };
    const Bad kBad[] = {
        // A UTF-8 header: one bad byte further on does not make the file
        // Windows-1251. Columns count characters, the bad byte as one.
        {"ПК;Глубина\r\nПК0;2\r\nПК1;\xD1\x81\xD1\x82\xE0\xEB\xFC", 3, 7,
         "байт 0xE0 — не UTF-8, а строка заголовка записана в UTF-8"},
        {"ПК\ra\r\nб\nвг\xFF", 4, 3, "байт 0xFF — не UTF-8, а строка заголовка записана в UTF-8"},
        {"\"П\nК\"\n\xC0\x80", 3, 1, "байт 0xC0 — не UTF-8, а строка заголовка записана в UTF-8"},
        {"ПК;\xED\xA0\x80", 1, 4, "байт 0xED — не UTF-8, а строка заголовка записана в UTF-8"},
        {"ПК;\xE2\x82", 1, 4, "байт 0xE2 — не UTF-8, а строка заголовка записана в UTF-8"},
        // Marked as UTF-8, written in Windows-1251.
        {"\xEF\xBB\xBF\xCF\xCA;\xC3\xEB\xF3\xE1\xE8\xED\xE0", 1, 1,
         "байт 0xCF — не UTF-8, хотя файл начинается с метки UTF-8 (BOM): похоже, он в Windows-1251"},
        {"\xEF\xBB\xBFПК;Глубина\r\nПК0;\xEB", 2, 5,
         "байт 0xEB — не UTF-8, хотя файл начинается с метки UTF-8 (BOM): похоже, он в Windows-1251"},
        // A Windows-1251 header: the one byte that is no character there.
        {"\xCF\xCA;x\n\xE0\x98", 2, 2, "байт 0x98 — не знак Windows-1251, а строка заголовка записана в ней"},
    };
    for (const Bad& b : kBad) {
        SCOPED_TRACE(Hex(b.bytes));
        try {
            DecodeSpreadsheetText(b.bytes, NamesPicket);
            ADD_FAILURE() << "read";
        } catch (const CsvSyntaxError& e) {
            EXPECT_EQ(e.line, b.line);
            EXPECT_EQ(e.column, b.column);
            EXPECT_EQ(e.message, std::string(b.message));
        }
    }
}

TEST(Csv, FieldsWrittenAsTheyReadBack) {
    // Quotes are added only for the delimiter in use, a quote or a line break. The comma and the
    // tab stay bare because the delimiter here is the semicolon.
    const std::pair<std::string, std::string> kCases[] = {
        {"plain", "plain"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"tab\tand,comma", "tab\tand,comma"},
    };
    for (const auto& [text, written] : kCases) {
        std::string out;
        AppendCsvField(out, text, ';');
        EXPECT_EQ(out, written);
        // Reading must give one record with the one field, so a line break or a quote in the text
        // must not split it.
        EXPECT_EQ(ReadAll(std::string(out)), (std::vector<Record>{{{std::string(text)}, 1}}));
    }
    std::string quoted;
    // The last argument asks for quotes even where the text needs none, which makes an empty field
    // visible in the file.
    AppendCsvField(quoted, "", ';', true);
    EXPECT_EQ(quoted, "\"\"");
}

// ---- A row's cells --------------------------------------------------------------

// The cells kept in one text: a cell written anywhere, longer or shorter,
// emptied, or grown past the room of the string itself, leaves the others
// as they were; a cell's own text written to another reads back; a row
// moved from is empty.
TEST(RowCells, ACellWrittenAnywhereLeavesTheOthersAsTheyWere) {
    const std::string longText = "примечание к пикету, длиннее места в самой строке";
    // The order is chosen so that cells change length while others lie on both sides of them: cell
    // 0 is filled, emptied and filled again with a longer text while cells 3 and 7 hold theirs,
    // and cell 3 goes from short to long to empty to short.
    const std::vector<std::pair<std::size_t, std::string>> writes = {
        {7, "нет"}, {0, "ПК0+00"}, {3, "0,5"}, {0, ""},    {0, "ПК12+35,5"}, {3, longText},
        {1, "2,5"}, {3, ""},       {7, ""},    {5, "0,1"}, {4, "315"},       {3, "1,25"},
    };
    // The plain array of separate texts is the reference: the same writes go to both, and they
    // must agree after each one.
    RouteCells expected;
    RowCells cells;
    const auto same = [&](const std::string& after) {
        for (std::size_t k = 0; k < cells.size(); ++k) ASSERT_EQ(cells[k], expected[k]) << after << ", cell " << k;
        // Compared with a row built in one go from the same texts, so equality must not depend on
        // the order of the writes or on room left over from longer texts.
        EXPECT_EQ(cells, RowCells(expected)) << after;
    };
    for (const auto& [column, text] : writes) {
        cells.Set(column, text);
        expected[column] = text;
        same("after writing cell " + std::to_string(column));
    }
    // Source and target are cells of one row, which keeps its cells in a single text. Cell 6 must
    // get "1,25", the last text written to cell 3, even though the write changes the text the
    // source belongs to.
    cells.Set(6, cells[3]);
    expected[6] = expected[3];
    same("after a cell's own text");
    const RowCells moved = std::move(cells);
    // Reading the row after the move is intended. The standard leaves a moved-from string
    // unspecified, so being empty is a promise of RowCells itself, and this loop holds it to that.
    for (std::size_t k = 0; k < cells.size(); ++k) EXPECT_TRUE(cells[k].empty()) << k;
    EXPECT_EQ(moved, RowCells(expected));
}

// ---- Route CSV -----------------------------------------------------------------

TEST(RouteCsv, ColumnsByNameInAnyOrderAndCellsAsTyped) {
    const RouteDocument d = ParseRouteCsv(
        "\r\n Трубы ;ГЛУБИНА;пк;;ширина ПО дну\r\nсталь; 2,5 ;ПК0;;\r\n;;;;\r\n;3;\"ПК1+00\"\r\n", "r.csv");
    EXPECT_EQ(d.fileName, "r.csv");
    // Indexed by route column, each entry is the column's place in the file counted from 1, or 0
    // when the file lacks it. The picket heading is third here, so entry 0 is 3; the pipes come
    // first, so entry 6 is 1. The nameless fourth column is ignored.
    EXPECT_EQ(d.fileColumn, (std::array<int, kRouteColumnCount>{3, 2, 5, 0, 0, 0, 1, 0}));
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0].line, 3);
    // Blanks round a heading are ignored, but blanks round a cell are kept as typed.
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Depth)], " 2,5 ");
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Pipe)], "сталь");
    EXPECT_EQ(d.rows[1].line, 5);
    EXPECT_EQ(d.rows[1].cells[Index(RouteColumn::Chainage)], "ПК1+00");
    EXPECT_TRUE(d.rows[1].cells[Index(RouteColumn::BottomWidth)].empty());
    // A CSV file has no place for default parameters, so they come out empty.
    for (const std::string& text : d.defaults) EXPECT_TRUE(text.empty());
}

TEST(RouteCsv, ColumnNames) {
    EXPECT_EQ(RouteColumnNamed("  пк "), RouteColumn::Chainage);
    EXPECT_EQ(RouteColumnNamed("ширина по ДНУ"), RouteColumn::BottomWidth);
    EXPECT_EQ(RouteColumnNamed("\tКОЛОДЦЫ"), RouteColumn::Wells);
    // A part of a heading is not accepted, and neither is a doubled blank inside it: only case and
    // the blanks at the ends are forgiven.
    EXPECT_EQ(RouteColumnNamed("Ширина"), std::nullopt);
    EXPECT_EQ(RouteColumnNamed("ширина  по дну"), std::nullopt);
    // The name written for a column must be recognised as that same column, or a saved route would
    // not open again.
    for (int k = 0; k < kRouteColumnCount; ++k) {
        EXPECT_EQ(RouteColumnNamed(RouteColumnName(static_cast<RouteColumn>(k))), static_cast<RouteColumn>(k));
    }
}

TEST(RouteCsv, ACellLosesOneLeadingTextMark) {
    // One apostrophe is taken off and no more, so "''2,5" keeps its second. It is removed after
    // the quotes are undone, which is why "\"'=1;2\"" gives "=1;2". In the last cell the blank
    // after the mark stays.
    const RouteDocument d = ParseRouteCsv("ПК;Глубина;Трубы\r\n'ПК0;''2,5;'\r\n\"'=1;2\";x;' \r\n", "r.csv");
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Chainage)], "ПК0");
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Depth)], "'2,5");
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Pipe)], "");
    EXPECT_EQ(d.rows[1].cells[Index(RouteColumn::Chainage)], "=1;2");
    EXPECT_EQ(d.rows[1].cells[Index(RouteColumn::Pipe)], " ");
    // A row of nothing but a text mark is a blank row.
    EXPECT_EQ(ParseRouteCsv("ПК;Глубина\r\n';\r\n", "r.csv").rows.size(), 0u);
}

// The route's CSV as a spreadsheet opens it: the second line's first cell,
// as written.
std::string WrittenCell(const std::string& cell) {
    RouteDocument d;
    RouteRow row;
    row.cells.Set(0, cell);
    // A known second cell gives the search below something to find: the row goes on with ";1;;"
    // right after the first cell. The cell under test must not contain that sequence itself.
    row.cells.Set(1, std::string("1"));
    d.rows.push_back(row);
    const std::string text = RouteCsvText(d);
    // Adding 2 steps over the header's "\r\n" to the first character of the row.
    const std::size_t start = text.find("\r\n") + 2;
    return text.substr(start, text.find(";1;;", start) - start);
}

TEST(RouteCsv, CellsASpreadsheetWouldTakeForFormulasAreWrittenAsText) {
    // An apostrophe goes before a text that starts with an equals sign, an at sign, a plus, a
    // minus, a tab or a carriage return, unless the text is a number. A text that starts with an
    // apostrophe gets one more, since reading takes one off: "'5" is written as "''5" and comes
    // back as "'5". Quoting is applied after that, so the added mark ends up inside the quotes.
    const std::pair<const char*, const char*> kCases[] = {
        {"=HYPERLINK(\"http://example.org\")", "\"'=HYPERLINK(\"\"http://example.org\"\")\""},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"+7 900", "'+7 900"},
        {"-", "'-"},
        {"-x", "'-x"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"'", "''"},
        {"'5", "''5"},
        // Numbers, under either separator, stay numbers.
        {"-1,5", "-1,5"},
        {"-1.5", "-1.5"},
        {"+2", "+2"},
        {"-1e3", "-1e3"},
        // Only the first character counts.
        {" =1", " =1"},
        {"ПК0+00", "ПК0+00"},
        {"a=b", "a=b"},
        {"", ""},
    };
    // Neither the C library's locale nor the program's separator changes it.
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (char separator : {',', '.'}) {
            // Both settings belong to the whole process. The number test must take "-1,5" and
            // "-1.5" alike as numbers under each pair of them.
            zemras::SetDecimalSeparator(separator);
            for (const auto& [cell, written] : kCases) {
                EXPECT_EQ(WrittenCell(std::string(cell)), written) << cell << " under " << locale << ", " << separator;
            }
        }
    }
    // Puts the process back to the plain locale and the point, so that tests run later do not
    // depend on this one.
    std::setlocale(LC_ALL, "C");
    zemras::SetDecimalSeparator('.');
}

TEST(RouteCsv, EveryRowReadsBackAsWritten) {
    RouteDocument d;
    const std::vector<RouteCells> rows = {
        {"ПК0", "=1+1", "'", "@x", "-1,5", "a;b", "\"q\"", "two\r\nlines"},
        {"", "", "", "", "", "", "", ""},  // blank rows stay rows
        {" ", "\t", "", "", "", "", "", "\n"},
        {"\uFEFFПК1", "\r", "\U0001F600", "", "", "", "", "  '  "},
    };
    // Reading drops a row of bare semicolons, so the equal row counts below also show that the
    // writer makes its own blank rows distinguishable from those.
    for (const RouteCells& cells : rows) d.rows.push_back({cells, 0, {}});
    // A NUL cannot go in through a literal in the list above, because the string would end there.
    // The text is built with its length instead.
    d.rows[3].cells.Set(3, std::string(1, '\0') + "x");
    const std::string text = RouteCsvText(d);
    // The file opens with the UTF-8 mark, and cell 0 of the last row starts with a U+FEFF of its
    // own; the reader must remove the first and keep the second.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBFПК;Глубина;Ширина по дну;Откос;Диаметр;Песок;Трубы;Колодцы\r\n")) << text;
    const RouteDocument read = ParseRouteCsv(text, "r.csv");
    ASSERT_EQ(read.rows.size(), d.rows.size());
    for (std::size_t r = 0; r < d.rows.size(); ++r) EXPECT_EQ(read.rows[r].cells, d.rows[r].cells) << r;
}

// ---- .zroute -------------------------------------------------------------------

RouteDocument Sample() {
    // Defaults are set for two parameters and the others stay empty, so the comparison of defaults
    // also covers empty ones.
    RouteDocument d;
    d.fileName = "sample.zroute";
    d.defaults[Index(RouteColumn::BottomWidth)] = "1,2";
    d.defaults[Index(RouteColumn::Pipe)] = "Сталь";
    const std::vector<RouteCells> rows = {
        {"ПК0+00", "1,8", "", "", "", "", "", ""},
        {"ПК0+35,5", "2.1", "0,9", "0,5", "225", "0,1", "пластик", "да"},
        // Whatever was typed, a bad cell too, survives the file.
        {"ПК1\"+00\\", " 1,9\t", "a\nb", "\x01", "", "", "", ""},
    };
    for (const RouteCells& cells : rows) d.rows.push_back({cells, 0, {}});
    return d;
}

TEST(RouteFile, EveryTypedTextSurvivesTheFile) {
    const RouteDocument d = Sample();
    const std::string bytes = RouteFileBytes(d);
    const RouteDocument read = ParseRouteFile(bytes, "again.zroute");
    EXPECT_EQ(read.fileName, "again.zroute");
    EXPECT_EQ(read.defaults, d.defaults);
    ASSERT_EQ(read.rows.size(), d.rows.size());
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        EXPECT_EQ(read.rows[r].cells, d.rows[r].cells) << r;
        // One row per line, after the six lines of the head.
        EXPECT_EQ(read.rows[r].line, 7 + static_cast<int>(r));
    }
    // The writer puts out all eight columns in their fixed order, used or not, so the places read
    // back run from 1 to 8.
    EXPECT_EQ(read.fileColumn, (std::array<int, kRouteColumnCount>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(RouteFileBytes(read), bytes);
    EXPECT_TRUE(bytes.starts_with("{\n  \"format\": \"zemras-route\",\n  \"version\": 1,\n"));
}

TEST(RouteFile, ColumnsMayComeInAnyOrderAndSome) {
    // The version stands before the format here, so the reader may not depend on the order of the
    // keys. The first row starts on the second line of the text, and that is the line it gets.
    const RouteDocument d = ParseRouteFile(
        R"({"version": 1, "format": "zemras-route", "columns": ["Трубы", "Глубина", "ПК"],
            "rows": [["сталь", "2", "ПК0"],
                     ["", "3", "ПК1"]]})",
        "a.zroute");
    EXPECT_EQ(d.fileColumn, (std::array<int, kRouteColumnCount>{3, 2, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(d.rows[1].cells[Index(RouteColumn::Depth)], "3");
    EXPECT_EQ(d.rows[0].line, 2);
    EXPECT_EQ(d.rows[1].line, 3);
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Pipe)], "сталь");
}

TEST(RouteFile, WhatIsWrongAndWhere) {
    // The valid head has no braces, so that cases can put line breaks before and after it, add
    // keys, or repeat one of its own.
    const char* head = R"("format": "zemras-route", "version": 1, "columns": ["ПК", "Глубина"])";
    const std::pair<std::string, const char*> kBad[] = {
        {"[1, 2]", "f.zroute: файл маршрута должен быть объектом JSON."},
        {"{\n  \"format\": \"zemras-route\",\n  \"rows\": [\n    [\"a\" \"b\"]\n  ]\n}",
         "f.zroute: строка 4, столбец 11: между значениями нет запятой."},
        {R"({"format": "zemras-ruote", "version": 1})",
         "f.zroute: ключ «format»: это не файл маршрута: ожидается формат zemras-route."},
        {R"({"format": "zemras-route", "version": "1"})",
         "f.zroute: ключ «version»: версия должна быть целым числом от 1."},
        {R"({"format": "zemras-route", "version": 1.5})",
         "f.zroute: ключ «version»: версия должна быть целым числом от 1."},
        {R"({"format": "zemras-route", "version": 4})",
         "f.zroute: ключ «version»: файл записан более новой версией программы: версия файла 4, а эта программа читает "
         "версии до 2."},
        {R"({"format": "zemras-route", "version": 3, "columns": ["ПК", "Глубина"], "rows": [], "print": {}})",
         "f.zroute: ключ «version»: файл записан более новой версией программы: версия файла 3, а эта программа читает "
         "версии до 2."},
        {std::string("{") + head + R"(, "rows": [], "colour": 1})",
         "f.zroute: ключ «colour»: файл записан более новой версией программы."},
        {std::string("{\n") + head + ",\n\"rows\": [],\n\"version\": 1}",
         "f.zroute: строка 4: ключ «version» повторяется: он уже есть в строке 2."},
        {std::string("{") + head + ",\n\"defaults\": {\"Откос\": \"1\",\n\"\\u041eткос\": \"2\"}, \"rows\": []}",
         "f.zroute: строка 3: ключ «Откос» повторяется: он уже есть в строке 2."},
        {std::string("{") + head + ",\n\"rows\": [\n[\"ПК0\", \"\\ud83d\"]]}",
         "f.zroute: строка 3, столбец 2, «rows», элемент 1: в тексте половина суррогатной пары: это не символ "
         "Unicode."},
        {std::string("{") + head + R"(, "rows": [], "defaults": {"Трубы": "\udc00x"}})",
         "f.zroute: «defaults», ключ «Трубы»: в тексте половина суррогатной пары: это не символ Unicode."},
        {std::string("{") + head + R"(, "rows": [], "defaults": {"ПК": "1"}})",
         "f.zroute: «defaults», ключ «ПК»: не параметр участка: допустимы «Ширина по дну», «Откос», «Диаметр», "
         "«Песок», «Трубы», «Колодцы»."},
        {std::string("{") + head + R"(, "rows": [], "defaults": {"Откос": 0.5}})",
         "f.zroute: «defaults», ключ «Откос»: ожидается строка."},
        {R"({"format": "zemras-route", "version": 1, "columns": ["ПК"], "rows": []})",
         "f.zroute: ключ «columns»: нет столбца «Глубина»."},
        {R"({"format": "zemras-route", "version": 1, "columns": ["ПК", "Глубина", "пк"], "rows": []})",
         "f.zroute: «columns», элемент 3: столбец «ПК» повторяется."},
        {std::string("{") + head + "}", "f.zroute: ключ «rows»: ожидается массив строк маршрута."},
        // A NUL byte ends no document: after one it is text too many, inside one a fault there.
        {std::string("{}\n\0{\"a\": [", 10), "f.zroute: строка 2, столбец 1: лишний текст после конца документа."},
        {std::string("{\"format\": \"zemras\0-route\"}", 27),
         "f.zroute: строка 1, столбец 19: строка не закрыта кавычкой."},
        {"{\"format\": \"zemras\t-route\"}", "f.zroute: строка 1, столбец 19: недопустимое значение."},
        {std::string("{") + head + ",\n\"rows\": [\n[\"ПК0\", 2]]}",
         "f.zroute: строка 3, столбец 2, «rows», элемент 1: ячейка должна быть строкой."},
    };
    for (const auto& [json, message] : kBad) {
        SCOPED_TRACE(json);
        try {
            ParseRouteFile(json, "f.zroute");
            ADD_FAILURE() << "read";
        } catch (const RouteError& e) {
            EXPECT_EQ(e.text(), std::string(message));
        }
    }
}

TEST(RouteFile, CharactersBeyondTheBmpAndByteOrderMarksSurviveTheFile) {
    RouteDocument d = Sample();
    d.rows[0].cells.Set(Index(RouteColumn::Pipe), std::string("\U0001F600 сталь \U00010348"));
    d.rows[1].cells.Set(Index(RouteColumn::Wells), std::string("\uFEFF"));
    d.rows[2].cells.Set(Index(RouteColumn::Chainage), std::string("\uFEFFПК2\uFEFF"));
    // The last code point and two noncharacters: valid in UTF-8, though a converter might reject
    // or replace them.
    d.defaults[Index(RouteColumn::Slope)] = std::string("\U0010FFFF\uFFFE\uFFFF");
    const std::string bytes = RouteFileBytes(d);
    EXPECT_NE(bytes.find("\"\xF0\x9F\x98\x80 сталь \xF0\x90\x8D\x88\""), std::string::npos)
        << "one character, in four bytes";
    // A failed conversion often leaves question marks. The sample has none of its own, so finding
    // one would mean a character was lost.
    EXPECT_EQ(bytes.find('?'), std::string::npos);
    const RouteDocument read = ParseRouteFile(bytes, "route.zroute");
    EXPECT_EQ(read.defaults, d.defaults);
    ASSERT_EQ(read.rows.size(), d.rows.size());
    for (std::size_t r = 0; r < d.rows.size(); ++r) EXPECT_EQ(read.rows[r].cells, d.rows[r].cells) << r;
}

TEST(RouteFile, AByteOrderMarkOpeningATextIsKept) {
    // As a file written elsewhere has it: raw, not escaped.
    const RouteDocument d = ParseRouteFile(
        "\xEF\xBB\xBF{\"format\": \"zemras-route\", \"version\": 1, \"columns\": [\"ПК\", \"Глубина\"],\n"
        "\"defaults\": {\"Трубы\": \"\xEF\xBB\xBF\xEF\xBB\xBF\"},\n"
        "\"rows\": [[\"\xEF\xBB\xBFПК0\", \"\\n\xEF\xBB\xBF\"]]}",
        "b.zroute");
    EXPECT_EQ(d.defaults[Index(RouteColumn::Pipe)], std::string("\uFEFF\uFEFF"));
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(d.rows[0].line, 3);
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Chainage)], std::string("\uFEFFПК0"));
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Depth)], std::string("\n\uFEFF"));
}

TEST(RouteFile, AFaultAfterAByteOrderMarkIsPlacedInTheFilesOwnText) {
    // The same fault, after U+FEFF and after another character: the same place.
    const auto message = [](const std::string& character) {
        const std::string json =
            "{\"rows\": [\"" + character + "a\", \"" + character + character + "\"\n  \"" + character + "\" 1]}";
        try {
            ParseRouteFile(json, "f.zroute");
        } catch (const RouteError& e) {
            return e.text();
        }
        return std::string();
    };
    // The mark takes three bytes and the other character two, so equal messages mean that columns
    // are counted in characters, and that the mark counts like the rest.
    EXPECT_EQ(message("\xEF\xBB\xBF"), message("\xD0\x96"));
    // Also rules out that the two agree merely because both are empty.
    EXPECT_TRUE(message("\xEF\xBB\xBF").starts_with("f.zroute: строка 2, столбец ")) << message("\xEF\xBB\xBF");
}

// The round trips of the route's files, over random documents: a route read
// from a CSV file reads the same from the .zroute it is saved as, and a
// route written as CSV reads back as the same rows.
TEST(RouteFiles, EveryTextSurvivesEveryRoundTrip) {
    // A fixed seed: the standard defines this generator's output exactly, so a failure comes back
    // in the next run with the same bytes.
    std::mt19937 random(20240601);
    // Hands out the low byte of each random number. The generator is captured by reference, so
    // every round continues the sequence instead of repeating it.
    auto next = [&] { return static_cast<unsigned char>(random()); };
    for (int round = 0; round < 2000; ++round) {
        const RouteDocument d = alphabet::Document(next);
        // On a failure the whole document is printed as .zroute text, from which the case can be
        // rebuilt.
        SCOPED_TRACE(RouteFileBytes(d));

        const std::string csv = RouteCsvText(d);
        const RouteDocument fromCsv = ParseRouteCsv(csv, "r.csv");
        ASSERT_EQ(fromCsv.rows.size(), d.rows.size());
        for (std::size_t r = 0; r < d.rows.size(); ++r) ASSERT_EQ(fromCsv.rows[r].cells, d.rows[r].cells) << r;

        // The second document has already been through CSV, so this pass checks both formats in a
        // row. Defaults are compared with its own, since the CSV does not carry those of the
        // first.
        for (const RouteDocument* original : {&d, &fromCsv}) {
            const RouteDocument again = ParseRouteFile(RouteFileBytes(*original), "r.zroute");
            ASSERT_EQ(again.defaults, original->defaults);
            ASSERT_EQ(again.rows.size(), original->rows.size());
            for (std::size_t r = 0; r < d.rows.size(); ++r)
                ASSERT_EQ(again.rows[r].cells, original->rows[r].cells) << r;
        }
    }
}

// ---- The bill, section by section ------------------------------------------------

RouteDocument Route(const std::vector<RouteCells>& rows) {
    // The pipe default has blanks and capitals on purpose: the bill must show it in its plain
    // lower-case form.
    RouteDocument d = test::RouteWithDefaults(
        "route.csv", {.bottomWidth = "1", .diameter = "200", .sand = "0.1", .pipe = " ПЛАСТИК "});
    // Messages take their column numbers from here, as in "столбец 4 (Откос)".
    d.fileColumn = {1, 2, 3, 4, 5, 6, 7, 8};
    int line = 2;
    for (const RouteCells& cells : rows) d.rows.push_back({cells, line++, {}});
    return d;
}

// Five pickets make four sections, and a section takes its parameters from the row it starts at.
// The pipe word in the last row starts none and so affects nothing. The lengths are 100, 64,9,
// 135,1 and 100,5, together 400,5.
const std::vector<RouteCells> kRows = {
    {"ПК0+00", "2", "", "", "", "", "", ""},
    {"ПК1+00", "2", "1,2", "", "", "", " Сталь ", "ДА"},
    {"ПК1+64,9", "2,4", "", "0,67", "315", "0,15", "", "нет"},
    {"ПК3", "1,75", "", "", "", "", "", ""},
    {"ПК4+00,5", "0,5", "", "", "", "", "сталь", ""},
};

TEST(RouteBill, SectionsTakeTheirRowOrTheDefaults) {
    const RouteDocument d = Route(kRows);
    const RouteBill bill(d);
    ASSERT_EQ(bill.sectionCount(), 4);
    std::vector<std::array<std::string, kBillColumnCount>> rows;
    const BillTotals totals = bill.forEach([&](const BillRow& row) { rows.push_back(row.texts()); });
    ASSERT_EQ(rows.size(), 4u);
    using Texts = std::array<std::string, kBillColumnCount>;
    // The figures can be checked by hand: width 1, slope 0,5 and depth 2 over 100 give (1 + 0,5 ·
    // 2) · 2 · 100 = 400. That is 388 + 12, and also 295,5 + 91,3585 + 3,1415 + 10. The sand alone
    // is 1 · 0,1 · 100 = 10.
    EXPECT_EQ(rows[0], (Texts{"1",   "ПК0+00",  "ПК1+00", "100", "2",  "2",     "2",       "1",      "0,5", "200",
                              "0,1", "пластик", "нет",    "388", "12", "295,5", "91,3585", "3,1415", "10",  "3,1415"}));
    // Texts 7 to 12 are the six parameters, between the depths and the volumes.
    const auto parameters = [](const Texts& t) { return std::vector<std::string>(t.begin() + 7, t.begin() + 13); };
    EXPECT_EQ(parameters(rows[1]), (std::vector<std::string>{"1,2", "0,5", "200", "0,1", "сталь", "да"}));
    EXPECT_EQ(parameters(rows[2]), (std::vector<std::string>{"1", "0,67", "315", "0,15", "пластик", "нет"}));
    EXPECT_EQ(parameters(rows[3]), (std::vector<std::string>{"1", "0,5", "200", "0,1", "пластик", "нет"}));
    EXPECT_EQ(rows[1][3], "64,9");
    EXPECT_EQ(rows[3][3], "100,5");
    // Any one section alone is the same as in the whole bill.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bill.section(i).texts(), rows[static_cast<std::size_t>(i)]) << i;
    // The totals use the same column layout as the rows, so index 3 is the length again.
    EXPECT_EQ(TotalsTexts(totals)[3], "400,5");
}

TEST(RouteBill, TotalsKeptByAnEditorAreTheWholeBills) {
    // With full figures and rounded for print alike.
    for (const std::optional<int> decimals : {std::optional<int>(), std::optional<int>(2)}) {
        RouteDocument d = Route(kRows);
        d.decimals = decimals;
        BillTotals kept = RouteBill(d).forEach([](const BillRow&) {});

        // A depth typed anew: the two sections on either side of the picket.
        const int picket = 2;
        {
            const RouteBill before(d);
            // The old figures have to come off before the cell is changed; afterwards the bill
            // would give the new ones and the totals would keep the old for good.
            for (int s : {picket - 1, picket}) kept.subtract(before.section(s));
        }
        d.rows[picket].cells.Set(Index(RouteColumn::Depth), "3,333");
        {
            const RouteBill after(d);
            for (int s : {picket - 1, picket}) kept.add(after.section(s));
        }
        // A parameter typed anew: the one section it starts.
        kept.subtract(RouteBill(d).section(3));
        // A parameter belongs only to the section that starts at its row, so section 2, which ends
        // here, stays as it was.
        d.rows[3].cells.Set(Index(RouteColumn::Diameter), "400");
        kept.add(RouteBill(d).section(3));

        const BillTotals whole = RouteBill(d).forEach([](const BillRow&) {});
        // Exact equality, with no tolerance: subtracting a section must undo its adding
        // completely, or the totals would drift a little with each edit.
        EXPECT_EQ(kept, whole);
        EXPECT_EQ(TotalsTexts(kept), TotalsTexts(whole));
    }
}

TEST(RouteBill, ErrorsNameTheirPlace) {
    struct Case {
        const char* name;
        int row;
        RouteColumn column;
        const char* text;
        int section;
        const char* message;
    };
    // In the overflow case 1e307 is itself a readable number. It fails only when multiplied by the
    // depth and the length of 64,9, which passes the largest double, and so the message names the
    // section and not a cell. A picket typed as "0" is shown in its full form.
    const Case kCases[] = {
        {"BadParameter", 2, RouteColumn::Slope, "0.5,1", 3,
         "route.csv: строка 4, столбец 4 (Откос): «0.5,1» — не число."},
        {"BadDepth", 2, RouteColumn::Depth, "", 2, "route.csv: строка 4, столбец 2 (Глубина): «» — не число."},
        {"NoChainage", 1, RouteColumn::Chainage, "  ", 1, "route.csv: строка 3, столбец 1 (ПК): нет пикета."},
        {"BadWord", 0, RouteColumn::Wells, "нет!", 1,
         "route.csv: строка 2, столбец 8 (Колодцы): «нет!» — ожидается «да» или «нет»."},
        {"OutOfOrder", 3, RouteColumn::Chainage, "ПК1+60", 3,
         "route.csv: участок 3: пикет ПК1+60 в строке 5 не дальше предыдущего пикета ПК1+64,9 в строке 4: "
         "пикеты должны возрастать."},
        {"SamePicket", 1, RouteColumn::Chainage, "0", 1,
         "route.csv: участок 1: пикет ПК0+00 в строке 3 не дальше предыдущего пикета ПК0+00 в строке 2: "
         "пикеты должны возрастать."},
        {"Overflow", 1, RouteColumn::BottomWidth, "1e307", 2,
         "route.csv: участок 2 (начинается в строке 3): переполнение при расчете: числа участка слишком велики."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RouteDocument d = Route(kRows);
        d.rows[static_cast<std::size_t>(c.row)].cells.Set(Index(c.column), std::string(c.text));
        const RouteBill bill(d);
        try {
            bill.section(c.section - 1);
            ADD_FAILURE() << "computed";
        } catch (const RouteError& e) {
            EXPECT_EQ(e.text(), std::string(c.message));
        }
        try {
            // The bill goes through its sections in order and stops at the first that fails, so it
            // must report the same error as that section on its own.
            bill.forEach([](const BillRow&) {});
            ADD_FAILURE() << "computed";
        } catch (const RouteError& e) {
            EXPECT_EQ(e.text(), std::string(c.message)) << "the first error of the bill";
        }
    }
}

// A run of sections read one after another, each end picket the next
// start, gives each section as section() gives it, a failing one as none,
// whatever picket or parameter fails and whichever sections are skipped;
// a row of figures only has the same figures.
TEST(RouteBill, SectionsOneAfterAnotherAreEachSection) {
    RouteDocument d = Route(kRows);
    // The rows are copied first, because inserting may move them while the source range is still
    // being read.
    const RouteRows copy = d.rows;
    d.rows.insert(d.rows.end(), copy.begin(), copy.end());  // pickets out of order where the copy starts
    // Changed after the copy was added, so the first five rows get the bad cells. The depth in row
    // 1 stops sections 0 and 1, the slope in row 3 stops section 3, the join stops section 4 and
    // the empty last picket stops section 8. Sections 2, 5, 6 and 7 remain computable.
    d.rows[1].cells.Set(Index(RouteColumn::Depth), "1..5");
    d.rows[3].cells.Set(Index(RouteColumn::Slope), "крутой");
    d.rows[2].cells.Set(Index(RouteColumn::Wells), "да");
    d.rows.back().cells.Set(Index(RouteColumn::Chainage), "");
    const RouteBill bill(d);
    // Turns a row into one string for comparison. For figures only, it leaves the row's texts
    // alone and takes the number, the length, the two words and the volumes.
    const auto shown = [](const BillRow& row, BillRowContent content) {
        std::string text;
        if (content == BillRowContent::AllTexts) {
            for (const std::string& t : row.texts()) text += t + '|';
            return text;
        }
        text = std::to_string(row.number) + '|' + row.section.LengthText + '|' + PipeWord(row.pipe) + '|' +
               WellsWord(row.wells) + '|';
        for (std::size_t k = 0; k < kBillVolumeCount; ++k) text += row.volumeText(k) + '|';
        return text;
    };
    for (const BillRowContent content : {BillRowContent::AllTexts, BillRowContent::FiguresOnly}) {
        // The reference reads each section by itself through section(), so it carries nothing over
        // from the section before.
        const auto expected = [&](int i) -> std::string {
            try {
                return shown(bill.section(i), content);
            } catch (const RouteError&) {
                return "fails";
            }
        };
        // -1 skips nothing; any other number skips that section and the next. The run then resumes
        // at a picket it has not just read as an end, so a reader that reused the last picket
        // regardless would give wrong figures.
        for (const int skipped : {-1, 0, 2, 3}) {
            SCOPED_TRACE(testing::Message()
                         << "skipped " << skipped << ", figures only " << (content == BillRowContent::FiguresOnly));
            std::vector<int> seen;
            // The first function says which sections are wanted. The second gets each of those,
            // with a null row where the section cannot be computed.
            bill.sections(
                0, bill.sectionCount(), [&](int i) { return skipped < 0 || (i != skipped && i != skipped + 1); },
                [&](int i, const BillRow* row) {
                    seen.push_back(i);
                    EXPECT_EQ(row ? shown(*row, content) : "fails", expected(i)) << "section " << i;
                },
                content);
            // Ten rows make nine sections, so 9 calls are expected, or 7 with two skipped. Failing
            // sections are reported as well and count here.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(bill.sectionCount() - (skipped < 0 ? 0 : 2)));
        }
    }
}

TEST(RouteBill, DefaultsMissingOrBad) {
    RouteDocument d = Route(kRows);
    // Row 0 has no sand of its own, so once the default is gone section 1 has no value from either
    // place.
    d.defaults[Index(RouteColumn::Sand)].clear();
    try {
        RouteBill(d).section(0);
        ADD_FAILURE();
    } catch (const RouteError& e) {
        EXPECT_EQ(
            e.text(),
            "route.csv: участок 1 (начинается в строке 2): не задан параметр «Песок»: ни в строке, ни по умолчанию.");
        // The place is also available as numbers, the section counted from 1 and the line as in
        // the file, so a caller need not take it from the text.
        EXPECT_EQ(e.place().section, 1);
        EXPECT_EQ(e.place().line, 2);
    }
    d.defaults[Index(RouteColumn::Sand)] = "0,1";
    d.defaults[Index(RouteColumn::Pipe)] = "медь";
    try {
        RouteBill(d).section(0);
        ADD_FAILURE();
    } catch (const RouteError& e) {
        // The fault lies in the default, so the message names the default and no row or section.
        EXPECT_EQ(e.text(), "route.csv: значение по умолчанию «Трубы»: «медь» — ожидается «пластик» или «сталь».");
    }
    // A bad default that no section uses stops nothing.
    EXPECT_NO_THROW(RouteBill(d).section(1));
    EXPECT_THROW(RouteBill(d).section(2), RouteError);
}

TEST(RouteBill, RowsMadeInTheWindowAreNamedByTheirPicket) {
    RouteDocument d = Route(kRows);
    d.rows[2].line = 0;
    d.rows[2].cells.Set(Index(RouteColumn::Depth), "x");
    try {
        RouteBill(d).section(2);
        ADD_FAILURE();
    } catch (const RouteError& e) {
        EXPECT_EQ(e.text(), "route.csv: столбец 2 (Глубина), пикет 3: «x» — не число.");
    }
}

// Each cell's check says what the bill says of the same text in a route,
// and nothing where the bill reads it.
TEST(RouteBill, ACellsCheckIsTheBillsReading) {
    struct Case {
        RouteColumn column;
        const char* text;
        // The expected message, empty where the text is accepted. Null leaves the wording open:
        // the cell's check and the bill must still agree, and a looser test of that message
        // follows the loop.
        const char* message;
    };
    const Case kCases[] = {
        {RouteColumn::Chainage, "ПК0", ""},
        {RouteColumn::Chainage, " ", "нет пикета"},
        {RouteColumn::Chainage, "ПК0+100", nullptr},
        {RouteColumn::Depth, "2,5", ""},
        {RouteColumn::Depth, "", "«» — не число"},
        {RouteColumn::Depth, "2м", "«2м» — не число"},
        {RouteColumn::Slope, "", ""},
        {RouteColumn::Slope, "1e400", "«1e400» — слишком большое число"},
        {RouteColumn::Diameter, "0.5,1", "«0.5,1» — не число"},
        {RouteColumn::Pipe, " СТАЛЬ ", ""},
        {RouteColumn::Pipe, "медь", "«медь» — ожидается «пластик» или «сталь»"},
        {RouteColumn::Wells, "Да", ""},
        {RouteColumn::Wells, "нет!", "«нет!» — ожидается «да» или «нет»"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        RouteDocument d = Route(kRows);
        // The text goes into row 0 and section 0 is computed, because that section reads the
        // picket, the depth and all the parameters of its first row.
        d.rows[0].cells.Set(Index(c.column), c.text);
        std::string billSays;
        try {
            RouteBill(d).section(0);
        } catch (const RouteError& e) {
            // The message alone, without the file and the place that text() puts round it, since a
            // cell's check knows neither. It stays empty when the section computes.
            billSays = e.message();
        }
        EXPECT_EQ(CellMessage(c.column, c.text), billSays);
        if (c.message) {
            EXPECT_EQ(CellMessage(c.column, c.text), c.message);
        }

        d = Route(kRows);
        d.defaults[Index(c.column)] = c.text;
        // Pickets and depths have no defaults, so the check of a default applies to the other six
        // columns. An empty default counts as not given and is no error in itself.
        const bool parameter = c.column != RouteColumn::Chainage && c.column != RouteColumn::Depth;
        if (parameter) {
            EXPECT_EQ(DefaultMessage(c.column, c.text), c.message ? c.message : "");
        }
    }
    EXPECT_NE(CellMessage(RouteColumn::Chainage, "ПК0+100").find("«ПК0+100» — "), std::string::npos);
}

// The volume headings are the trench tab's result captions.
TEST(RouteBill, VolumeHeadingsAreTheTrenchTabsCaptions) {
    std::ifstream form(ZEMRAS_TRENCH_FORM, std::ios::binary);
    ASSERT_TRUE(form) << ZEMRAS_TRENCH_FORM;
    // Braces, because with parentheses this line could be read as the declaration of a function.
    const std::string text{std::istreambuf_iterator<char>(form), std::istreambuf_iterator<char>()};
    for (int k = kBillFirstVolume; k < kBillColumnCount; ++k) {
        // The search takes in the tags and the leading dash, so a caption that merely contains the
        // heading does not pass.
        EXPECT_NE(text.find("<string>- " + BillColumnCaptions()[static_cast<std::size_t>(k)] + "</string>"),
                  std::string::npos)
            << BillColumnCaptions()[static_cast<std::size_t>(k)];
    }
}

}  // namespace
}  // namespace zemras::route
