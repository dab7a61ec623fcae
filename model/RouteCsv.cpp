/*
 * Reads a route from CSV records and writes one back as CSV text. ParseRouteCsv decodes a whole
 * file and feeds its records to ReadRouteCsvRecords, which takes them from one callback and hands
 * rows to another, so it needs only one row at a time. The header is settled first, since it
 * decides where each later field goes. The text mark the writer adds and the one the reader
 * removes are a pair: change both together, or rows no longer survive the round trip.
 */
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

// One known name is enough for a header to count as readable; whether the required columns are
// there is checked later, in ReadRouteCsvRecords.
bool NamesAColumn(const CsvRecord& header) {
    for (const std::string& name : header.fields) {
        if (RouteColumnNamed(name)) return true;
    }
    return false;
}

// Either separator will do, so both "-1,5" and "-1.5" count as numbers and are written without a
// text mark.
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
    // A cell that already starts with the mark gets a second one: 'abc is written as ''abc, and
    // the reader takes one off again.
    return formulaLike && !ReadsAsNumber(cell);
}

}  // namespace

// Set document.fileName before the call, as every error carries it. Rows go only to sink, never
// into document.rows.
void ReadRouteCsvRecords(const CsvRecordSource& next, RouteDocument& document, const RouteRowSink& sink) {
    const std::string& fileName = document.fileName;
    // Always throws, so the code after a call to it runs only for good input.
    auto fail = [&](int line, int column, const std::string& message) {
        throw RouteError(fileName, {line, column, {}, 0, {}}, message);
    };

    try {
        CsvRecord header;
        do {
            if (!next(header)) fail(1, 0, messages::kEmptyFile);
        } while (IsBlankRecord(header));

        // Where each field of a row goes: a column of the pickets table,
        // or nowhere for a header cell left empty.
        const HeaderColumns read = ReadHeader(document, header.fields);
        // Below zero a field has no column; values below kRouteColumnCount are route columns, and
        // those from there on are text columns.
        std::vector<int> target = read.target;
        std::string unknown;
        // All refused captions are gathered first, so that one error names them together.
        for (std::size_t k : read.refused) {
            unknown += (unknown.empty() ? "" : ", ") +
                       messages::UnknownColumn(Trimmed(header.fields[k]), static_cast<int>(k) + 1,
                                               RouteColumnName(ReadCaption(header.fields[k]).column));
        }
        if (!unknown.empty()) fail(header.line, 0, messages::UnknownColumns(unknown));
        // For each column, the 1-based file column that first used it, or 0 for none. The new text
        // columns are counted separately because they join the document only after this check.
        std::vector<int> firstUse(static_cast<std::size_t>(document.columnCount()) + read.newTextColumns.size());
        for (std::size_t k = 0; k < target.size(); ++k) {
            if (target[k] < 0) continue;
            const int column = static_cast<int>(k) + 1;
            int& at = firstUse[static_cast<std::size_t>(target[k])];
            if (at != 0) {
                const std::string name = target[k] < kRouteColumnCount
                                             ? RouteColumnName(static_cast<RouteColumn>(target[k]))
                                             : std::string(Trimmed(header.fields[k]));
                fail(header.line, column, messages::RepeatedColumn(name, at));
            }
            at = column;
            if (target[k] < kRouteColumnCount) document.fileColumn[static_cast<std::size_t>(target[k])] = column;
        }
        document.textColumns.insert(document.textColumns.end(), read.newTextColumns.begin(), read.newTextColumns.end());
        for (RouteColumn required : {RouteColumn::Chainage, RouteColumn::Depth}) {
            // A column the header did not name still has 0 here, since file columns count from 1.
            if (document.fileColumn[static_cast<std::size_t>(Index(required))] == 0) {
                fail(header.line, 0, messages::MissingColumn(RouteColumnName(required)));
            }
        }

        CsvRecord record;
        RouteRow row;
        while (next(record)) {
            for (std::string& field : record.fields) {
                // Only one mark is removed, and before the test for a blank record, so a record
                // holding nothing but a lone mark is skipped as blank.
                if (!field.empty() && field.front() == kTextMark) field.erase(0, 1);
            }
            if (IsBlankRecord(record)) continue;
            // The previous row was moved into sink, so a fresh one is needed; cells that a short
            // record lacks then stay as a new row has them.
            row = RouteRow{};
            row.line = record.line;
            for (std::size_t k = 0; k < record.fields.size(); ++k) {
                const int column = static_cast<int>(k) + 1;
                // Fields past the header have no entry in target and are treated like those under
                // an empty caption: blank is accepted, anything else is an error.
                const int to = k < target.size() ? target[k] : -1;
                if (to >= 0) {
                    SetRowText(row, to, std::move(record.fields[k]));
                } else if (!IsEmptyCell(record.fields[k])) {
                    fail(record.line, column,
                         k < target.size() ? messages::kValueWithoutColumn : messages::kValuePastHeader);
                }
            }
            sink(std::move(row));
        }
    } catch (const CsvSyntaxError& e) {
        // The syntax error carries a line and column but no file name, which is added here. Errors
        // raised by fail or by sink pass through unchanged.
        fail(e.line, e.column, e.message);
    }
}

// Decoding comes before the delimiter is looked for, and its errors are turned into RouteError
// here because they arise outside ReadRouteCsvRecords.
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
    // The UTF-8 byte order mark.
    std::string out = "\xEF\xBB\xBF";
    const int columns = document.columnCount();
    for (int k = 0; k < columns; ++k) {
        if (k > 0) out += kRouteCsvDelimiter;
        AppendCsvField(out, document.columnName(k), kRouteCsvDelimiter);
    }
    out += "\r\n";
    std::string cell;
    for (const RouteRow& row : document.rows) {
        bool blank = true;
        // The whole row must be looked at before its first cell is written, as that cell's quotes
        // depend on all the others being blank.
        for (int k = 0; k < columns; ++k) blank = blank && IsEmptyCell(RowText(row, k));
        for (int k = 0; k < columns; ++k) {
            cell = RowText(row, k);
            // The mark goes into a copy, so the document's own cell stays as typed.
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
