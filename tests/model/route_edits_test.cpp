// The route's edits: each applied and then its inverse gives the document
// back byte for byte as the .zroute writer writes it, every row's line too;
// the reach names every section whose bill changes; pasted blocks land as a
// person pasting them expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/PasteBlock.h"
#include "model/RouteBill.h"
#include "model/RouteEdits.h"
#include "model/RouteFile.h"

namespace zemras::route {
namespace {

// The document as its file holds it, and each row's line, which the file
// does not hold but messages name.
std::string State(const RouteDocument& document) {
    std::string state = RouteFileBytes(document);
    for (const RouteRow& row : document.rows) state += ' ' + std::to_string(row.line);
    return state;
}

RouteDocument Route(const std::vector<RouteCells>& cells) {
    RouteDocument document;
    document.fileName = "трасса.zroute";
    document.defaults[Index(RouteColumn::BottomWidth)] = "0,8";
    document.defaults[Index(RouteColumn::Slope)] = "0,5";
    document.defaults[Index(RouteColumn::Diameter)] = "100";
    document.defaults[Index(RouteColumn::Sand)] = "0,1";
    document.defaults[Index(RouteColumn::Pipe)] = kPlasticWord;
    document.defaults[Index(RouteColumn::Wells)] = kNoWord;
    int line = 3;
    for (const RouteCells& row : cells) document.rows.push_back({row, line++, {}});
    return document;
}

RouteCells Picket(const std::string& chainage, const std::string& depth) {
    RouteCells cells;
    cells[Index(RouteColumn::Chainage)] = chainage;
    cells[Index(RouteColumn::Depth)] = depth;
    return cells;
}

RouteDocument FourPickets() {
    return Route({Picket("ПК0+00", "1,5"), Picket("ПК0+50", "1,8"), Picket("ПК1+00", "2,1"), Picket("ПК1+50", "2,4")});
}

// A section as the bill shows it, but for its number, which moves with it:
// its texts, or its error's message and the cell it names.
std::string SectionText(const RouteDocument& document, int section) {
    try {
        const auto texts = RouteBill(document).section(section).texts();
        std::string text;
        for (std::size_t column = 1; column < texts.size(); ++column) text += texts[column] + '|';
        return text;
    } catch (const RouteError& error) {
        return std::to_string(error.place().line) + ':' + std::to_string(error.place().column) + ' ' + error.message();
    }
}

// Applies the edit and checks what every edit must hold: the reach names
// every section whose bill changed, the inverse gives back the document
// byte for byte, and the inverse's inverse, like the edit applied again,
// gives the same document as the first time, with the same reach. Leaves the document edited, and the inverse in undo.
void ExpectUndoable(RouteDocument& document, const RouteEdit& edit, RouteEdit* undo = nullptr) {
    const std::string before = State(document);
    const RouteDocument old = document;
    const EditReach reach = Reach(document, edit);
    const AppliedEdit applied = Apply(document, edit);
    const std::string after = State(document);
    EXPECT_EQ(applied.reach.firstSection, reach.firstSection);
    EXPECT_EQ(applied.reach.oldSections, reach.oldSections);
    EXPECT_EQ(applied.reach.newSections, reach.newSections);

    const int sectionsBefore = std::max(0, static_cast<int>(old.rows.size()) - 1);
    const int sectionsAfter = std::max(0, static_cast<int>(document.rows.size()) - 1);
    ASSERT_EQ(sectionsBefore - reach.oldSections, sectionsAfter - reach.newSections);
    ASSERT_GE(reach.firstSection, 0);
    ASSERT_LE(reach.firstSection + reach.oldSections, sectionsBefore);
    for (int section = 0; section < sectionsBefore; ++section) {
        if (section >= reach.firstSection && section < reach.firstSection + reach.oldSections) continue;
        const int moved = section < reach.firstSection ? section : section - reach.oldSections + reach.newSections;
        ASSERT_EQ(SectionText(document, moved), SectionText(old, section))
            << "section " << section << " moved to " << moved;
    }

    const AppliedEdit undone = Apply(document, applied.inverse);
    ASSERT_EQ(State(document), before);
    EXPECT_EQ(undone.reach.firstSection, reach.firstSection);
    EXPECT_EQ(undone.reach.oldSections, reach.newSections);
    EXPECT_EQ(undone.reach.newSections, reach.oldSections);
    // Redone as an undo stack redoes it, by the inverse of the inverse,
    // and as a front end that keeps the edit does.
    const AppliedEdit redone = Apply(document, undone.inverse);
    ASSERT_EQ(State(document), after);
    EXPECT_EQ(redone.reach.firstSection, reach.firstSection);
    EXPECT_EQ(redone.reach.oldSections, reach.oldSections);
    EXPECT_EQ(redone.reach.newSections, reach.newSections);
    Apply(document, redone.inverse);
    ASSERT_EQ(State(document), before);
    const AppliedEdit again = Apply(document, edit);
    ASSERT_EQ(State(document), after);
    if (undo) *undo = again.inverse;
}

// Random documents and random edits of every kind, texts good and bad.
class RandomEdits {
public:
    explicit RandomEdits(unsigned start) : random_(start) {}

