// The page's route sheet in plain C++: one route document, its bill kept
// section by section with exact totals, its edits with their inverses for
// undo and redo, the files read and written by the route model. The page's
// script only draws what this gives and passes on what the user does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/RouteBill.h"
#include "model/RouteDocument.h"
#include "model/RouteEdits.h"

namespace zemras::web {

// A section of the bill as shown: its twenty texts, or, when it cannot be
// computed, the message saying why (the texts then empty).
struct ShownSection {
    std::array<std::string, route::kBillColumnCount> texts;
    std::string message;
};

// The rows and sections an edit changed, for the page to redraw.
struct SheetChange {
    bool changed = false;  // nothing changed: no undo step was made
    bool whole = false;    // the defaults or the whole route changed
    route::EditReach reach;
    int focusRow = 0;  // where the edit was made: undo goes back there
    int focusColumn = 0;
};

class RouteSheet {
public:
    RouteSheet();

    // A route file's bytes: a .zroute by its suffix, else a CSV, which
    // keeps the sheet's defaults as the window does. Raises RouteError,
    // leaving the sheet as it was.
    void Open(const std::string& bytes, const std::string& fileName);
    // A .zroute's bytes kept by the page, under the name of the route it was.
    void Restore(const std::string& bytes, const std::string& fileName);
    void Clear();

    const route::RouteDocument& Document() const { return doc_; }
    int RowCount() const { return static_cast<int>(doc_.rows.size()); }
    // A cell of the pickets table: the route columns, then the text
    // columns (route::RowText).
    int ColumnCount() const { return doc_.columnCount(); }
    std::string Cell(int row, int column) const;
    // The message of a cell's text, with the error box's period; empty
    // when the bill reads it or the cell is a text column's.
    std::string CellMessage(int row, int column) const;
    const std::string& Default(int column) const;
    std::string DefaultMessage(int column) const;
    // The object's data for the printed bill, by part: "Объект",
    // "Заказчик", "Дата", "Составил", "Проверил"; and the bill's decimals
    // (none: every digit).
    static constexpr int kTitlePartCount = 5;
    const std::string& TitleText(int part) const;
    std::optional<int> Decimals() const { return doc_.decimals; }

    // Edits; each is one undo step. A change of nothing is no step.
    SheetChange SetDefault(int column, const std::string& text);
    SheetChange SetTitle(int part, const std::string& text);
    // Raises std::out_of_range outside kMinBillDecimals..kMaxBillDecimals.
    SheetChange SetDecimals(std::optional<int> decimals);
    SheetChange SetCell(int row, int column, const std::string& text);
    // A block pasted by the window's rule (route::PasteBlock): a header's
    // captions no route column names become text columns, those like a
    // route column's name are left out; Notice() says which.
    SheetChange Paste(const std::string& text, int row, int column);
    SheetChange ClearCells(int top, int left, int bottom, int right);
    SheetChange InsertRows(int row, int count);
    SheetChange RemoveRows(int row, int count);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    SheetChange Undo();
    SheetChange Redo();

    // What the status line says of the route's columns, in the window's
    // words: the text columns a paste added and the captions it left out,
    // or, after a route is opened, the text columns it has; empty if none.
    const std::string& Notice() const { return notice_; }
    // In a text column, the status line's words for it (route::TextColumnNotice).
    std::string ColumnNotice(int column) const;

    int SectionCount() const { return static_cast<int>(failed_.size()); }
    ShownSection Section(int index) const;
    int MissingSections() const { return missing_; }
    // The Итого row: the sums when every section is computed; else "—" in
    // the summed columns and how many sections are missing.
    std::array<std::string, route::kBillColumnCount> TotalsTexts() const;

    std::string RouteFileBytes() const;
    // The bill as the command line writes it; raises RouteError.
    std::string BillCsvBytes() const;

private:
    struct DefaultStep {
        int column = 0;
        std::string text;
    };
    struct TitleStep {
        int part = 0;
        std::string text;
    };
    struct DecimalsStep {
        std::optional<int> decimals;
    };
    using Step = std::variant<route::RouteEdit, DefaultStep, TitleStep, DecimalsStep>;

    std::string& TitlePart(int part);

    SheetChange Do(Step step, bool fromUndo);
    SheetChange ApplyStep(const Step& step, Step& inverse);
    void Load(route::RouteDocument document);
    void CountAll();
    void Count(int section, bool add);

    route::RouteDocument doc_;
    std::unique_ptr<route::RouteBill> bill_;
    std::vector<bool> failed_;  // per section: it cannot be computed
    int missing_ = 0;
    route::BillTotals sums_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::string notice_;
};

}  // namespace zemras::web
