// The route document: CSV as spreadsheets write it, the .zroute file, and
// the bill computed section by section as an editor keeps it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

#include "doc/Csv.h"
#include "doc/RouteBill.h"
#include "doc/RouteCsv.h"
#include "doc/RouteDocument.h"
#include "doc/RouteFile.h"

// The tests follow a route from its text to its bill. CsvReader splits text into records,
// ParseRouteCsv and ParseRouteFile turn text into a RouteDocument, and RouteBill computes sections
// from neighbouring rows of that document. Cells and defaults stay texts as typed until the bill
// reads them, so a bad value fails there as a RouteError and not while a file is parsed. Sample
// and Route build the documents that most later tests start from. Failure tests compare messages
// in full or by their start, and reach ADD_FAILURE only if nothing was thrown. PrintTo stands in
// QString's own namespace, where GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace zemras::route {
namespace {

// ---- CSV ------------------------------------------------------------------

struct Record {
    std::vector<QString> fields;
    int line;
    friend bool operator==(const Record&, const Record&) = default;
};

// Brackets around each field make empty fields and outer blanks visible in a failure message.
void PrintTo(const Record& r, std::ostream* out) {
    *out << "line " << r.line << ":";
    for (const QString& f : r.fields) *out << " [" << f.toStdString() << "]";
}

// Reads until next() returns false. One CsvRecord is reused for every call, so its fields are
// copied out before the next call. A CsvSyntaxError passes through to the caller.
std::vector<Record> ReadAll(const QString& text, QChar delimiter = u';') {
    CsvReader reader(text, delimiter);
    std::vector<Record> records;
    CsvRecord record;
    while (reader.next(record)) records.push_back({record.fields, record.line});
    return records;
}

struct CsvCase {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold no blanks
    // or punctuation, as GoogleTest demands.
    const char* name;
    const char* text;
    std::vector<Record> records;
};

// A line break at the end closes the last record and adds no empty one, while a blank line between
// records gives a record with one empty field. N delimiters make N + 1 fields, so ";;" gives
// three. Inside quotes a CRLF is kept as it is, and a doubled quote stands for one.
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

TEST_P(CsvReading, RecordsWithTheirLines) { EXPECT_EQ(ReadAll(QString::fromUtf8(GetParam().text)), GetParam().records); }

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
            ReadAll(QString::fromUtf8(b.text));
            ADD_FAILURE() << "read";
        } catch (const CsvSyntaxError& e) {
            EXPECT_EQ(e.line, b.line);
            EXPECT_EQ(e.column, b.column);
            EXPECT_EQ(e.message, QString::fromUtf8(b.message));
        }
    }
}

TEST(Csv, DelimiterFromTheHeaderLine) {
    // Only the header record decides: "a,b" gives a comma although the next line has two
    // semicolons. Delimiters and line breaks inside quotes don't count, so the last case still
    // reaches the commas on its second line. With one of each, the semicolon is preferred to the
    // comma, and so is the tab. A header without a delimiter gives a semicolon.
    const std::pair<const char*, char16_t> kCases[] = {
        {"ПК;Глубина", u';'},      {"ПК,Глубина", u','},     {"ПК\tГлубина", u'\t'},
        {"\"a;b\",c", u','},       {"ПК", u';'},             {"a,b;c", u';'},
        {"a\tb,c", u'\t'},         {"a,b\nc;d;e", u','},     {"\"x\ny;z\",a,b\nc", u','},
    };
    for (const auto& [text, delimiter] : kCases) {
        EXPECT_EQ(DetectCsvDelimiter(QString::fromUtf8(text)), QChar(delimiter)) << text;
    }
}