    // The same numbers with every standard library, natively and under node.
    int Below(int end) { return end <= 1 ? 0 : static_cast<int>(random_() % static_cast<unsigned>(end)); }

    std::string Text() {
        static const std::vector<std::string> texts = {
            "",        "ПК0+00", "ПК0+50", "ПК1+00", "120",   "1,5",   "2,1",    "1.5x",  " ",
            "сталь",   "Сталь",  "да",     "нет",    "0,5",   "1:0,5", "315",    "0,1",   "ПК",
            "глубина", "а\tб",   "\"",     "x\ny",   "Трубы", "-1",    "ПК2+10", "1e309", "1,8",
        };
        return texts[static_cast<std::size_t>(Below(static_cast<int>(texts.size())))];
    }

    RouteDocument Document() {
        std::vector<RouteCells> rows(static_cast<std::size_t>(Below(7)));
        int metres = 0;
        for (RouteCells& row : rows) {
            metres += Below(60);
            row[Index(RouteColumn::Chainage)] = std::to_string(metres);
            row[Index(RouteColumn::Depth)] = Below(4) ? "1,5" : Text();
            if (Below(3) == 0) row[static_cast<std::size_t>(2 + Below(6))] = Text();
        }
        return Route(rows);
    }

    std::string Block() {
        std::string text;
        const int rows = 1 + Below(4);
        const int columns = 1 + Below(4);
        if (Below(3) == 0) text += "ПК\tглубина\tТрубы\n";
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                std::string cell = BlockText({{Text()}});  // quoted as a spreadsheet copies it
                cell.pop_back();
                text += (c ? "\t" : "") + cell;
            }
            text += Below(2) ? "\n" : "\r\n";
        }
        return text;
    }

    RouteEdit Edit(const RouteDocument& document) {
        const int rows = static_cast<int>(document.rows.size());
        switch (Below(5)) {
        case 0: {
            std::vector<CellText> cells;
            for (int k = Below(5); k >= 0; --k) cells.push_back({Below(rows + 3), Below(kRouteColumnCount), Text()});
            return SetCells(document, cells);
        }
        case 1: return SetCells(document, PastedCells(Block(), Below(rows + 2), Below(kRouteColumnCount)));
        case 2: {
            const std::string block = Block();
            const int row = Below(rows + 2);
            return PasteBlock(document, block, row, Below(kRouteColumnCount)).edit;
        }
        case 3: return InsertRows(Below(rows + 1), 1 + Below(3));
        default: {
            const int row = Below(rows);
            return RemoveRows(row, rows == 0 ? 0 : 1 + Below(rows - row));
        }
        }
    }

private:
    std::mt19937 random_;
};

TEST(RouteEdits, EveryRandomEditIsUndoneAndRedoneByteForByte) {
    RandomEdits random(20240601);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RouteDocument document = random.Document();
        const std::string start = State(document);
        std::vector<RouteEdit> inverses;
        for (int step = 0; step < 8; ++step) {
            const RouteEdit edit = random.Edit(document);
            inverses.emplace_back();
            ASSERT_NO_FATAL_FAILURE(ExpectUndoable(document, edit, &inverses.back()));
        }
        // Undone step by step from the last, the document it started as.
        for (auto inverse = inverses.rbegin(); inverse != inverses.rend(); ++inverse) Apply(document, *inverse);
        EXPECT_EQ(State(document), start);
    }
}

