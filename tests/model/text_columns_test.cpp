// One rule for the header of a CSV route, of a pasted block and of a route
// file: a caption with its unit names its column, a blank one none, one
// like a route column's name is refused, and any other caption is a text
// column of the route, kept in every file and left out of the bill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/PasteBlock.h"
#include "model/RouteBill.h"
#include "model/RouteCsv.h"
#include "model/RouteCsvStream.h"
#include "model/RouteEdits.h"
#include "model/RouteFile.h"

namespace zemras::route {
namespace {

// Feeds route headers and cells through the caption reader, the CSV parser, the streamed CSV
// check, the route file parser and the paste function, and checks how captions and text cells come
// out. Helpers build small routes, add defaults, flatten a bill into texts and turn a thrown
// RouteError into its message. Whole documents are compared through RouteFileBytes, so one string
// comparison covers whatever the file holds. The edit tests share an order: snapshot the bytes,
// apply an edit, apply the inverse it returned, and expect the snapshot back.
TEST(Captions, EachCaptionIsReadByOneRule) {
    struct Case {
        const char* caption;
        CaptionKind kind;
        RouteColumn column;
    };
    const std::vector<Case> cases = {
        {"Глубина, м", CaptionKind::Route, RouteColumn::Depth},
        {" глубина,М. ", CaptionKind::Route, RouteColumn::Depth},
        {"Диаметр, мм", CaptionKind::Route, RouteColumn::Diameter},
        {"Диаметр (мм)", CaptionKind::Route, RouteColumn::Diameter},
        {"Ширина по дну [м]", CaptionKind::Route, RouteColumn::BottomWidth},
        {"Песок, м", CaptionKind::Route, RouteColumn::Sand},
        {"Откос", CaptionKind::Route, RouteColumn::Slope},
        {"ПК", CaptionKind::Route, RouteColumn::Chainage},
        // Typos and near names are refused, naming the column meant.
        {"Глубна", CaptionKind::LikeRoute, RouteColumn::Depth},
        {"Диаметр, м", CaptionKind::LikeRoute, RouteColumn::Diameter},  // metres where millimetres go
        {"Откос, м", CaptionKind::LikeRoute, RouteColumn::Slope},
        {"Ширина", CaptionKind::LikeRoute, RouteColumn::BottomWidth},
        {"Диаметр трубы, мм", CaptionKind::LikeRoute, RouteColumn::Diameter},
        {"Глубина траншеи", CaptionKind::LikeRoute, RouteColumn::Depth},
        {"Труба", CaptionKind::LikeRoute, RouteColumn::Pipe},
        {"Колодец", CaptionKind::LikeRoute, RouteColumn::Wells},
        // Columns of their own.
        {"Примечание", CaptionKind::Text, RouteColumn::Chainage},
        {"Пикет", CaptionKind::Text, RouteColumn::Chainage},
        {"№", CaptionKind::Text, RouteColumn::Chainage},
        {"Грунт", CaptionKind::Text, RouteColumn::Chainage},
        {"ПК1", CaptionKind::Text, RouteColumn::Chainage},  // a chainage, not a typo of "ПК"
        {" \t", CaptionKind::Blank, RouteColumn::Chainage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Caption caption = ReadCaption(c.caption);
        EXPECT_EQ(caption.kind, c.kind);
        // The column counts just for these two kinds; the Chainage in the Text and Blank rows
        // above is filler and is not compared.
        if (c.kind == CaptionKind::Route || c.kind == CaptionKind::LikeRoute) {
            EXPECT_EQ(caption.column, c.column);
        }
    }
}

// A spreadsheet's route with units in its captions, a notes column and a
// trailing empty column.
const char kNotedCsv[] =
    "ПК;Глубина, м;Диаметр, мм;Примечание;\r\n"
    "ПК0+00;1,5;;у колодца;\r\n"
    "ПК0+50;1,8;200;;\r\n"
    "ПК1+00;2,1;;\"конец; врезка\";\r\n";

// Takes the document by value, so the caller's copy keeps its own defaults. Chainage and depth get
// no default here, so they must come from the rows, while a blank diameter such as the one at
// ПК0+00 can fall back on "100".
RouteDocument WithDefaults(RouteDocument document) {
    document.defaults[Index(RouteColumn::BottomWidth)] = "0,8";
    document.defaults[Index(RouteColumn::Slope)] = "0,5";
    document.defaults[Index(RouteColumn::Diameter)] = "100";
    document.defaults[Index(RouteColumn::Sand)] = "0,1";
    document.defaults[Index(RouteColumn::Pipe)] = kPlasticWord;
    document.defaults[Index(RouteColumn::Wells)] = kNoWord;
    return document;
}

// Joins the sections' texts in order into one list. Equal lists mean the same texts in the same
// order, though the borders between sections are not compared.
std::vector<std::string> BillTexts(const RouteDocument& document) {
    std::vector<std::string> texts;
    const RouteBill bill(document);
    for (int k = 0; k < bill.sectionCount(); ++k)
        for (const std::string& text : bill.section(k).texts()) texts.push_back(text);
    return texts;
}

TEST(TextColumns, ACsvRouteKeepsItsNotesOutOfTheBill) {
    const RouteDocument read = ParseRouteCsv(kNotedCsv, "трасса.csv");
    ASSERT_EQ(read.textColumns, std::vector<std::string>{"Примечание"});
    // Must stop the test on failure, since the lines below index rows 0 to 2.
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].cells[Index(RouteColumn::Depth)], "1,5");
    EXPECT_EQ(read.rows[1].cells[Index(RouteColumn::Diameter)], "200");
    // Text columns are numbered straight after the route's own, so kRouteColumnCount is the first
    // of them.
    EXPECT_EQ(RowText(read.rows[0], kRouteColumnCount), "у колодца");
    EXPECT_EQ(RowText(read.rows[1], kRouteColumnCount), "");
    // The quotes keep the semicolon inside one cell and are themselves dropped.
    EXPECT_EQ(RowText(read.rows[2], kRouteColumnCount), "конец; врезка");
    // File columns count from 1: the depth is the second caption of kNotedCsv.
    EXPECT_EQ(read.fileColumn[Index(RouteColumn::Depth)], 2);