TEST(Csv, TextIsUtf8WithOrWithoutBomElseWindows1251) {
    EXPECT_EQ(DecodeSpreadsheetText("\xEF\xBB\xBFПК;ё"), QStringLiteral("ПК;ё"));
    EXPECT_EQ(DecodeSpreadsheetText("ПК;ё"), QStringLiteral("ПК;ё"));
    // The same letters as single bytes: CF CA is no valid UTF-8 sequence, so the text is decoded
    // as Windows-1251.
    EXPECT_EQ(DecodeSpreadsheetText("\xCF\xCA;\xB8;\xB9;\xA8"), QStringLiteral("ПК;ё;№;Ё"));
    // One byte that is no UTF-8 makes the whole file Windows-1251.
    EXPECT_EQ(DecodeSpreadsheetText("\xD0\x9F\xCA"), QStringLiteral("РџК"));
    // 0x98 is the one byte Windows-1251 leaves unassigned, so it becomes the replacement
    // character. Bytes below 0x80 are ASCII.
    EXPECT_EQ(Windows1251Char(0x98), u'\uFFFD');
    EXPECT_EQ(Windows1251Char(0x41), u'A');
}

// ---- Route CSV -----------------------------------------------------------------

TEST(RouteCsv, ColumnsByNameInAnyOrderAndCellsAsTyped) {
    const RouteDocument d = ParseRouteCsv(
        "\r\n Трубы ;ГЛУБИНА;пк;;ширина ПО дну\r\nсталь; 2,5 ;ПК0;;\r\n;;;;\r\n;3;\"ПК1+00\"\r\n", "r.csv");
    EXPECT_EQ(d.fileName, "r.csv");
    // Indexed by RouteColumn, each value is the column's place in the file counted from 1, with 0
    // for a column the file lacks. Chainage stands third here and Pipe first.
    EXPECT_EQ(d.fileColumn, (std::array<int, kRouteColumnCount>{3, 2, 5, 0, 0, 0, 1, 0}));
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0].line, 3);
    // The header's names are trimmed for matching, but a cell keeps its blanks.
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Depth)], " 2,5 ");
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Pipe)], "сталь");
    EXPECT_EQ(d.rows[1].line, 5);
    EXPECT_EQ(d.rows[1].cells[Index(RouteColumn::Chainage)], "ПК1+00");
    EXPECT_TRUE(d.rows[1].cells[Index(RouteColumn::BottomWidth)].isEmpty());
    for (const QString& text : d.defaults) EXPECT_TRUE(text.isEmpty());
}

TEST(RouteCsv, ColumnNames) {
    EXPECT_EQ(RouteColumnNamed("  пк "), RouteColumn::Chainage);
    EXPECT_EQ(RouteColumnNamed("ширина по ДНУ"), RouteColumn::BottomWidth);
    EXPECT_EQ(RouteColumnNamed("\tКОЛОДЦЫ"), RouteColumn::Wells);
    // A name must match in full: outer blanks and letter case are ignored, but a part of a name or
    // a doubled blank inside it is not accepted.
    EXPECT_EQ(RouteColumnNamed("Ширина"), std::nullopt);
    EXPECT_EQ(RouteColumnNamed("ширина  по дну"), std::nullopt);
    // Ties the two functions together: a column whose displayed name could not be looked up again
    // would be written to a file that can't be read back.
    for (int k = 0; k < kRouteColumnCount; ++k) {
        EXPECT_EQ(RouteColumnNamed(RouteColumnName(static_cast<RouteColumn>(k))), static_cast<RouteColumn>(k));
    }
}

// ---- .zroute -------------------------------------------------------------------

RouteDocument Sample() {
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
    for (const RouteCells& cells : rows) d.rows.push_back({cells, 0});
    return d;
}