TEST(RouteEdits, APasteBelowTheLastRowAppendsTheRowsAndItsInverseRemovesThem) {
    RouteDocument document = FourPickets();
    const RouteEdit paste = SetCells(document, PastedCells("ПК2+00\t2,5\nПК2+50\t2,6\n\"ПК3+00\"\t2,7\n", 3, 0));
    const std::string before = State(document);
    const AppliedEdit applied = Apply(document, paste);
    ASSERT_EQ(document.rows.size(), 6u);
    EXPECT_EQ(document.rows[3].cells[0], "ПК2+00");
    EXPECT_EQ(document.rows[3].line, 6);  // the row it had keeps its line
    EXPECT_EQ(document.rows[5].cells[0], "ПК3+00");
    EXPECT_EQ(document.rows[5].cells[1], "2,7");
    EXPECT_EQ(document.rows[5].line, 0);  // a row made by the edit
    // The section into the changed picket and the two new ones.
    EXPECT_EQ(applied.reach.firstSection, 2);
    EXPECT_EQ(applied.reach.oldSections, 1);
    EXPECT_EQ(applied.reach.newSections, 3);
    EXPECT_EQ(applied.reach.inserted, 2);
    EXPECT_EQ(applied.inverse.removed, 2);
    Apply(document, applied.inverse);
    EXPECT_EQ(document.rows.size(), 4u);
    EXPECT_EQ(State(document), before);
}

// A block running past the last row makes the route its cells written one
// by one make, the rows it appends made with their texts: over rows and
// past them, from the last row, from below it; an empty line a row too.
TEST(RouteEdits, ABlockPastTheLastRowMakesTheRouteItsCellsMake) {
    const std::string block = "ПК1+50\t2,4\tсталь\nПК2+00\t2,5\nПК2+50\t\"2,6\"\t\t\t315\n\n";
    for (const int row : {2, 3, 4, 6}) {
        RouteDocument pasted = FourPickets(), written = FourPickets();
        Apply(pasted, PasteBlock(pasted, block, row, 0).edit);
        Apply(written, SetCells(written, PastedCells(block, row, 0)));
        EXPECT_EQ(State(pasted), State(written)) << "at row " << row;
        EXPECT_EQ(pasted.rows.size(), static_cast<std::size_t>(row + 4)) << "at row " << row;
    }
    // A headed block's text column, in a row it appends.
    RouteDocument document = FourPickets();
    Apply(document,
          PasteBlock(document, "ПК\tПримечание\tГлубина\nПК1+50\tповорот\t2,4\nПК2+00\tконец\t2,5\n", 3, 0).edit);
    ASSERT_EQ(document.rows.size(), 5u);
    EXPECT_EQ(document.textColumns, std::vector<std::string>{"Примечание"});
    EXPECT_EQ(RowText(document.rows[3], kRouteColumnCount), "поворот");
    EXPECT_EQ(RowText(document.rows[4], kRouteColumnCount), "конец");
    EXPECT_EQ(document.rows[4].cells[Index(RouteColumn::Chainage)], "ПК2+00");
    EXPECT_EQ(document.rows[4].cells[Index(RouteColumn::Depth)], "2,5");
}

TEST(RouteEdits, ABlockWithAHeaderGoesUnderTheNamedColumnsFromTheRow) {
    RouteDocument document = FourPickets();
    // The pasted block names its columns in any case, blanks around; the
    // current cell's column does not matter, its row does.
    const std::vector<CellText> cells = PastedCells("Трубы\tглубина \nсталь\t1,9\n\t2,2\n", 1, 4);
    ASSERT_EQ(cells.size(), 4u);
    RouteDocument edited = document;
    Apply(edited, SetCells(edited, cells));
    EXPECT_EQ(edited.rows[1].cells[Index(RouteColumn::Pipe)], "сталь");
    EXPECT_EQ(edited.rows[1].cells[Index(RouteColumn::Depth)], "1,9");
    EXPECT_EQ(edited.rows[2].cells[Index(RouteColumn::Pipe)], "");
    EXPECT_EQ(edited.rows[2].cells[Index(RouteColumn::Depth)], "2,2");
    EXPECT_EQ(edited.rows[1].cells[Index(RouteColumn::Chainage)], "ПК0+50");
    ExpectUndoable(document, SetCells(document, cells));
}

TEST(RouteEdits, AHeaderBlockKeepsOnlyTheCellsUnderItsNames) {
    // A row longer than the header: its extra cells have no column.
    const std::vector<CellText> cells = PastedCells("ПК\tГлубина\nПК0+10\t1,2\tлишнее\n", 0, 5);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].column, 0);
    EXPECT_EQ(cells[1].column, 1);
    EXPECT_EQ(cells[1].text, "1,2");
}

