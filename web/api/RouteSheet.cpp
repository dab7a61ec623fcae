/*
 * Keeps an editable route document in step with its bill, running totals and undo history. Loading
 * replaces the document and counts every section afresh. An edit is checked, turned into a Step
 * and passed through Do to ApplyStep, which changes the document and yields the inverse step for
 * the history. Row edits recount only the sections they reach, whereas a new default or number of
 * decimals recounts them all.
 */
#include "RouteSheet.h"

#include <algorithm>
#include <stdexcept>

#include "model/BillCsv.h"
#include "model/PasteBlock.h"
#include "model/QuotedText.h"
#include "model/RouteCsv.h"
#include "model/RouteFile.h"
#include "model/RouteSheetRules.h"

namespace zemras::web {
namespace {

using route::RouteColumn;

// The suffix is given without its dot and in lower case, because only the name's letters are
// lowered. For "x.CSV" and "csv" the character at 5 - 3 - 1 = 1 is the dot, and the rest matches.
// The size test comes first to keep that index in range.
bool EndsWithSuffix(const std::string& name, const std::string& suffix) {
    if (name.size() <= suffix.size() || name[name.size() - suffix.size() - 1] != '.') return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<long>(suffix.size()),
                      [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
}

// The object's data in the order the page shows it, as the window does.
constexpr std::string route::RouteTitle::*kTitleParts[RouteSheet::kTitlePartCount] = {
    &route::RouteTitle::object, &route::RouteTitle::customer, &route::RouteTitle::date,
    &route::RouteTitle::author, &route::RouteTitle::checker,
};

void CheckColumn(int column) {
    if (column < 0 || column >= route::kRouteColumnCount) throw std::out_of_range("no such column");
}

}  // namespace

RouteSheet::RouteSheet() { Load({}); }

// The common end of opening, restoring and clearing. Both histories are dropped because their
// steps refer to rows of the previous document. CountAll comes last, as it reads the new doc_ with
// its word defaults in place.
void RouteSheet::Load(route::RouteDocument document) {
    route::GiveWordDefaults(document);
    doc_ = std::move(document);
    notice_ = doc_.textColumns.empty() ? std::string() : route::TextColumnsNotice(doc_.textColumns);
    undo_.clear();
    redo_.clear();
    CountAll();
}

void RouteSheet::Open(const std::string& bytes, const std::string& fileName) {
    if (EndsWithSuffix(fileName, route::kRouteFileSuffix)) {
        // Parsing finishes before Load touches any member, so a file that raises RouteError leaves
        // the current sheet as it was.
        Load(route::ParseRouteFile(bytes, fileName));
        return;
    }
    route::RouteDocument document = route::ParseRouteCsv(bytes, fileName);
    document.defaults = doc_.defaults;  // a spreadsheet's CSV carries none
    Load(std::move(document));
}

void RouteSheet::Restore(const std::string& bytes, const std::string& fileName) {
    route::RouteDocument document = route::ParseRouteFile(bytes, fileName);
    // The given name replaces whatever name the parser set. Unlike Open, the bytes are read as a
    // route file whatever the name's suffix.
    document.fileName = fileName;
    Load(std::move(document));
}

void RouteSheet::Clear() { Load({}); }

std::string RouteSheet::Cell(int row, int column) const {
    if (column < 0 || column >= ColumnCount()) throw std::out_of_range("no such column");
    // A negative row becomes a huge size_t, so at() throws out_of_range for it just as for a row
    // past the end.
    return std::string(route::RowText(doc_.rows.at(static_cast<std::size_t>(row)), column));
}

std::string RouteSheet::ColumnNotice(int column) const { return route::TextColumnNotice(doc_, column); }

std::string RouteSheet::CellMessage(int row, int column) const {
    if (column >= route::kRouteColumnCount && column < ColumnCount()) return {};  // a text column's: no rule
    // Cell runs before the rule is asked, so a column outside the table throws instead of reaching
    // the rule.
    return route::ShownMessage(route::CellMessage(static_cast<RouteColumn>(column), Cell(row, column)));
}

const std::string& RouteSheet::Default(int column) const {
    CheckColumn(column);
    return doc_.defaults[static_cast<std::size_t>(column)];
}

std::string RouteSheet::DefaultMessage(int column) const {
    return route::ShownMessage(route::DefaultMessage(static_cast<RouteColumn>(column), Default(column)));
}

std::string& RouteSheet::TitlePart(int part) {
    if (part < 0 || part >= kTitlePartCount) throw std::out_of_range("no such part of the title");
    return doc_.title.*kTitleParts[part];
}

const std::string& RouteSheet::TitleText(int part) const { return const_cast<RouteSheet*>(this)->TitlePart(part); }

// --- The bill ---------------------------------------------------------------

void RouteSheet::CountAll() {
    // The bill must be made before failed_ is sized, since it supplies the section count. Sums,
    // missing_ and flags all restart here, so Count can add each section exactly once.
    bill_ = std::make_unique<route::RouteBill>(doc_);  // it reads the defaults once
    sums_ = route::BillTotals(doc_.decimals);
    missing_ = 0;
    failed_.assign(static_cast<std::size_t>(bill_->sectionCount()), false);
    for (int i = 0; i < SectionCount(); ++i) Count(i, true);
}

void RouteSheet::Count(int section, bool add) {
    const auto k = static_cast<std::size_t>(section);
    // A failed section never entered sums_, so taking it out only lowers missing_. Subtracting a
    // row for it would spoil the totals.
    if (!add && failed_[k]) {
        --missing_;
        return;
    }
    try {
        const route::BillRow row = bill_->section(section);
        if (add) sums_.add(row);
        else sums_.subtract(row);
        failed_[k] = false;
    } catch (const route::RouteError&) {
        failed_[k] = true;
        ++missing_;
    }
}

ShownSection RouteSheet::Section(int index) const {
    if (index < 0 || index >= SectionCount()) throw std::out_of_range("no such section");
    ShownSection shown;
    try {
        shown.texts = bill_->section(index).texts();
    } catch (const route::RouteError& error) {
        // A section that cannot be computed still shows its number, counted from 1, so the page
        // can tell which row the message belongs to.
        shown.texts[route::kBillNumber] = std::to_string(index + 1);
        shown.message = route::ShownMessage(error.message());
    }
    return shown;
}

std::array<std::string, route::kBillColumnCount> RouteSheet::TotalsTexts() const {
    return route::ShownTotals(sums_, missing_ == 0 ? std::string() : route::ShortfallText(missing_, SectionCount()));
}

std::string RouteSheet::RouteFileBytes() const { return route::RouteFileBytes(doc_); }
std::string RouteSheet::BillCsvBytes() const { return route::BillCsvText(doc_); }

// --- Edits ------------------------------------------------------------------

SheetChange RouteSheet::ApplyStep(const Step& step, Step& inverse) {
    SheetChange change;
    change.changed = true;
    if (const auto* edit = std::get_if<route::RouteEdit>(&step)) {
        const route::EditReach reach = route::Reach(doc_, *edit);
        // The old sections must leave the sums before Apply changes the rows, because their
        // figures are computed again from the document in order to be subtracted.
        for (int i = reach.firstSection; i < reach.firstSection + reach.oldSections; ++i) Count(i, false);
        inverse = route::Apply(doc_, *edit).inverse;
        const auto at = failed_.begin() + reach.firstSection;
        // Keeps one flag per section, so that later flags stay with their sections. With
        // firstSection 4, one old and two new sections, a flag goes in at 5 and the former flag 5
        // moves to 6. The loop below then sets flags 4 and 5 itself.
        if (reach.newSections < reach.oldSections) failed_.erase(at + reach.newSections, at + reach.oldSections);
        else
            failed_.insert(at + reach.oldSections, static_cast<std::size_t>(reach.newSections - reach.oldSections),
                           false);
        for (int i = reach.firstSection; i < reach.firstSection + reach.newSections; ++i) Count(i, true);
        change.reach = reach;
        // An empty range, bottom above top, means no cells were written, as when rows are only
        // removed. The focus then goes to the place of the change, in the first column.
        change.focusRow = reach.bottom >= reach.top ? reach.top : reach.at;
        change.focusColumn = reach.bottom >= reach.top ? reach.left : 0;
    } else if (const auto* set = std::get_if<DefaultStep>(&step)) {
        std::string& stored = doc_.defaults[static_cast<std::size_t>(set->column)];
        // The old text is saved before it is overwritten; this is what undo puts back.
        inverse = DefaultStep{set->column, stored};
        stored = set->text;
        CountAll();
        change.whole = true;
        change.focusColumn = set->column;
    } else if (const auto* title = std::get_if<TitleStep>(&step)) {
        std::string& stored = TitlePart(title->part);
        inverse = TitleStep{title->part, stored};
        stored = title->text;
        change.whole = true;  // the bill stays; the fields show the text
    } else {
        inverse = DecimalsStep{doc_.decimals};
        doc_.decimals = std::get<DecimalsStep>(step).decimals;
        CountAll();  // the bill rounds its figures once, when it is made
        change.whole = true;
    }
    return change;
}

// Leaves redo_ alone when recording for undo_: the public edits clear it themselves before
// calling, once they know that something changes.
SheetChange RouteSheet::Do(Step step, bool fromUndo) {
    Step inverse;
    SheetChange change = ApplyStep(step, inverse);
    (fromUndo ? redo_ : undo_).push_back(std::move(inverse));
    return change;
}

SheetChange RouteSheet::SetDefault(int column, const std::string& text) {
    if (Default(column) == text) return {};
    redo_.clear();
    return Do(DefaultStep{column, text}, false);
}

SheetChange RouteSheet::SetTitle(int part, const std::string& text) {
    if (TitleText(part) == text) return {};
    redo_.clear();
    return Do(TitleStep{part, text}, false);
}

SheetChange RouteSheet::SetDecimals(std::optional<int> decimals) {
    // Only a given number is checked; nullopt asks for every digit and is accepted.
    if (decimals && (*decimals < route::kMinBillDecimals || *decimals > route::kMaxBillDecimals))
        throw std::out_of_range("no such number of decimals");
    if (doc_.decimals == decimals) return {};
    redo_.clear();
    return Do(DecimalsStep{decimals}, false);
}

SheetChange RouteSheet::SetCell(int row, int column, const std::string& text) {
    if (column < 0 || column >= ColumnCount()) throw std::out_of_range("no such column");
    // Cell would throw for a row at or past RowCount(), so such a row skips the comparison and
    // goes straight to SetCells.
    if (row < RowCount() && Cell(row, column) == text) return {};
    redo_.clear();
    return Do(route::SetCells(doc_, {{row, column, text}}), false);
}

SheetChange RouteSheet::Paste(const std::string& text, int row, int column) {
    route::PastedBlock pasted = route::PasteBlock(doc_, text, row, column);
    // The notice is replaced even when the paste changes nothing, so the page can still say why.
    notice_ = route::PasteNotice(pasted);
    if (pasted.edit.cells.empty() && pasted.edit.inserted.empty()) return {};
    redo_.clear();
    return Do(std::move(pasted.edit), false);
}

SheetChange RouteSheet::ClearCells(int top, int left, int bottom, int right) {
    std::vector<route::CellText> cells;
    // Trims the selection to existing rows: with 5 rows, 3 to 9 becomes 3 to 4. Cells already
    // empty are skipped, so clearing a blank area adds no undo step and keeps redo_.
    bottom = std::min(bottom, RowCount() - 1);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            if (!Cell(r, c).empty()) cells.push_back({r, c, ""});
    if (cells.empty()) return {};
    redo_.clear();
    return Do(route::SetCells(doc_, std::move(cells)), false);
}

SheetChange RouteSheet::InsertRows(int row, int count) {
    // A row equal to RowCount() is allowed and inserts after the last one.
    if (count <= 0 || row < 0 || row > RowCount()) return {};
    redo_.clear();
    return Do(route::InsertRows(row, count), false);
}

SheetChange RouteSheet::RemoveRows(int row, int count) {
    // With 5 rows, removing 9 from row 3 removes 2; from row 5 the count becomes 0 and nothing
    // happens.
    count = std::min(count, RowCount() - row);
    if (count <= 0 || row < 0) return {};
    redo_.clear();
    return Do(route::RemoveRows(row, count), false);
}

SheetChange RouteSheet::Undo() {
    if (undo_.empty()) return {};
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // The inverse of an undone step goes to redo_, which Redo later takes from.
    return Do(std::move(step), true);
}

SheetChange RouteSheet::Redo() {
    if (redo_.empty()) return {};
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Step inverse;
    SheetChange change = ApplyStep(step, inverse);
    // The rest of redo_ is kept, so several undone steps can be redone in a row.
    undo_.push_back(std::move(inverse));
    return change;
}

}  // namespace zemras::web