TEST(RouteFile, EveryTypedTextSurvivesTheFile) {
    const RouteDocument d = Sample();
    const QByteArray bytes = RouteFileBytes(d);
    // The name comes from the argument and not from the bytes, which were made from a document
    // with another name.
    const RouteDocument read = ParseRouteFile(bytes, "again.zroute");
    EXPECT_EQ(read.fileName, "again.zroute");
    EXPECT_EQ(read.defaults, d.defaults);
    ASSERT_EQ(read.rows.size(), d.rows.size());
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        // The third row holds a quote, a backslash, a tab, a line break and a control character,
        // which all have to be escaped in JSON.
        EXPECT_EQ(read.rows[r].cells, d.rows[r].cells) << r;
        // One row per line, after the six lines of the head.
        EXPECT_EQ(read.rows[r].line, 7 + static_cast<int>(r));
    }
    // All eight columns are written in the order of RouteColumn, also those that are empty in
    // every row.
    EXPECT_EQ(read.fileColumn, (std::array<int, kRouteColumnCount>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Saving a route that was read and not changed gives the same bytes again.
    EXPECT_EQ(RouteFileBytes(read), bytes);
    EXPECT_TRUE(bytes.startsWith("{\n  \"format\": \"zemras-route\",\n  \"version\": 1,\n"));
}

TEST(RouteFile, ColumnsMayComeInAnyOrderAndSome) {
    const RouteDocument d = ParseRouteFile(
        R"({"version": 1, "format": "zemras-route", "columns": ["Трубы", "Глубина", "ПК"],
            "rows": [["сталь", "2", "ПК0"],
                     ["", "3", "ПК1"]]})",
        "a.zroute");
    // Places in "columns" counted from 1, as for a CSV header, with 0 for the columns left out.
    EXPECT_EQ(d.fileColumn, (std::array<int, kRouteColumnCount>{3, 2, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(d.rows[1].cells[Index(RouteColumn::Depth)], "3");
    EXPECT_EQ(d.rows[0].line, 2);
    EXPECT_EQ(d.rows[1].line, 3);
    EXPECT_EQ(d.rows[0].cells[Index(RouteColumn::Pipe)], "сталь");
}

TEST(RouteFile, WhatIsWrongAndWhere) {
    // The valid keys without their braces, so that a case can add one wrong key, or leave out
    // "rows", and fail for that reason alone.
    const char* head = R"("format": "zemras-route", "version": 1, "columns": ["ПК", "Глубина"])";
    // The place is as exact as the fault allows: a line and column for broken JSON, a key for a
    // wrong value, an element counted from 1 within an array. In the last case "столбец 2" is the
    // second cell of the row, not a character position. The repeated column is found regardless of
    // case and named by its standard spelling.
    const std::pair<QByteArray, const char*> kBad[] = {
        {"[1, 2]", "f.zroute: файл маршрута должен быть объектом JSON."},
        {"{\n  \"format\": \"zemras-route\",\n  \"rows\": [\n    [\"a\" \"b\"]\n  ]\n}",
         "f.zroute: строка 4, столбец 11: между значениями нет запятой."},
        {R"({"format": "zemras-ruote", "version": 1})", "f.zroute: ключ «format»: это не файл маршрута: ожидается формат zemras-route."},
        {R"({"format": "zemras-route", "version": "1"})", "f.zroute: ключ «version»: версия должна быть целым числом от 1."},
        {R"({"format": "zemras-route", "version": 1.5})", "f.zroute: ключ «version»: версия должна быть целым числом от 1."},
        {R"({"format": "zemras-route", "version": 3})",
         "f.zroute: ключ «version»: файл версии 3, а эта программа читает версии до 1: откройте его более новой версией программы."},
        {QByteArray("{") + head + R"(, "rows": [], "colour": 1})", "f.zroute: ключ «colour»: неизвестный ключ."},
        {QByteArray("{") + head + R"(, "rows": [], "defaults": {"ПК": "1"}})",
         "f.zroute: «defaults», ключ «ПК»: не параметр участка: допустимы «Ширина по дну», «Откос», «Диаметр», «Песок», «Трубы», «Колодцы»."},
        {QByteArray("{") + head + R"(, "rows": [], "defaults": {"Откос": 0.5}})", "f.zroute: «defaults», ключ «Откос»: ожидается строка."},
        {R"({"format": "zemras-route", "version": 1, "columns": ["ПК"], "rows": []})", "f.zroute: ключ «columns»: нет столбца «Глубина»."},
        {R"({"format": "zemras-route", "version": 1, "columns": ["ПК", "Глубина", "пк"], "rows": []})",
         "f.zroute: «columns», элемент 3: столбец «ПК» повторяется."},
        {QByteArray("{") + head + "}", "f.zroute: ключ «rows»: ожидается массив строк маршрута."},
        {QByteArray("{") + head + ",\n\"rows\": [\n[\"ПК0\", 2]]}", "f.zroute: строка 3, столбец 2, «rows», элемент 1: ячейка должна быть строкой."},
    };
    for (const auto& [json, message] : kBad) {
        SCOPED_TRACE(json.toStdString());
        try {
            ParseRouteFile(json, "f.zroute");
            ADD_FAILURE() << "read";
        } catch (const RouteError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(message));
        }
    }
}

TEST(RouteFile, WritingIsWholeOrNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("route.zroute");
    WriteRouteFile(Sample(), path);
    EXPECT_EQ(ReadRoute(path).rows.size(), 3u);
    // A leftover of the writing would be a second entry in this list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"route.zroute"}) << "no temporary file left";

    const QString nowhere = dir.filePath("no/such/folder/route.zroute");
    try {
        WriteRouteFile(Sample(), nowhere);
        ADD_FAILURE() << "written";
    } catch (const RouteError& e) {
        // Only the start is compared, since the reason that follows it depends on the system.
        EXPECT_TRUE(e.text().startsWith(nowhere + ": не удалось записать файл: ")) << e.text().toStdString();
    }
    EXPECT_FALSE(QFile::exists(nowhere));
}

// ---- The bill, section by section ------------------------------------------------

RouteDocument Route(const std::vector<RouteCells>& rows) {
    RouteDocument d;
    d.fileName = "route.csv";
    // Columns in their standard order, so an error names column Index + 1.
    d.fileColumn = {1, 2, 3, 4, 5, 6, 7, 8};
    // Slope has a comma and Sand a point, as both are read as the decimal separator. Wells is left
    // empty, which the bill takes as "нет", while an empty Sand would be an error.
    d.defaults[Index(RouteColumn::BottomWidth)] = "1";
    d.defaults[Index(RouteColumn::Slope)] = "0,5";
    d.defaults[Index(RouteColumn::Diameter)] = "200";
    d.defaults[Index(RouteColumn::Sand)] = "0.1";
    // Blanks and capitals are deliberate: the bill has to show this as "пластик".
    d.defaults[Index(RouteColumn::Pipe)] = " ПЛАСТИК ";
    int line = 2;
    for (const RouteCells& cells : rows) d.rows.push_back({cells, line++});
    return d;
}

// Five pickets bound four sections. A section takes its parameters from the row it starts at, so
// the "сталь" of the last row, which starts none, must not show up in the bill.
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
    const zemras::RouteTotals totals = bill.forEach([&](const BillRow& row) { rows.push_back(row.texts()); });
    ASSERT_EQ(rows.size(), 4u);
    using Texts = std::array<std::string, kBillColumnCount>;
    // The numbers can be checked by hand: (1 + 0,5 × 2) × 2 × 100 = 400, which is 388 + 12. A sand
    // layer of 1 × 0,1 × 100 gives 10, and a pipe 200 mm across gives 3,1415 × 0,1² × 100 =
    // 3,1415. Without these two, 386,8585 remains, which is 295,5 + 91,3585.
    EXPECT_EQ(rows[0], (Texts{"1", "ПК0+00", "ПК1+00", "100", "2", "2", "2", "1", "0,5", "200", "0,1", "пластик", "нет",
                              "388", "12", "295,5", "91,3585", "3,1415", "10", "3,1415"}));
    // Columns 7 to 12 are the six parameters, between the depths and the volumes.
    const auto parameters = [](const Texts& t) { return std::vector<std::string>(t.begin() + 7, t.begin() + 13); };
    EXPECT_EQ(parameters(rows[1]), (std::vector<std::string>{"1,2", "0,5", "200", "0,1", "сталь", "да"}));
    EXPECT_EQ(parameters(rows[2]), (std::vector<std::string>{"1", "0,67", "315", "0,15", "пластик", "нет"}));
    EXPECT_EQ(parameters(rows[3]), (std::vector<std::string>{"1", "0,5", "200", "0,1", "пластик", "нет"}));
    // A picket is 100 long: ПК1+64,9 less ПК1+00 is 64,9, and below ПК4+00,5 less ПК3 is 100,5.
    EXPECT_EQ(rows[1][3], "64,9");
    EXPECT_EQ(rows[3][3], "100,5");
    // Any one section alone is the same as in the whole bill.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bill.section(i).texts(), rows[static_cast<std::size_t>(i)]) << i;
    // 100 + 64,9 + 135,1 + 100,5.
    EXPECT_EQ(TotalsTexts(totals)[3], "400,5");
}

