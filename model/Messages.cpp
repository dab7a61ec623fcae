#include "Messages.h"

#include <cstdio>

#include "QuotedText.h"

namespace zemras::route::messages {
namespace {

std::string Number(std::size_t n) { return std::to_string(n); }

std::string HexByte(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

}  // namespace

std::string MissingParameter(std::string_view columnName) {
    return "не задан параметр " + Quoted(columnName) + ": ни в строке, ни по умолчанию";
}

std::string PicketsOutOfOrder(std::string_view chainage, int line, std::string_view previous, int previousLine) {
    const auto onLine = [](int n) { return n > 0 ? " в строке " + std::to_string(n) : std::string(); };
    return "пикет " + std::string(chainage) + onLine(line) + " не дальше предыдущего пикета " + std::string(previous) +
           onLine(previousLine) + ": пикеты должны возрастать";
}

std::string DefaultPlace(std::string_view columnName) { return "значение по умолчанию " + Quoted(columnName); }
std::string PicketPlace(int row) { return "пикет " + std::to_string(row); }

std::string NoUtf8Byte(unsigned char byte) { return "байт " + HexByte(byte) + " — не UTF-8"; }
std::string NoWindows1251Byte(unsigned char byte) { return "байт " + HexByte(byte) + " — не знак Windows-1251"; }

std::string RepeatedColumn(std::string_view columnName, int firstColumn) {
    return "столбец " + Quoted(columnName) + " повторяется: он уже есть в столбце " + std::to_string(firstColumn);
}
std::string UnknownColumn(std::string_view name, int column) {
    return Quoted(name) + " (столбец " + std::to_string(column) + ")";
}
std::string UnknownColumns(std::string_view list) {
    return "неизвестные столбцы: " + std::string(list) +
           "; допустимы «ПК», «Глубина», «Ширина по дну», «Откос», «Диаметр», «Песок», «Трубы», «Колодцы»";
}
std::string MissingColumn(std::string_view columnName) { return "нет столбца " + Quoted(columnName); }

std::string RepeatedKey(std::string_view key, int firstLine) {
    return "ключ " + Quoted(key) + " повторяется: он уже есть в строке " + std::to_string(firstLine);
}
std::string NotARouteFile(std::string_view format) {
    return "это не файл маршрута: ожидается формат " + std::string(format);
}
std::string NewerVersion(double version, int readable) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", version);
    return std::string(kNewerProgram) + ": версия файла " + text + ", а эта программа читает версии до " +
           std::to_string(readable);
}
std::string UnknownFileColumn(std::string_view name) { return "неизвестный столбец " + Quoted(name); }
std::string RepeatedFileColumn(std::string_view columnName) {
    return "столбец «" + std::string(columnName) + "» повторяется";
}
std::string MissingFileColumn(std::string_view columnName) { return "нет столбца «" + std::string(columnName) + "»"; }
std::string CellCount(std::size_t cells, std::size_t columns) {
    return "ячеек " + Number(cells) + ", а столбцов " + Number(columns);
}

std::string KeyPlace(std::string_view key) { return "ключ " + Quoted(key); }
std::string DefaultKeyPlace(std::string_view key) { return "«defaults», ключ " + Quoted(key); }
std::string ColumnElementPlace(std::size_t element) { return "«columns», элемент " + Number(element); }
std::string RowElementPlace(std::size_t element) { return "«rows», элемент " + Number(element); }

}  // namespace zemras::route::messages
