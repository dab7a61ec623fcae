#include "RouteDocument.h"

#include "Text.h"

namespace zemras::route {
namespace {

const std::array<std::string, kRouteColumnCount>& ColumnNames() {
    static const std::array<std::string, kRouteColumnCount> names = {
        "ПК", "Глубина", "Ширина по дну", "Откос", "Диаметр", "Песок", "Трубы", "Колодцы",
    };
    return names;
}

}  // namespace

const std::string& RouteColumnName(RouteColumn column) {
    return ColumnNames()[static_cast<std::size_t>(Index(column))];
}

std::optional<RouteColumn> RouteColumnNamed(std::string_view header) {
    const std::string_view name = Trimmed(header);
    for (int k = 0; k < kRouteColumnCount; ++k) {
        if (EqualIgnoringCase(name, ColumnNames()[static_cast<std::size_t>(k)])) return static_cast<RouteColumn>(k);
    }
    return std::nullopt;
}

bool IsEmptyCell(std::string_view text) { return Trimmed(text).empty(); }

}  // namespace zemras::route
