#include "Messages.h"

#include <array>
#include <cstdio>

#include "QuotedText.h"
#include "zemras/route.h"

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

namespace {

// Why each volume can come out negative, in the bill's order. The trench
// (m·H + b)·H·L and the sand s·b·L are negative only for negative inputs;
// the backfill is what is left of the trench when the pipe, the sand and
// the hand-backfilled zone (the diameter and 0,5 m, 0,2 m for steel) are
// taken out; the hand-backfilled zone is that zone's trench less the pipe.
// The pipe volume squares the radius and the length is positive, so it
// never is negative; its words are there for every volume to have them.
constexpr std::array<const char*, 7> kNegativeVolumeCauses = {
    "у траншеи отрицательное сечение; проверьте глубину, ширину по дну и откос",
    "у траншеи отрицательное сечение; проверьте глубину, ширину по дну и откос",
    "трубопровод и песок не помещаются в траншее; проверьте глубину, ширину по дну, диаметр и песок",
    "трубопровод не помещается в траншее; проверьте ширину по дну, откос и диаметр",
    "песчаная подготовка отрицательна; проверьте песок и ширину по дну",
    "песчаная подготовка отрицательна; проверьте песок и ширину по дну",
    "проверьте диаметр",
};

// The bill's caption of a volume without its unit: "Обратная засыпка".
std::string VolumeName(std::size_t volume) {
    std::string_view caption = zemras::RouteVolumeCaptions[volume];
    const std::string_view unit = ", м3";
    if (caption.ends_with(unit)) caption.remove_suffix(unit.size());
    return std::string(caption);
}

}  // namespace

std::string NegativeVolume(std::size_t volume, std::string_view shownVolume) {
    // The shown figure with a typographic minus, as a printed figure has it.
    std::string figure(shownVolume);
    if (figure.starts_with('-')) figure.replace(0, 1, "−");
    const std::string name = VolumeName(volume);
    const std::string what = name.starts_with("Объем ") ? Quoted(name) : "объем " + Quoted(name);
    return what + " отрицателен (" + figure + " м3): " + kNegativeVolumeCauses[volume];
}

std::string SectionPickets(std::string_view start, std::string_view end) {
    return std::string(start) + " – " + std::string(end);
}

std::string DefaultPlace(std::string_view columnName) { return "значение по умолчанию " + Quoted(columnName); }
std::string PicketPlace(int row) { return "пикет " + std::to_string(row); }

std::string NoUtf8Byte(unsigned char byte) { return "байт " + HexByte(byte) + " — не UTF-8"; }
std::string NoWindows1251Byte(unsigned char byte) { return "байт " + HexByte(byte) + " — не знак Windows-1251"; }

std::string RepeatedColumn(std::string_view columnName, int firstColumn) {
    return "столбец " + Quoted(columnName) + " повторяется: он уже есть в столбце " + std::to_string(firstColumn);
}
std::string UnknownColumn(std::string_view name, int column, std::string_view meant) {
    return Quoted(name) + " (столбец " + std::to_string(column) + ", похоже на «" + std::string(meant) + "»)";
}
std::string UnknownColumns(std::string_view list) {
    return "неизвестные столбцы: " + std::string(list) +
           "; допустимы «ПК», «Глубина, м», «Ширина по дну, м», «Откос», «Диаметр, мм», «Песок, м», «Трубы», "
           "«Колодцы», а столбец с непохожим названием (например, «Примечание») читается как текст";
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
std::string FileColumnLikeRoute(std::string_view name, std::string_view meant) {
    return "неизвестный столбец " + Quoted(name) + ", похоже на «" + std::string(meant) + "»";
}
std::string RepeatedFileColumn(std::string_view columnName) {
    return "столбец «" + std::string(columnName) + "» повторяется";
}
std::string MissingFileColumn(std::string_view columnName) { return "нет столбца «" + std::string(columnName) + "»"; }
std::string CellCount(std::size_t cells, std::size_t columns) {
    return "ячеек " + Number(cells) + ", а столбцов " + Number(columns);
}

std::string KeyPlace(std::string_view key) { return "ключ " + Quoted(key); }
std::string DefaultKeyPlace(std::string_view key) { return "«defaults», ключ " + Quoted(key); }
std::string TitleKeyPlace(std::string_view key) { return "«title», ключ " + Quoted(key); }
std::string ColumnElementPlace(std::size_t element) { return "«columns», элемент " + Number(element); }
std::string RowElementPlace(std::size_t element) { return "«rows», элемент " + Number(element); }

}  // namespace zemras::route::messages