TEST(RouteBill, TotalsKeptByAnEditorAreTheWholeBills) {
    RouteDocument d = Route(kRows);
    // forEach returns the totals, so a caller that needs nothing else passes an empty callback.
    zemras::RouteTotals kept = RouteBill(d).forEach([](const BillRow&) {});

    // A depth typed anew: the two sections on either side of the picket.
    const int picket = 2;
    {
        const RouteBill before(d);
        // The old sections have to be taken out before the cell is changed, because afterwards the
        // document no longer gives their values.
        for (int s : {picket - 1, picket}) kept.Subtract(before.section(s).section, kBillSeparator);
    }
    d.rows[picket].cells[Index(RouteColumn::Depth)] = "3,333";
    {
        const RouteBill after(d);
        for (int s : {picket - 1, picket}) kept.Add(after.section(s).section, kBillSeparator);
    }
    // A parameter typed anew: the one section it starts.
    {
        const RouteBill before(d);
        kept.Subtract(before.section(3).section, kBillSeparator);
    }
    d.rows[3].cells[Index(RouteColumn::Diameter)] = "1420";
    kept.Add(RouteBill(d).section(3).section, kBillSeparator);

    const zemras::RouteTotals whole = RouteBill(d).forEach([](const BillRow&) {});
    // Exact equality: adding and subtracting must leave no rounding residue, or the kept totals
    // would drift from the bill with every edit.
    EXPECT_EQ(kept, whole);
    EXPECT_EQ(TotalsTexts(kept), TotalsTexts(whole));
}

