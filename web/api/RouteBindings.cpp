// The route sheet exported to the page's script: texts as strings, files as
// bytes (a Uint8Array in, a copy of the bytes out), errors as the model's
// Russian messages.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "Outcome.h"
#include "RouteSheet.h"
#include "model/RouteSheetRules.h"
#include "model/RouteError.h"

namespace {

using emscripten::val;
using zemras::web::Outcome;
using zemras::web::RouteSheet;
using zemras::web::SheetChange;

template <class Texts>
val ArrayOf(const Texts& texts) {
    val array = val::array();
    // Each element is converted to std::string, a type embind can pass to JavaScript, so the
    // container may hold views or literals as well.
    for (const auto& text : texts) array.call<void>("push", std::string(text));
    return array;
}

val Bytes(const std::string& bytes) {
    // The view points straight into WebAssembly memory and is valid only while the string lives
    // and the heap does not move. Calling slice copies the bytes into an array that JavaScript
    // owns, which is why the view itself is never returned.
    const val view(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
    return view.call<val>("slice");
}

// Flattens the nested reach into one plain object, so the page can update just the affected rows
// and sections. When "whole" is set, the reach was not filled in and the page has to refresh
// everything. An edit that did nothing arrives as a default SheetChange.
val ChangeOf(const SheetChange& change) {
    val result = val::object();
    result.set("changed", change.changed);
    result.set("whole", change.whole);
    result.set("at", change.reach.at);
    result.set("removed", change.reach.removed);
    result.set("inserted", change.reach.inserted);
    result.set("top", change.reach.top);
    result.set("bottom", change.reach.bottom);
    result.set("firstSection", change.reach.firstSection);
    result.set("oldSections", change.reach.oldSections);
    result.set("newSections", change.reach.newSections);
    result.set("row", change.focusRow);
    result.set("column", change.focusColumn);
    return result;
}

val Open(RouteSheet& sheet, const std::string& bytes, const std::string& fileName) {
    // There is no result field to set, so the lambda ignores its argument and the page gets only
    // "message". Outcome catches RouteError alone; any other exception passes through.
    return Outcome([&](val&) { sheet.Open(bytes, fileName); });
}

val Restore(RouteSheet& sheet, const std::string& bytes, const std::string& fileName) {
    return Outcome([&](val&) { sheet.Restore(bytes, fileName); });
}

// Needs no Outcome wrapper: RouteSheet::Section catches the RouteError of a section that cannot be
// computed and puts its text in "message", beside the texts. An index out of range still throws.
val Section(const RouteSheet& sheet, int index) {
    const auto shown = sheet.Section(index);
    val result = val::object();
    result.set("texts", ArrayOf(shown.texts));
    result.set("message", shown.message);
    return result;
}

val Row(const RouteSheet& sheet, int row) {
    val cells = val::array();
    // ColumnCount() takes in the route's own text columns too, so the array lines up with
    // columnNames and rowMessages.
    for (int k = 0; k < sheet.ColumnCount(); ++k) cells.call<void>("push", sheet.Cell(row, k));
    return cells;
}

// The messages of a row's cells, in its columns' order.
val RowMessages(const RouteSheet& sheet, int row) {
    val messages = val::array();
    for (int k = 0; k < sheet.ColumnCount(); ++k) messages.call<void>("push", sheet.CellMessage(row, k));
    return messages;
}

val Totals(const RouteSheet& sheet) { return ArrayOf(sheet.TotalsTexts()); }
val RouteFile(const RouteSheet& sheet) { return Bytes(sheet.RouteFileBytes()); }
val BillCsv(const RouteSheet& sheet) {
    // The CSV is computed from the document inside Outcome. If a section cannot be computed, the
    // page receives the message and no "bytes".
    return Outcome([&](val& result) { result.set("bytes", Bytes(sheet.BillCsvBytes())); });
}
std::string FileName(const RouteSheet& sheet) { return sheet.Document().fileName; }

// The pickets table's captions: the route columns' names, then the route's
// text columns'.
val ColumnNames(const RouteSheet& sheet) {
    val names = val::array();
    for (int k = 0; k < sheet.ColumnCount(); ++k) names.call<void>("push", sheet.Document().columnName(k));
    return names;
}

// The fixed route columns only, which is why no sheet is needed. Index k here is the same column k
// as in numberColumns and, for the fixed columns, in a sheet's row.
val RouteColumnNames() {
    val names = val::array();
    for (int k = 0; k < zemras::route::kRouteColumnCount; ++k)
        names.call<void>("push", zemras::route::RouteColumnName(static_cast<zemras::route::RouteColumn>(k)));
    return names;
}
// One boolean for each fixed route column, in RouteColumn order, so the page can look a column up
// by its index.
val NumberColumns() {
    val columns = val::array();
    for (int k = 0; k < zemras::route::kRouteColumnCount; ++k)
        columns.call<void>("push", zemras::route::IsNumberColumn(static_cast<zemras::route::RouteColumn>(k)));
    return columns;
}
val BillCaptions() { return ArrayOf(zemras::route::BillColumnCaptions()); }
// Booleans indexed like billCaptions, one for each column of the bill.
val FigureBillColumns() {
    val columns = val::array();
    for (int k = 0; k < zemras::route::kBillColumnCount; ++k)
        columns.call<void>("push", zemras::route::IsFigureBillColumn(k));
    return columns;
}
// Hands the page the model's own words, so that the script does not keep a second copy that could
// drift from what the model accepts.
val RouteWords() {
    val words = val::object();
    words.set("plastic", std::string(zemras::route::kPlasticWord));
    words.set("steel", std::string(zemras::route::kSteelWord));
    words.set("yes", std::string(zemras::route::kYesWord));
    words.set("no", std::string(zemras::route::kNoWord));
    return words;
}

}  // namespace

// The block registers everything when the module loads. Its name must differ from that of every
// other bindings block linked into the same module.
EMSCRIPTEN_BINDINGS(zemras_route) {
    // Free functions that take a RouteSheet first become methods of the JavaScript class. The
    // unary plus turns a captureless lambda into a function pointer, whose signature embind can
    // deduce. Objects the page creates live on the C++ heap, so the script has to call delete() on
    // them. An absent number of decimals crosses the border as -1: setDecimals(-1) stores nullopt,
    // while setDecimals(0) stores zero.
    emscripten::class_<RouteSheet>("RouteSheet")
        .constructor<>()
        .function("open", &Open)
        .function("restore", &Restore)
        .function("clear", &RouteSheet::Clear)
        .function("fileName", &FileName)
        .function("rowCount", &RouteSheet::RowCount)
        .function("columnNames", &ColumnNames)
        .function(
            "notice", +[](const RouteSheet& s) { return s.Notice(); })
        .function("row", &Row)
        .function("rowMessages", &RowMessages)
        .function("cellMessage", &RouteSheet::CellMessage)
        .function("columnNotice", &RouteSheet::ColumnNotice)
        .function("defaultText", &RouteSheet::Default)
        .function("defaultMessage", &RouteSheet::DefaultMessage)
        .function("titleText", &RouteSheet::TitleText)
        .function(
            "setTitle", +[](RouteSheet& s, int part, const std::string& t) { return ChangeOf(s.SetTitle(part, t)); })
        // The decimals as a number, -1 for every digit.
        .function(
            "decimals", +[](const RouteSheet& s) { return s.Decimals().value_or(-1); })
        .function(
            "setDecimals",
            +[](RouteSheet& s, int n) { return ChangeOf(s.SetDecimals(n < 0 ? std::nullopt : std::optional<int>(n))); })
        .function(
            "setDefault", +[](RouteSheet& s, int c, const std::string& t) { return ChangeOf(s.SetDefault(c, t)); })
        .function(
            "setCell", +[](RouteSheet& s, int r, int c, const std::string& t) { return ChangeOf(s.SetCell(r, c, t)); })
        .function(
            "paste", +[](RouteSheet& s, const std::string& t, int r, int c) { return ChangeOf(s.Paste(t, r, c)); })
        .function(
            "clearCells", +[](RouteSheet& s, int t, int l, int b, int r) { return ChangeOf(s.ClearCells(t, l, b, r)); })
        .function(
            "insertRows", +[](RouteSheet& s, int r, int n) { return ChangeOf(s.InsertRows(r, n)); })
        .function(
            "removeRows", +[](RouteSheet& s, int r, int n) { return ChangeOf(s.RemoveRows(r, n)); })
        .function("canUndo", &RouteSheet::CanUndo)
        .function("canRedo", &RouteSheet::CanRedo)
        .function(
            "undo", +[](RouteSheet& s) { return ChangeOf(s.Undo()); })
        .function(
            "redo", +[](RouteSheet& s) { return ChangeOf(s.Redo()); })
        .function("sectionCount", &RouteSheet::SectionCount)
        .function("section", &Section)
        .function("missingSections", &RouteSheet::MissingSections)
        .function("totals", &Totals)
        .function("routeFile", &RouteFile)
        .function("billCsv", &BillCsv);
    emscripten::function("routeColumnNames", &RouteColumnNames);
    emscripten::function("numberColumns", &NumberColumns);
    emscripten::function("billCaptions", &BillCaptions);
    emscripten::function("figureBillColumns", &FigureBillColumns);
    emscripten::function("routeWords", &RouteWords);
    // The constant is exposed through a function so that the page reads it the same way as the
    // lists above.
    emscripten::function(
        "shortfallColumn", +[] { return zemras::route::kShortfallColumn; });
}