    // The bill is the bill of the same route without the notes.
    RouteDocument plain = read;
    // Captions and cells are cleared together, so that no row keeps text for a column that is
    // gone.
    plain.textColumns.clear();
    for (RouteRow& row : plain.rows) row.textCells.clear();
    EXPECT_EQ(BillTexts(WithDefaults(read)), BillTexts(WithDefaults(plain)));

    // Written and read back, by the route CSV and by the route file.
    const std::string csv = RouteCsvText(read);
    // The line break right after the notes' caption shows that the blank trailing column is not
    // written back.
    EXPECT_NE(csv.find("Колодцы;Примечание\r\n"), std::string::npos) << csv;
    const RouteDocument fromCsv = ParseRouteCsv(csv, "трасса.csv");
    EXPECT_EQ(fromCsv.textColumns, read.textColumns);
    EXPECT_EQ(RouteFileBytes(fromCsv), RouteFileBytes(read));

    const std::string file = RouteFileBytes(WithDefaults(read));
    // The text column is what calls for version 2; the last check of this test writes a route
    // without one as version 1.
    EXPECT_EQ(RouteFileVersionOf(read), 2);
    EXPECT_NE(file.find("\"version\": 2"), std::string::npos);
    EXPECT_NE(file.find("\"Колодцы\", \"Примечание\"]"), std::string::npos) << file;
    const RouteDocument fromFile = ParseRouteFile(file, "трасса.zroute");
    EXPECT_EQ(fromFile.textColumns, read.textColumns);
    EXPECT_EQ(RouteFileBytes(fromFile), file);
    EXPECT_EQ(RouteFileVersionOf(ParseRouteCsv("ПК;Глубина, м\n0;1\n", "r.csv")), 1);
}

// Gives the check the same bytes as the parser test above, blank trailing column included, but
// through a pull source.
TEST(TextColumns, TheStreamedReaderTakesTheSameHeader) {
    const std::string bytes = kNotedCsv;
    const OpenBytes open = [&bytes] {
        // The position lives in the lambda's own state, so each source that open makes starts at
        // byte 0. At the end of the bytes n is 0. The bytes are held by reference and must outlive
        // the sources.
        return ByteSource([&bytes, at = std::size_t{0}](char* into, std::size_t most) mutable {
            const std::size_t n = std::min(most, bytes.size() - at);
            bytes.copy(into, n, at);
            at += n;
            return n;
        });
    };
    EXPECT_TRUE(RouteCsvStream::Check(open, "трасса.csv").has_value());
}

// Catches RouteError alone; an exception of another type leaves the helper and fails the test. The
// text for a read that throws nothing contains none of the expected messages, so such a read fails
// the comparison too.
std::string MessageOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const RouteError& error) {
        return error.what();
    }
    return "no error";
}

