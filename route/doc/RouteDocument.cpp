/*
 * Keeps the one table of column names and looks it up in both directions, so that the names the
 * writers put out are the names the readers recognise.
 */
#include "doc/RouteDocument.h"

namespace zemras::route {
namespace {

// The order must follow the numeric values of RouteColumn, since a name's position is cast
// straight to the enum.
const std::array<QString, kRouteColumnCount>& ColumnNames() {
    static const std::array<QString, kRouteColumnCount> names = {
        QStringLiteral("ПК"),     QStringLiteral("Глубина"), QStringLiteral("Ширина по дну"),
        QStringLiteral("Откос"),  QStringLiteral("Диаметр"), QStringLiteral("Песок"),
        QStringLiteral("Трубы"),  QStringLiteral("Колодцы"),
    };
    return names;
}

}  // namespace

QString RouteColumnName(RouteColumn column) { return ColumnNames()[static_cast<std::size_t>(Index(column))]; }

// Outer blanks and case are ignored, so " пк " finds ПК.
std::optional<RouteColumn> RouteColumnNamed(const QString& header) {
    const QString name = header.trimmed();
    for (int k = 0; k < kRouteColumnCount; ++k) {
        if (name.compare(ColumnNames()[static_cast<std::size_t>(k)], Qt::CaseInsensitive) == 0) {
            return static_cast<RouteColumn>(k);
        }
    }
    return std::nullopt;
}

// Text of no characters counts as empty too.
bool IsEmptyCell(const QString& text) {
    for (QChar c : text) {
        if (!c.isSpace()) return false;
    }
    return true;
}

}  // namespace zemras::route