TEST(RouteBill, ErrorsNameTheirPlace) {
    struct Case {
        const char* name;
        // Index into kRows, from 0, while section below counts from 1 as the messages do.
        int row;
        RouteColumn column;
        const char* text;
        int section;
        const char* message;
    };
    // The section is the first one that reads the bad cell. A depth in row 2 already fails in
    // section 2, which ends there, but a slope in the same row only in section 3, which starts
    // there. In "Overflow" the width itself is a valid double, but times a mean depth of 2,2 and a
    // length of 64,9 it comes to about 1,4e309, beyond the largest double.
    const Case kCases[] = {
        {"BadParameter", 2, RouteColumn::Slope, "0.5,1", 3,
         "route.csv: строка 4, столбец 4 (Откос): '0.5,1' is not a valid floating point value."},
        {"BadDepth", 2, RouteColumn::Depth, "", 2, "route.csv: строка 4, столбец 2 (Глубина): '' is not a valid floating point value."},
        {"NoChainage", 1, RouteColumn::Chainage, "  ", 1, "route.csv: строка 3, столбец 1 (ПК): нет пикета."},
        {"BadWord", 0, RouteColumn::Wells, "нет!", 1, "route.csv: строка 2, столбец 8 (Колодцы): 'нет!': ожидается «да» или «нет»."},
        {"OutOfOrder", 3, RouteColumn::Chainage, "ПК1+60", 3,
         "route.csv: участок 3 (начинается в строке 4): пикет конца ПК1+60 не дальше пикета начала ПК1+64,9: "
         "пикеты должны возрастать."},
        {"Overflow", 1, RouteColumn::BottomWidth, "1e307", 2, "route.csv: участок 2 (начинается в строке 3): Floating point overflow."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RouteDocument d = Route(kRows);
        d.rows[static_cast<std::size_t>(c.row)].cells[Index(c.column)] = QString::fromUtf8(c.text);
        // Built outside the try blocks: a bad cell doesn't stop the construction, only the
        // computing of a section that reads it.
        const RouteBill bill(d);
        try {
            bill.section(c.section - 1);
            ADD_FAILURE() << "computed";
        } catch (const RouteError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
        }
        try {
            // The whole bill must fail with the same text as the single section, so the sections
            // before it have to compute without error.
            bill.forEach([](const BillRow&) {});
            ADD_FAILURE() << "computed";
        } catch (const RouteError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message)) << "the first error of the bill";
        }
    }
}