TEST(TextColumns, CaptionsLikeARouteColumnAndRepeatedOnesAreRefused) {
    struct Case {
        const char* bytes;
        const char* message;
    };
    const std::vector<Case> csvCases = {
        {"ПК;Глубина;Глубна\n0;1;2\n", "строка 1: неизвестные столбцы: «Глубна» (столбец 3, похоже на «Глубина»);"},
        {"ПК;Глубина;Диаметр, м\n0;1;0,3\n", "«Диаметр, м» (столбец 3, похоже на «Диаметр»)"},
        {"ПК;Примечание;Глубина;примечание\n0;а;1;б\n",
         "строка 1, столбец 4: столбец «примечание» повторяется: он уже есть в столбце 2"},
        {"ПК;Глубина;\n0;1;2\n", "строка 2, столбец 3: значение в столбце без названия"},
    };
    for (const Case& c : csvCases) {
        SCOPED_TRACE(c.bytes);
        // The match is on a part of the message, so the wording around it may change. The second
        // read, after the <<, runs just when the check fails.
        EXPECT_NE(MessageOf([&] { ParseRouteCsv(c.bytes, "r.csv"); }).find(c.message), std::string::npos)
            << MessageOf([&] { ParseRouteCsv(c.bytes, "r.csv"); });
    }
    // A route file of version 1 has no text columns; one of version 2 has.
    const std::string file = R"({"format": "zemras-route", "version": V, "columns": ["ПК", "Глубина", "NAME"],
                                 "rows": [["0", "1", "x"]]})";
    // Fills the template's two placeholders in a fresh copy. The capital V is found safely because
    // "version" is spelled in lower case.
    auto with = [&](const char* version, const char* name) {
        std::string text = file;
        text.replace(text.find('V'), 1, version);
        text.replace(text.find("NAME"), 4, name);
        return text;
    };
    EXPECT_NE(MessageOf([&] {
                  ParseRouteFile(with("1", "Примечание"), "r.zroute");
              }).find("неизвестный столбец «Примечание»"),
              std::string::npos);
    // Version 2 admits text columns but still refuses a caption close to a route column's name.
    EXPECT_NE(MessageOf([&] { ParseRouteFile(with("2", "Глубна"), "r.zroute"); }).find("похоже на «Глубина»"),
              std::string::npos);
    EXPECT_EQ(ParseRouteFile(with("2", "Примечание"), "r.zroute").rows[0].textCells, std::vector<std::string>{"x"});
}

// Both rows share the depth 1,5, because cells is reused and just the chainage is changed between
// the two pushes.
RouteDocument TwoPickets() {
    RouteDocument document;
    RouteCells cells;
    cells[Index(RouteColumn::Chainage)] = "ПК0+00";
    cells[Index(RouteColumn::Depth)] = "1,5";
    document.rows.push_back({cells, 2, {}});
    cells[Index(RouteColumn::Chainage)] = "ПК0+50";
    document.rows.push_back({cells, 3, {}});
    return document;
}