TEST(RouteEdits, ACellWrittenTwiceInOneEditIsUndoneToItsFirstText) {
    // A header naming one column twice writes its cell twice.
    RouteDocument document = FourPickets();
    const std::vector<CellText> cells = PastedCells("ПК\tпк\nПК0+10\tПК0+20\n", 0, 0);
    ASSERT_EQ(cells.size(), 2u);
    const std::string before = State(document);
    const AppliedEdit applied = Apply(document, SetCells(document, cells));
    EXPECT_EQ(document.rows[0].cells[0], "ПК0+20");
    Apply(document, applied.inverse);
    EXPECT_EQ(document.rows[0].cells[0], "ПК0+00");
    EXPECT_EQ(State(document), before);
}

TEST(RouteEdits, RowsInsertedAndRemovedAtTheEdgesReachTheirSections) {
    struct Case {
        const char* name;
        RouteEdit edit;
        int firstSection, oldSections, newSections;
    };
    const std::vector<Case> cases = {
        {"two rows inserted at the start", InsertRows(0, 2), 0, 0, 2},
        {"a row inserted in the middle", InsertRows(2, 1), 1, 1, 2},
        {"a row added at the end", InsertRows(4, 1), 3, 0, 1},
        {"the first row removed", RemoveRows(0, 1), 0, 1, 0},
        {"the last two rows removed", RemoveRows(2, 2), 1, 2, 0},
        {"middle rows removed", RemoveRows(1, 2), 0, 3, 1},
        {"every row removed", RemoveRows(0, 4), 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RouteDocument document = FourPickets();
        const EditReach reach = Reach(document, c.edit);
        EXPECT_EQ(reach.firstSection, c.firstSection);
        EXPECT_EQ(reach.oldSections, c.oldSections);
        EXPECT_EQ(reach.newSections, c.newSections);
        ExpectUndoable(document, c.edit);
    }
}

TEST(RouteEdits, RemovedRowsComeBackWithEveryTextAndLine) {
    RouteDocument document = FourPickets();
    document.rows[3].cells.Set(Index(RouteColumn::Wells), "Да ");
    const AppliedEdit applied = Apply(document, RemoveRows(2, 2));
    ASSERT_EQ(document.rows.size(), 2u);
    Apply(document, applied.inverse);
    ASSERT_EQ(document.rows.size(), 4u);
    EXPECT_EQ(document.rows[3].cells[Index(RouteColumn::Wells)], "Да ");
    EXPECT_EQ(document.rows[2].line, 5);
    EXPECT_EQ(document.rows[3].line, 6);
}

TEST(RouteEdits, AnEditThatDoesNotFitLeavesTheDocumentAsItWas) {
    RouteDocument document = FourPickets();
    const std::string before = State(document);
    RouteEdit cellBelow;
    cellBelow.at = 4;
    cellBelow.cells = {{4, 0, "ПК2+00"}};  // no row appended for it
    for (const RouteEdit& edit : {RemoveRows(3, 2), InsertRows(5, 1), cellBelow, SetCells(document, {{0, 8, "x"}})}) {
        EXPECT_FALSE(Fits(document, edit));
        EXPECT_THROW(Apply(document, edit), std::out_of_range);
        EXPECT_EQ(State(document), before);
    }
}

TEST(PasteBlock, SpreadsheetTextIsReadCellForCell) {
    struct Case {
        const char* text;
        CellBlock rows;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"ПК0+00\t1,5", {{"ПК0+00", "1,5"}}},
        {"ПК0+00\t1,5\n", {{"ПК0+00", "1,5"}}},
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a\rb\n", {{"a"}, {"b"}}},
        {"\n", {{""}}},
        {"\t\n", {{"", ""}}},
        {"a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"\"a\tb\"\t\"с \"\"кавычкой\"\"\"\n", {{"a\tb", "с \"кавычкой\""}}},
        {"\"две\nстроки\"\tx\n", {{"две\nстроки", "x"}}},
        {"1\"5\t\"\"\n", {{"1\"5", ""}}},  // a quote inside a cell is the cell's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseBlock(c.text), c.rows);
    }
}

