#include "RouteCsv.h"

#include "Csv.h"
#include "Messages.h"
#include "QuotedText.h"
#include "Text.h"
#include "zemras/errors.h"
#include "zemras/numtext.h"

namespace zemras::route {
namespace {

// The mark a spreadsheet reads as "this cell is text", written before a
// cell it would otherwise take for a formula.
constexpr char kTextMark = '\'';

bool NamesAColumn(const CsvRecord& header) {
    for (const std::string& name : header.fields) {
        if (RouteColumnNamed(name)) return true;
    }
    return false;
}

bool ReadsAsNumber(const std::string& text) {
    for (char separator : {',', '.'}) {
        try {
            zemras::StrToFloat(text, separator);
            return true;
        } catch (const zemras::Exception&) {
        }
    }
    return false;
}

// A spreadsheet would take the cell for a formula (or eat its text mark).
bool NeedsTextMark(const std::string& cell) {
    if (cell.empty()) return false;
    const char first = cell.front();
    const bool formulaLike = first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
                             first == '\r' || first == kTextMark;
    return formulaLike && !ReadsAsNumber(cell);
}

}  // namespace

void ReadRouteCsvRecords(const CsvRecordSource& next, RouteDocument& document, const RouteRowSink& sink) {
    const std::string& fileName = document.fileName;
    auto fail = [&](int line, int column, const std::string& message) {
        throw RouteError(fileName, {line, column, {}, 0, {}}, message);
    };

    try {
        CsvRecord header;
        do {
            if (!next(header)) fail(1, 0, messages::kEmptyFile);
        } while (IsBlankRecord(header));

        // Where each field of a row goes: a column, or nowhere for a
        // header cell left empty.
        std::vector<int> target(header.fields.size(), -1);
        std::string unknown;
        for (std::size_t k = 0; k < header.fields.size(); ++k) {
            const std::string& name = header.fields[k];
            const int column = static_cast<int>(k) + 1;
            if (IsEmptyCell(name)) continue;
            const std::optional<RouteColumn> known = RouteColumnNamed(name);
            if (!known) {
                unknown += (unknown.empty() ? "" : ", ") + messages::UnknownColumn(Trimmed(name), column);
                continue;
            }
            int& at = document.fileColumn[static_cast<std::size_t>(Index(*known))];
            if (at != 0) fail(header.line, column, messages::RepeatedColumn(RouteColumnName(*known), at));
            at = column;
            target[k] = Index(*known);
        }
        if (!unknown.empty()) fail(header.line, 0, messages::UnknownColumns(unknown));
        for (RouteColumn required : {RouteColumn::Chainage, RouteColumn::Depth}) {
            if (document.fileColumn[static_cast<std::size_t>(Index(required))] == 0) {
                fail(header.line, 0, messages::MissingColumn(RouteColumnName(required)));
            }
        }

        CsvRecord record;
        RouteRow row;
        while (next(record)) {
            for (std::string& field : record.fields) {
                if (!field.empty() && field.front() == kTextMark) field.erase(0, 1);
            }
            if (IsBlankRecord(record)) continue;
            row = RouteRow{};
            row.line = record.line;
            for (std::size_t k = 0; k < record.fields.size(); ++k) {
                const int column = static_cast<int>(k) + 1;
                const int to = k < target.size() ? target[k] : -1;
                if (to >= 0) {
                    row.cells[static_cast<std::size_t>(to)] = std::move(record.fields[k]);
                } else if (!IsEmptyCell(record.fields[k])) {
                    fail(record.line, column,
                         k < target.size() ? messages::kValueWithoutColumn : messages::kValuePastHeader);
                }
            }
            sink(std::move(row));
        }
    } catch (const CsvSyntaxError& e) {
        fail(e.line, e.column, e.message);
    }
}

RouteDocument ParseRouteCsv(std::string_view bytes, const std::string& fileName) {
    RouteDocument document;
    document.fileName = fileName;
    std::string text;
    try {
        text = DecodeSpreadsheetText(bytes, NamesAColumn);
    } catch (const CsvSyntaxError& e) {
        throw RouteError(fileName, {e.line, e.column, {}, 0, {}}, e.message);
    }
    CsvReader reader(text, DetectCsvDelimiter(text));
    ReadRouteCsvRecords([&](CsvRecord& record) { return reader.next(record); }, document,
                        [&](RouteRow&& row) { document.rows.push_back(std::move(row)); });
    return document;
}

std::string RouteCsvText(const RouteDocument& document) {
    std::string out = "\xEF\xBB\xBF";
    for (int k = 0; k < kRouteColumnCount; ++k) {
        if (k > 0) out += kRouteCsvDelimiter;
        AppendCsvField(out, RouteColumnName(static_cast<RouteColumn>(k)), kRouteCsvDelimiter);
    }
    out += "\r\n";
    std::string cell;
    for (const RouteRow& row : document.rows) {
        bool blank = true;
        for (const std::string& text : row.cells) blank = blank && IsEmptyCell(text);
        for (int k = 0; k < kRouteColumnCount; ++k) {
            cell = row.cells[static_cast<std::size_t>(k)];
            if (NeedsTextMark(cell)) cell.insert(cell.begin(), kTextMark);
            if (k > 0) out += kRouteCsvDelimiter;
            // A row of blanks in quotes, so that it reads back as a row, not a blank line.
            AppendCsvField(out, cell, kRouteCsvDelimiter, blank && k == 0);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace zemras::route