TEST(TextColumns, APastedHeaderAddsItsTextColumnsAndUndoTakesThemAway) {
    RouteDocument document = TwoPickets();
    const std::string before = RouteFileBytes(document);
    // A spreadsheet's copy: a caption with units, notes, a trailing empty
    // column, a typo.
    const PastedBlock pasted = PasteBlock(
        document, "ПК\tГлубина, м\tПримечание\tГлубна\t\nПК0+00\t1,6\tначало\t9\t\nПК1+00\t1,7\t\t9\t\n", 0, 3);
    // One refused caption does not stop the paste: the other columns still go in. They land by
    // caption, not by counting on from the column 3 given to PasteBlock.
    EXPECT_EQ(pasted.newTextColumns, std::vector<std::string>{"Примечание"});
    EXPECT_EQ(pasted.refused, std::vector<std::string>{"Глубна"});
    // Apply changes the document in place and returns the inverse edit, which has to be kept for
    // the undo below.
    const AppliedEdit applied = Apply(document, pasted.edit);
    ASSERT_EQ(document.rows.size(), 2u);
    EXPECT_EQ(document.textColumns, std::vector<std::string>{"Примечание"});
    EXPECT_EQ(document.rows[0].cells[Index(RouteColumn::Depth)], "1,6");
    // The second pasted row overwrites ПК0+50 instead of adding a row, so the count stays at two.
    EXPECT_EQ(document.rows[1].cells[Index(RouteColumn::Chainage)], "ПК1+00");
    EXPECT_EQ(RowText(document.rows[0], kRouteColumnCount), "начало");
    for (const RouteRow& row : document.rows)
        for (std::size_t k = 0; k < row.cells.size(); ++k) EXPECT_NE(row.cells[k], "9");  // the refused column's cells
    const std::string after = RouteFileBytes(document);

    const AppliedEdit undone = Apply(document, applied.inverse);
    EXPECT_EQ(RouteFileBytes(document), before);
    // Undo removes the column itself, not just its cells.
    EXPECT_TRUE(document.textColumns.empty());
    // The inverse of the undo is the redo, and it must restore the same bytes, new column
    // included.
    Apply(document, undone.inverse);
    EXPECT_EQ(RouteFileBytes(document), after);

    // The same caption again goes to the column the route has; a block
    // with no header lands cell for cell, text columns too.
    const PastedBlock again = PasteBlock(document, "ПК\tпримечание \nПК0+50\tконец\n", 1, 0);
    // The caption differs from the column's in case and has a trailing blank, yet it finds the
    // existing column. This block is examined but not applied.
    EXPECT_TRUE(again.newTextColumns.empty());
    EXPECT_FALSE(again.edit.textColumns);
    // One cell for the chainage and one for the note.
    ASSERT_EQ(again.edit.cells.size(), 2u);
    EXPECT_EQ(again.edit.cells[1].column, kRouteColumnCount);
    // Starts at the last route column, Wells, and counts on from there: "2,0" goes to Wells,
    // "середина" to the text column, and "лишнее", past the last column, is dropped without
    // widening the table.
    const PastedBlock plain = PasteBlock(document, "2,0\tсередина\tлишнее\n", 1, kRouteColumnCount - 1);
    Apply(document, plain.edit);
    EXPECT_EQ(document.rows[1].cells[Index(RouteColumn::Wells)], "2,0");
    EXPECT_EQ(RowText(document.rows[1], kRouteColumnCount), "середина");
    EXPECT_EQ(document.columnCount(), kRouteColumnCount + 1);
}

TEST(TextColumns, ATextCellEditTouchesNoSectionAndIsUndone) {
    RouteDocument document = TwoPickets();
    // Set directly, so the rows have no text cells yet when the edit is made.
    document.textColumns = {"Примечание"};
    const RouteEdit edit = SetCells(document, {{1, kRouteColumnCount, "колодец К-3"}});
    // The reach is taken before Apply, against the document that the edit was made for. Zero
    // sections on both sides means that a note leaves the bill's sections alone.
    const EditReach reach = Reach(document, edit);
    EXPECT_EQ(reach.oldSections, 0);
    EXPECT_EQ(reach.newSections, 0);
    const std::string before = RouteFileBytes(document);
    const AppliedEdit applied = Apply(document, edit);
    EXPECT_EQ(RowText(document.rows[1], kRouteColumnCount), "колодец К-3");
    Apply(document, applied.inverse);
    EXPECT_EQ(RouteFileBytes(document), before);
    // With one text column, kRouteColumnCount is the last valid index, so one more lies outside
    // the table.
    EXPECT_FALSE(Fits(document, SetCells(document, {{0, kRouteColumnCount + 1, "x"}})));
}

}  // namespace
}  // namespace zemras::route