TEST(RouteBill, DefaultsMissingOrBad) {
    RouteDocument d = Route(kRows);
    d.defaults[Index(RouteColumn::Sand)].clear();
    try {
        RouteBill(d).section(0);
        ADD_FAILURE();
    } catch (const RouteError& e) {
        // A missing value has no cell to point to, so the message names the section and the line
        // it starts on.
        EXPECT_EQ(e.text(), "route.csv: участок 1 (начинается в строке 2): не задан параметр «Песок»: ни в строке, ни по умолчанию.");
        EXPECT_EQ(e.place().section, 1);
        EXPECT_EQ(e.place().line, 2);
    }
    // Put back so that the missing sand doesn't hide the error expected next.
    d.defaults[Index(RouteColumn::Sand)] = "0,1";
    d.defaults[Index(RouteColumn::Pipe)] = "медь";
    try {
        RouteBill(d).section(0);
        ADD_FAILURE();
    } catch (const RouteError& e) {
        EXPECT_EQ(e.text(), "route.csv: значение по умолчанию «Трубы»: 'медь': ожидается «пластик» или «сталь».");
    }
    // A bad default that no section uses stops nothing.
    EXPECT_NO_THROW(RouteBill(d).section(1));
    // Row 2 has no pipe of its own, so section 2 falls back on the bad default, whereas row 1 has
    // "Сталь".
    EXPECT_THROW(RouteBill(d).section(2), RouteError);
}

TEST(RouteBill, RowsMadeInTheWindowAreNamedByTheirPicket) {
    RouteDocument d = Route(kRows);
    // Without a line in the file the message gives the row's number in the route, counted from 1,
    // and still names the column.
    d.rows[2].line = 0;
    d.rows[2].cells[Index(RouteColumn::Depth)] = "x";
    try {
        RouteBill(d).section(2);
        ADD_FAILURE();
    } catch (const RouteError& e) {
        EXPECT_EQ(e.text(), "route.csv: столбец 2 (Глубина), пикет 3: 'x' is not a valid floating point value.");
    }
}

// The volume headings are the trench tab's result captions.
TEST(RouteBill, VolumeHeadingsAreTheTrenchTabsCaptions) {
    // The path of the form is a macro set by the build.
    QFile form(QStringLiteral(ZEMRAS_TRENCH_FORM));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(form.readAll());
    // The volumes begin at column 13, after the parameters. The search runs over the form's raw
    // XML, where each caption follows "- ", so rewording it on one side only fails here.
    for (int k = 13; k < kBillColumnCount; ++k) {
        EXPECT_TRUE(text.contains("<string>- " + BillColumnCaptions()[static_cast<std::size_t>(k)] + "</string>"))
            << BillColumnCaptions()[static_cast<std::size_t>(k)].toStdString();
    }
}

}  // namespace
}  // namespace zemras::route
