/*
 * Turns spreadsheet CSV bytes into a RouteDocument and writes a document back as CSV text. Reading
 * decodes the bytes, picks the delimiter, takes the first record that is not blank as the header
 * and builds from it a map from field position to column index. The map must be complete and
 * checked before the first row is read, since every later record is spread into cells through it.
 * Writing puts the columns out in enum order, and the text mark it adds before formula-like cells
 * is the one the reader takes off again.
 */
#include "doc/RouteCsv.h"

#include <QStringList>

#include "doc/Csv.h"
#include "doc/QuotedText.h"
#include "zemras/errors.h"
#include "zemras/numtext.h"

namespace zemras::route {
namespace {

// The mark a spreadsheet reads as "this cell is text", written before a
// cell it would otherwise take for a formula.
constexpr char16_t kTextMark = u'\'';

// One known name is enough, so a header that also has unknown names or lacks a required one still
// counts as a header here and gets its exact error from ParseRouteCsv.
bool NamesAColumn(const CsvRecord& header) {
    for (const QString& name : header.fields) {
        if (RouteColumnNamed(name)) return true;
    }
    return false;
}

// Tries the comma, then the point, as the decimal separator; an exception from StrToFloat only
// means that this separator does not fit.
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
bool NeedsTextMark(const QString& cell, const std::string& utf8) {
    // Must come first: front() may not be called on an empty string.
    if (cell.isEmpty()) return false;
    const char16_t first = cell.front().unicode();
    const bool formulaLike = first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
                             first == u'\r' || first == kTextMark;
    // A negative number starts like a formula but stays unmarked, so that it remains a number in
    // the spreadsheet. A cell that already starts with the mark gets a second one, because the
    // reader takes one off: 'abc goes out as ''abc and comes back as 'abc.
    return formulaLike && !ReadsAsNumber(utf8);
}

}  // namespace

RouteDocument ParseRouteCsv(const QByteArray& bytes, const QString& fileName) {
    RouteDocument document;
    document.fileName = fileName;
    // Always throws, so the code after a failed check is not reached. Column 0 places the error on
    // the line as a whole.
    auto fail = [&](int line, int column, const QString& message) {
        throw RouteError(fileName, {line, column, {}, 0, {}}, message);
    };

    try {
        const QString text = DecodeSpreadsheetText(bytes, NamesAColumn);
        CsvReader reader(text, DetectCsvDelimiter(text));
        CsvRecord header;
        // The header may stand below blank lines; header.line then still gives its real line for
        // the messages.
        do {
            if (!reader.next(header)) fail(1, 0, QStringLiteral("файл пуст: нет строки заголовка со столбцами «ПК» и «Глубина»"));
        } while (IsBlankRecord(header));

        // Where each field of a row goes: a column, or nowhere for a
        // header cell left empty.
        std::vector<int> target(header.fields.size(), -1);
        QStringList unknown;
        for (std::size_t k = 0; k < header.fields.size(); ++k) {
            const QString& name = header.fields[k];
            const int column = static_cast<int>(k) + 1;
            if (IsEmptyCell(name)) continue;
            const std::optional<RouteColumn> known = RouteColumnNamed(name);
            if (!known) {
                // Unknown names are gathered rather than thrown at once, so that one message lists
                // them all with their columns.
                unknown << QStringLiteral("%1 (столбец %2)").arg(Quoted(name.trimmed())).arg(column);
                continue;
            }
            // Holds the 1-based file column, with 0 for a column not met yet, which both the
            // repeat check and the required check rely on. A header of Глубина, ПК gives target
            // {1, 0} and file columns 2 for ПК and 1 for Глубина.
            int& at = document.fileColumn[static_cast<std::size_t>(Index(*known))];
            if (at != 0) {
                fail(header.line, column,
                     QStringLiteral("столбец %1 повторяется: он уже есть в столбце %2").arg(Quoted(RouteColumnName(*known))).arg(at));
            }
            at = column;
            target[k] = Index(*known);
        }
        if (!unknown.isEmpty()) {
            fail(header.line, 0,
                 QStringLiteral("неизвестные столбцы: %1; допустимы «ПК», «Глубина», «Ширина по дну», «Откос», "
                                "«Диаметр», «Песок», «Трубы», «Колодцы»")
                     .arg(unknown.join(QStringLiteral(", "))));
        }
        for (RouteColumn required : {RouteColumn::Chainage, RouteColumn::Depth}) {
            if (document.fileColumn[static_cast<std::size_t>(Index(required))] == 0) {
                fail(header.line, 0, QStringLiteral("нет столбца %1").arg(Quoted(RouteColumnName(required))));
            }
        }

        CsvRecord record;
        while (reader.next(record)) {
            for (QString& field : record.fields) {
                // Takes off one mark only, the counterpart of the one RouteCsvText adds, and does
                // so before the cells are tested or stored.
                if (field.startsWith(kTextMark)) field.remove(0, 1);
            }
            if (IsBlankRecord(record)) continue;
            RouteRow row;
            row.line = record.line;
            for (std::size_t k = 0; k < record.fields.size(); ++k) {
                const int column = static_cast<int>(k) + 1;
                // A field past the header gets -1 just like one under an unnamed header cell: both
                // may hold nothing but blanks.
                const int to = k < target.size() ? target[k] : -1;
                if (to >= 0) {
                    row.cells[static_cast<std::size_t>(to)] = record.fields[k];
                } else if (!IsEmptyCell(record.fields[k])) {
                    fail(record.line, column,
                         k < target.size() ? QStringLiteral("значение в столбце без названия")
                                           : QStringLiteral("значение за последним столбцом заголовка"));
                }
            }
            document.rows.push_back(std::move(row));
        }
    } catch (const CsvSyntaxError& e) {
        // Restates the CSV reader's syntax error as a RouteError with the file name, keeping its
        // line and column.
        fail(e.line, e.column, e.message);
    }
    return document;
}

// Writes UTF-8 behind a byte order mark, with every column present even if the source file lacked
// it. The document's defaults are not part of the output.
std::string RouteCsvText(const RouteDocument& document) {
    std::string out = "\xEF\xBB\xBF";
    for (int k = 0; k < kRouteColumnCount; ++k) {
        if (k > 0) out += kRouteCsvDelimiter;
        AppendCsvField(out, RouteColumnName(static_cast<RouteColumn>(k)).toStdString(), kRouteCsvDelimiter);
    }
    out += "\r\n";
    std::string cell;
    for (const RouteRow& row : document.rows) {
        // Settled over the whole row before any cell is written, because the first cell's quoting
        // depends on it.
        bool blank = true;
        for (const QString& text : row.cells) blank = blank && IsEmptyCell(text);
        for (int k = 0; k < kRouteColumnCount; ++k) {
            const QString& text = row.cells[static_cast<std::size_t>(k)];
            cell = text.toStdString();
            // The mark goes in before AppendCsvField, so that it becomes part of the field's
            // content.
            if (NeedsTextMark(text, cell)) cell.insert(cell.begin(), static_cast<char>(kTextMark));
            if (k > 0) out += kRouteCsvDelimiter;
            // A row of blanks in quotes, so that it reads back as a row, not a blank line.
            AppendCsvField(out, cell, kRouteCsvDelimiter, blank && k == 0);
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace zemras::route