TEST(PasteBlock, ACopiedBlockReadsBackAsTheSameCells) {
    const CellBlock rows = {{"ПК0+00", "a\tb", "\"", ""}, {"x\ny", "с\r\nпереводом", "Глубина", " 1,5 "}};
    EXPECT_EQ(BlockText({{"ПК0+00", "1,5"}, {"ПК0+50", "1,8"}}), "ПК0+00\t1,5\nПК0+50\t1,8\n");
    EXPECT_EQ(BlockText({{"a\tb", "\"x\""}}), "\"a\tb\"\t\"\"\"x\"\"\"\n");
    EXPECT_EQ(ParseBlock(BlockText(rows)), rows);
}

TEST(PasteBlock, ABlockLandsAtTheCellAndStopsAtTheLastColumn) {
    const std::vector<CellText> cells = PastedCells("a\tb\tc\nd\n", 2, 6);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].row, 2);
    EXPECT_EQ(cells[0].column, 6);
    EXPECT_EQ(cells[1].column, 7);
    EXPECT_EQ(cells[2].row, 3);
    EXPECT_EQ(cells[2].text, "d");
}

// A long block is read in parts on every core when no quote shapes it: it
// lands as the same edit as when it is read line by line (a quoted cell
// makes it so): rows into the route's rows as cells, rows below the last
// made with their cells, a text column's cells in the order of rows, CR LF
// endings, empty lines and a last line without its line feed alike.
TEST(PasteBlock, ALongBlockReadInPartsLandsAsReadLineByLine) {
    std::string block = "Глубина\tПК\tПримечание\r\n";
    for (int i = 0; i < 30000; ++i) {
        if (i % 7000 == 3) {
            block += "\r\n";
            continue;
        }
        block += std::to_string(1 + i % 3) + ",5\tПК" + std::to_string(i) + "+00\t";
        if (i % 1000 == 0) block += "опора " + std::to_string(i);
        block += "\r\n";
    }
    block += "2,5\tПК30000+00";
    std::string quoted = block;
    const std::string cell = "ПК5000+00";
    quoted.replace(quoted.find(cell), cell.size(), '"' + cell + '"');
    ASSERT_GT(block.size(), 512u * 1024u);

    const RouteDocument route = FourPickets();
    const PastedBlock inParts = PasteBlock(route, block, 2, 0);
    const PastedBlock lineByLine = PasteBlock(route, quoted, 2, 0);
    EXPECT_EQ(inParts.newTextColumns, std::vector<std::string>{"Примечание"});
    EXPECT_EQ(inParts.newTextColumns, lineByLine.newTextColumns);
    EXPECT_EQ(inParts.edit.at, lineByLine.edit.at);
    ASSERT_EQ(inParts.edit.inserted.size(), 30001u - 2u);
    ASSERT_EQ(inParts.edit.inserted.size(), lineByLine.edit.inserted.size());
    for (std::size_t r = 0; r < inParts.edit.inserted.size(); ++r) {
        ASSERT_EQ(inParts.edit.inserted[r].cells, lineByLine.edit.inserted[r].cells) << "row " << r;
        ASSERT_EQ(inParts.edit.inserted[r].textCells, lineByLine.edit.inserted[r].textCells) << "row " << r;
    }
    EXPECT_EQ(inParts.edit.inserted[1000 - 2].cells[Index(RouteColumn::Chainage)], "ПК1000+00");
    EXPECT_EQ(inParts.edit.inserted.back().cells[Index(RouteColumn::Depth)], "2,5");
    EXPECT_EQ(inParts.edit.inserted[7003 - 2].cells, RouteCells{}) << "an empty line is an empty row";
    ASSERT_EQ(inParts.edit.cells.size(), lineByLine.edit.cells.size());
    for (std::size_t k = 0; k < inParts.edit.cells.size(); ++k) {
        const CellText &a = inParts.edit.cells[k], &b = lineByLine.edit.cells[k];
        EXPECT_EQ(std::tie(a.row, a.column, a.text), std::tie(b.row, b.column, b.text)) << "cell " << k;
    }
    const auto note = std::find_if(inParts.edit.cells.begin(), inParts.edit.cells.end(),
                                   [](const CellText& cell) { return cell.text == "опора 29000"; });
    ASSERT_NE(note, inParts.edit.cells.end());
    EXPECT_EQ(note->row, 2 + 29000);
    EXPECT_EQ(note->column, kRouteColumnCount);
}

}  // namespace
}  // namespace zemras::route
