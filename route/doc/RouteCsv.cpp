#include "doc/RouteCsv.h"

#include <QStringList>

#include "doc/Csv.h"

namespace zemras::route {
namespace {

bool IsBlankRecord(const CsvRecord& record) {
    for (const QString& field : record.fields) {
        if (!IsEmptyCell(field)) return false;
    }
    return true;
}

QString Quoted(const QString& text) { return QStringLiteral("«%1»").arg(text); }

}  // namespace

RouteDocument ParseRouteCsv(const QByteArray& bytes, const QString& fileName) {
    const QString text = DecodeSpreadsheetText(bytes);
    CsvReader reader(text, DetectCsvDelimiter(text));
    RouteDocument document;
    document.fileName = fileName;
    auto fail = [&](int line, int column, const QString& message) {
        throw RouteError(fileName, {line, column, {}, 0, {}}, message);
    };

    try {
        CsvRecord header;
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
                unknown << QStringLiteral("%1 (столбец %2)").arg(Quoted(name.trimmed())).arg(column);
                continue;
            }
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
            if (IsBlankRecord(record)) continue;
            RouteRow row;
            row.line = record.line;
            for (std::size_t k = 0; k < record.fields.size(); ++k) {
                const int column = static_cast<int>(k) + 1;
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
        fail(e.line, e.column, e.message);
    }
    return document;
}

}  // namespace zemras::route
