// Every message the route model gives, in one place: what is wrong, in the
// user's Russian, without the place (RouteError adds it) and without the
// closing period (the error box adds it). Texts from the user's files stand
// in them as Quoted() shows them.
#pragma once

#include <string>
#include <string_view>

namespace zemras::route::messages {

// A number or a word of a cell, after its quoted text.
inline constexpr const char* kNoNumber = " — не число";
inline constexpr const char* kTooLargeNumber = " — слишком большое число";
inline constexpr const char* kNoPipeWord = " — ожидается «пластик» или «сталь»";
inline constexpr const char* kNoWellsWord = " — ожидается «да» или «нет»";
inline constexpr const char* kNoPicket = "нет пикета";

// A section's calculation.
inline constexpr const char* kCalculationOverflow = "переполнение при расчете: числа участка слишком велики";
inline constexpr const char* kCalculationInvalid = "недопустимая операция при расчете";
inline constexpr const char* kNoSections = "в маршруте меньше двух пикетов: нет ни одного участка";
// A volume of the bill (0 to 6, in the bill's order) that shows negative:
// the volume's name, its shown text and the inputs to check. The place of
// the section says its pickets.
std::string NegativeVolume(std::size_t volume, std::string_view shownVolume);
std::string SectionPickets(std::string_view start, std::string_view end);
std::string MissingParameter(std::string_view columnName);
std::string PicketsOutOfOrder(std::string_view chainage, int line, std::string_view previous, int previousLine);
// The place of a default, and of a row made in the window.
std::string DefaultPlace(std::string_view columnName);
std::string PicketPlace(int row);

// CSV text.
std::string NoUtf8Byte(unsigned char byte);
std::string NoWindows1251Byte(unsigned char byte);
inline constexpr const char* kUtf8DespiteMark = "хотя файл начинается с метки UTF-8 (BOM): похоже, он в Windows-1251";
inline constexpr const char* kHeaderInUtf8 = "а строка заголовка записана в UTF-8";
inline constexpr const char* kHeaderInWindows1251 = "а строка заголовка записана в ней";
inline constexpr const char* kQuoteLeftOpen = "кавычка открыта и не закрыта до конца файла";
inline constexpr const char* kTextAfterQuote = "после закрывающей кавычки идет текст, а не разделитель";

// A route's CSV.
inline constexpr const char* kEmptyFile = "файл пуст: нет строки заголовка со столбцами «ПК» и «Глубина»";
std::string RepeatedColumn(std::string_view columnName, int firstColumn);
// A caption like a route column's name (RouteDocument.h's ReadCaption).
std::string UnknownColumn(std::string_view name, int column, std::string_view meant);
std::string UnknownColumns(std::string_view list);
std::string MissingColumn(std::string_view columnName);
inline constexpr const char* kValueWithoutColumn = "значение в столбце без названия";
inline constexpr const char* kValuePastHeader = "значение за последним столбцом заголовка";

// The .zroute file: its JSON.
inline constexpr const char* kUnterminatedObject = "объект не закрыт скобкой «}»";
inline constexpr const char* kMissingNameSeparator = "после имени нет двоеточия";
inline constexpr const char* kUnterminatedArray = "массив не закрыт скобкой «]»";
inline constexpr const char* kMissingValueSeparator = "между значениями нет запятой";
inline constexpr const char* kIllegalValue = "недопустимое значение";
inline constexpr const char* kTerminationByNumber = "файл обрывается на числе";
inline constexpr const char* kIllegalNumber = "недопустимое число";
inline constexpr const char* kIllegalEscapeSequence = "недопустимая escape-последовательность";
inline constexpr const char* kIllegalUtf8String = "в строке недопустимый UTF-8";
inline constexpr const char* kUnterminatedString = "строка не закрыта кавычкой";
inline constexpr const char* kGarbageAtEnd = "лишний текст после конца документа";
inline constexpr const char* kBrokenJson = "документ JSON поврежден";
std::string RepeatedKey(std::string_view key, int firstLine);
// The .zroute file: its content.
inline constexpr const char* kNotAnObject = "файл маршрута должен быть объектом JSON";
std::string NotARouteFile(std::string_view format);
inline constexpr const char* kBadVersion = "версия должна быть целым числом от 1";
inline constexpr const char* kNewerProgram = "файл записан более новой версией программы";
std::string NewerVersion(double version, int readable);
inline constexpr const char* kObjectExpected = "ожидается объект";
inline constexpr const char* kNoSectionParameter =
    "не параметр участка: допустимы «Ширина по дну», «Откос», «Диаметр», «Песок», «Трубы», «Колодцы»";
inline constexpr const char* kStringExpected = "ожидается строка";
inline constexpr const char* kBadDecimals = "знаков после запятой — целое число от 0 до 6";
inline constexpr const char* kHalfSurrogate = "в тексте половина суррогатной пары: это не символ Unicode";
inline constexpr const char* kColumnsExpected = "ожидается массив названий столбцов";
std::string UnknownFileColumn(std::string_view name);
std::string FileColumnLikeRoute(std::string_view name, std::string_view meant);
std::string RepeatedFileColumn(std::string_view columnName);
std::string MissingFileColumn(std::string_view columnName);
inline constexpr const char* kRowsExpected = "ожидается массив строк маршрута";
inline constexpr const char* kRowNotArray = "строка маршрута должна быть массивом";
std::string CellCount(std::size_t cells, std::size_t columns);
inline constexpr const char* kCellNotString = "ячейка должна быть строкой";
// The places in a .zroute file.
std::string KeyPlace(std::string_view key);  // ключ «version»
std::string DefaultKeyPlace(std::string_view key);
std::string TitleKeyPlace(std::string_view key);
std::string ColumnElementPlace(std::size_t element);
std::string RowElementPlace(std::size_t element);

}  // namespace zemras::route::messages
