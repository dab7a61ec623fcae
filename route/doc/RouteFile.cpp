/*
 * Reads and writes the program's own JSON route file, and picks between that reader and the CSV
 * one by the file's suffix. The parser first rewrites byte order marks inside strings, lets Qt
 * parse the result, and then scans the same text again for what Qt's values do not carry: repeated
 * keys and the lines on which rows start. Only then are format, version, keys, defaults, columns
 * and rows checked, in that order, and the first fault ends the reading with a RouteError. The
 * writer builds the whole file in memory before handing it to AtomicFile.
 */
#include "doc/RouteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QHash>
#include <QStringList>

#include <cmath>
#include <optional>
#include <vector>

#include "doc/AtomicFile.h"
#include "doc/QuotedText.h"
#include "doc/RouteCsv.h"

namespace zemras::route {
namespace {

// Gives only the wording; the caller adds the place. Codes without a case of their own get the
// general message about a damaged document.
QString JsonErrorText(QJsonParseError::ParseError error) {
    switch (error) {
    case QJsonParseError::UnterminatedObject: return QStringLiteral("объект не закрыт скобкой «}»");
    case QJsonParseError::MissingNameSeparator: return QStringLiteral("после имени нет двоеточия");
    case QJsonParseError::UnterminatedArray: return QStringLiteral("массив не закрыт скобкой «]»");
    case QJsonParseError::MissingValueSeparator: return QStringLiteral("между значениями нет запятой");
    case QJsonParseError::IllegalValue: return QStringLiteral("недопустимое значение");
    case QJsonParseError::TerminationByNumber: return QStringLiteral("файл обрывается на числе");
    case QJsonParseError::IllegalNumber: return QStringLiteral("недопустимое число");
    case QJsonParseError::IllegalEscapeSequence: return QStringLiteral("недопустимая escape-последовательность");
    case QJsonParseError::IllegalUTF8String: return QStringLiteral("в строке недопустимый UTF-8");
    case QJsonParseError::UnterminatedString: return QStringLiteral("строка не закрыта кавычкой");
    case QJsonParseError::MissingObject: return QStringLiteral("ожидается объект JSON");
    case QJsonParseError::DeepNesting: return QStringLiteral("слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge: return QStringLiteral("документ слишком велик");
    case QJsonParseError::GarbageAtEnd: return QStringLiteral("лишний текст после конца документа");
    default: return QStringLiteral("документ JSON поврежден");
    }
}

// The 1-based line and column (in characters) of a byte offset.
std::pair<int, int> LineAndColumn(const QByteArray& bytes, qsizetype offset) {
    int line = 1, column = 1;
    for (qsizetype k = 0; k < offset && k < bytes.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

const QString kNewerProgram = QStringLiteral("файл записан более новой версией программы");

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kByteOrderMarkEscape[] = "\\ufeff";

// Qt's JSON reader drops a U+FEFF that opens a string, taking it for a byte
// order mark: the bytes with every U+FEFF inside a string written as an
// escape instead, and where each escape now begins, so that a fault's
// offset can be taken back to the file's own.
QByteArray EscapeByteOrderMarks(const QByteArray& bytes, std::vector<qsizetype>& escapes) {
    // Stays empty until the first mark is found, so a file without marks is returned as it came,
    // without a rebuilt copy.
    QByteArray out;
    bool inString = false, escaped = false;
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        // A mark right after a backslash is left alone: writing the escape there would make an
        // escaped backslash followed by the letters ufeff, and turn a bad escape into valid text.
        // Marks outside strings are not touched either.
        if (inString && !escaped && QByteArrayView(bytes).sliced(k).startsWith(kByteOrderMark)) {
            if (escapes.empty()) out = bytes.first(k);
            // Taken before the escape is appended, so it is the escape's first byte in the new
            // text, not in the file.
            escapes.push_back(out.size());
            out += kByteOrderMarkEscape;
            // The mark has three bytes; the loop's own step passes the third.
            k += 2;
            continue;
        }
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        }
        if (!escapes.empty()) out += c;
    }
    return escapes.empty() ? bytes : out;
}

// The file's own offset of an offset into EscapeByteOrderMarks' bytes.
qsizetype OffsetInFile(qsizetype offset, const std::vector<qsizetype>& escapes) {
    qsizetype shift = 0;
    // Both sizes include the closing zero, which cancels out: 7 - 4 = 3 bytes gained per escape.
    // With one escape at 10, offset 20 goes back to 17 in the file.
    const qsizetype grown = static_cast<qsizetype>(sizeof kByteOrderMarkEscape) - static_cast<qsizetype>(sizeof kByteOrderMark);
    for (qsizetype at : escapes) {
        // The positions were recorded in ascending order, so no later one can lie before the
        // offset.
        if (at >= offset) break;
        shift += grown;
    }
    return offset - shift;
}

// A string of valid JSON, its quotes left out, as its text.
QString JsonStringText(QByteArrayView raw) {
    if (!raw.contains('\\')) return QString::fromUtf8(raw);
    // QJsonDocument takes an array or object at the top, so the string is wrapped in an array and
    // Qt resolves its escapes. A key written with escapes then equals the same key written
    // plainly.
    const QByteArray array = "[\"" + raw.toByteArray() + "\"]";
    return QJsonDocument::fromJson(array).array().first().toString();
}

// What the reader learns from the layout of the text, beyond its values.
struct JsonLayout {
    // The line on which each element of the top object's "rows" opens.
    std::vector<int> rowLines;
    // The first key that an object holds twice: its line, and the line of
    // its first use; none when every key is once in its object.
    QString repeatedKey;
    int repeatedLine = 0;
    int firstLine = 0;
};

// The text is valid JSON already, so tracking strings and brackets is
// enough.
JsonLayout LayoutOf(const QByteArray& bytes) {
    // Goes through the text once, keeping a stack of open containers whose size is the current
    // depth. Brackets, colons and line counts are trusted only because the text has parsed
    // already; on invalid JSON the stack accesses below would have no ground.
    JsonLayout layout;
    // rowsDepth is -1 until the "rows" array opens, its depth while inside it, and 0 once it has
    // closed, so that no second array is taken for it.
    int line = 1, rowsDepth = -1, stringLine = 0;
    bool inString = false, escaped = false;
    QString key;
    QByteArrayView lastString;  // as written, quotes left out
    qsizetype stringStart = 0;
    // The containers open at each depth; for an object, its keys and their lines.
    std::vector<std::optional<QHash<QString, int>>> open;
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (c == '\n') ++line;
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                // Kept for every string, value or key; only a following colon shows that it was a
                // key.
                lastString = QByteArrayView(bytes).sliced(stringStart, k - stringStart);
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            stringStart = k + 1;
            stringLine = line;
            break;
        case ':': {
            const QString name = JsonStringText(lastString);
            // Only names in the top object are remembered, so a "rows" key deeper down does not
            // match.
            key = open.size() == 1 ? name : QString();
            // In valid JSON a colon outside a string stands only in an object, so the innermost
            // container has a key table.
            QHash<QString, int>& keys = *open.back();
            const auto first = keys.constFind(name);
            // Only the first repetition is kept, as a single error is reported.
            if (first != keys.cend() && layout.repeatedKey.isNull()) {
                layout.repeatedKey = name;
                layout.repeatedLine = stringLine;
                layout.firstLine = *first;
            }
            keys.insert(name, stringLine);
            break;
        }
        case '[':
        case '{': {
            if (c == '{') open.emplace_back(QHash<QString, int>());
            else open.emplace_back();
            const int depth = static_cast<int>(open.size());
            // The top object has depth 1, so its "rows" array opens at depth 2 and each array or
            // object directly in it at depth 3, where the line is recorded. Brackets nested deeper
            // add nothing.
            if (c == '[' && rowsDepth < 0 && depth == 2 && key == QLatin1String("rows")) rowsDepth = depth;
            else if (rowsDepth > 0 && depth == rowsDepth + 1) layout.rowLines.push_back(line);
            break;
        }
        case ']':
        case '}':
            // Must precede the pop, while the size is still the depth of the container being
            // closed.
            if (static_cast<int>(open.size()) == rowsDepth) rowsDepth = 0;
            open.pop_back();
            break;
        default: break;
        }
    }
    return layout;
}

// A text in a file may hold no half of a surrogate pair: it is no
// character, and no writer could write it back.
bool IsUnicodeText(const QString& text) {
    const qsizetype size = text.size();
    for (qsizetype k = 0; k < size; ++k) {
        const QChar c = text[k];
        // A proper pair is stepped over as a whole, so any surrogate that reaches the next test is
        // alone, including a high one at the very end.
        if (c.isHighSurrogate() && k + 1 < size && text[k + 1].isLowSurrogate()) {
            ++k;
        } else if (c.isSurrogate()) {
            return false;
        }
    }
    return true;
}

const QString& NoUnicodeText() {
    static const QString message = QStringLiteral("в тексте половина суррогатной пары: это не символ Unicode");
    return message;
}

void AppendJsonString(QByteArray& out, const QString& text) {
    out += '"';
    // The runs of characters written as they are go out whole, so that a
    // surrogate pair is one character of UTF-8.
    qsizetype run = 0;
    // Writes the characters from run up to, not including, end and starts the next run after end,
    // whose character the caller writes as an escape. For a"b, flush(1) writes a, the escaped
    // quote follows, and the last flush(3) writes b.
    auto flush = [&](qsizetype end) {
        if (end > run) out += QStringView(text).sliced(run, end - run).toUtf8();
        run = end + 1;
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = text[k].unicode();
        if (u == u'"' || u == u'\\') {
            flush(k);
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\n') {
            flush(k);
            out += "\\n";
        } else if (u == u'\r') {
            flush(k);
            out += "\\r";
        } else if (u == u'\t') {
            flush(k);
            out += "\\t";
        } else if (u < 0x20) {
            flush(k);
            out += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
        } else if (u == 0xFEFF) {
            // Escaped, for readers that take it for a byte order mark.
            flush(k);
            out += kByteOrderMarkEscape;
        }
    }
    // Writes what follows the last escape, or the whole text if nothing was escaped.
    flush(text.size());
    out += '"';
}

}  // namespace

RouteDocument ParseRouteFile(const QByteArray& bytes, const QString& fileName) {
    // Always throws. The place is given in words, since the values from Qt carry no line or
    // column.
    auto fail = [&](const QString& where, const QString& message) -> void {
        throw RouteError(fileName, {0, 0, {}, 0, where}, message);
    };

    std::vector<qsizetype> escapes;
    const QByteArray text = EscapeByteOrderMarks(bytes, escapes);
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt's offset refers to the text with escapes, so it is taken back to the file's own bytes
        // before lines and columns are counted there.
        const auto [line, column] = LineAndColumn(bytes, OffsetInFile(parseError.offset, escapes));
        throw RouteError(fileName, {line, column, {}, 0, {}}, JsonErrorText(parseError.error));
    }
    // May run only after the parse has succeeded. The escapes contain no line feed, so lines
    // counted in this text are also the file's lines.
    const JsonLayout layout = LayoutOf(text);
    // Checked on the layout because a QJsonObject holds one value per key, and the repetition can
    // no longer be seen in it.
    if (!layout.repeatedKey.isNull()) {
        throw RouteError(fileName, {layout.repeatedLine, 0, {}, 0, {}},
                         QStringLiteral("ключ %1 повторяется: он уже есть в строке %2")
                             .arg(Quoted(layout.repeatedKey))
                             .arg(layout.firstLine));
    }
    if (!json.isObject()) fail({}, QStringLiteral("файл маршрута должен быть объектом JSON"));
    const QJsonObject root = json.object();

    // A file of an older version reads as it is; a newer one, or a key this
    // version does not know, is a later program's, and nothing of it is
    // taken.
    if (root.value("format").toString() != QLatin1String(kRouteFileFormat)) {
        fail(QStringLiteral("ключ «format»"), QStringLiteral("это не файл маршрута: ожидается формат %1").arg(kRouteFileFormat));
    }
    const QJsonValue version = root.value("version");
    // A value that is no number gives -1, and the floor test turns away fractions such as 1.5. The
    // version stays a double, so even a huge number is compared with kRouteFileVersion without
    // overflowing an int.
    const double versionNumber = version.toDouble(-1);
    if (!version.isDouble() || versionNumber < 1 || versionNumber != std::floor(versionNumber)) {
        fail(QStringLiteral("ключ «version»"), QStringLiteral("версия должна быть целым числом от 1"));
    }
    if (versionNumber > kRouteFileVersion) {
        fail(QStringLiteral("ключ «version»"),
             QStringLiteral("%1: версия файла %2, а эта программа читает версии до %3")
                 .arg(kNewerProgram)
                 .arg(versionNumber, 0, 'g', 17)
                 .arg(kRouteFileVersion));
    }
    static const QStringList kKeys = {"format", "version", "defaults", "columns", "rows"};
    for (const QString& key : root.keys()) {
        if (!kKeys.contains(key)) fail(QStringLiteral("ключ %1").arg(Quoted(key)), kNewerProgram);
    }

    RouteDocument document;
    document.fileName = fileName;

    const QJsonValue defaults = root.value("defaults");
    // The key may be absent; the document's defaults then stay as constructed.
    if (!defaults.isUndefined()) {
        if (!defaults.isObject()) fail(QStringLiteral("ключ «defaults»"), QStringLiteral("ожидается объект"));
        const QJsonObject object = defaults.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::optional<RouteColumn> column = RouteColumnNamed(it.key());
            const QString where = QStringLiteral("«defaults», ключ %1").arg(Quoted(it.key()));
            // Chainage and depth are refused although their names are known: they belong to each
            // row and can have no default.
            if (!column || column == RouteColumn::Chainage || column == RouteColumn::Depth) {
                fail(where, QStringLiteral("не параметр участка: допустимы «Ширина по дну», «Откос», «Диаметр», "
                                           "«Песок», «Трубы», «Колодцы»"));
            }
            if (!it.value().isString()) fail(where, QStringLiteral("ожидается строка"));
            if (!IsUnicodeText(it.value().toString())) fail(where, NoUnicodeText());
            document.defaults[static_cast<std::size_t>(Index(*column))] = it.value().toString();
        }
    }

    const QJsonValue columnsValue = root.value("columns");
    if (!columnsValue.isArray()) fail(QStringLiteral("ключ «columns»"), QStringLiteral("ожидается массив названий столбцов"));
    const QJsonArray columns = columnsValue.toArray();
    std::vector<int> target;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const QString where = QStringLiteral("«columns», элемент %1").arg(k + 1);
        const std::optional<RouteColumn> column = RouteColumnNamed(columns[k].toString());
        if (!columns[k].isString() || !column) {
            fail(where, QStringLiteral("неизвестный столбец %1").arg(Quoted(columns[k].toString())));
        }
        // Numbered from 1 as in the CSV reader, with 0 for absent, so an element at index 0 still
        // counts as present.
        int& at = document.fileColumn[static_cast<std::size_t>(Index(*column))];
        if (at != 0) fail(where, QStringLiteral("столбец «%1» повторяется").arg(RouteColumnName(*column)));
        at = static_cast<int>(k) + 1;
        // Reached only by valid elements, the others having thrown, so target ends up as long as
        // columns.
        target.push_back(Index(*column));
    }
    for (RouteColumn required : {RouteColumn::Chainage, RouteColumn::Depth}) {
        if (document.fileColumn[static_cast<std::size_t>(Index(required))] == 0) {
            fail(QStringLiteral("ключ «columns»"), QStringLiteral("нет столбца «%1»").arg(RouteColumnName(required)));
        }
    }

    const QJsonValue rowsValue = root.value("rows");
    if (!rowsValue.isArray()) fail(QStringLiteral("ключ «rows»"), QStringLiteral("ожидается массив строк маршрута"));
    const QJsonArray rows = rowsValue.toArray();
    const std::vector<int>& lines = layout.rowLines;
    document.rows.reserve(static_cast<std::size_t>(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const int line = r < static_cast<qsizetype>(lines.size()) ? lines[static_cast<std::size_t>(r)] : 0;
        auto failRow = [&](int column, const QString& message) {
            throw RouteError(fileName, {line, column, {}, 0, QStringLiteral("«rows», элемент %1").arg(r + 1)}, message);
        };
        if (!rows[r].isArray()) failRow(0, QStringLiteral("строка маршрута должна быть массивом"));
        const QJsonArray cells = rows[r].toArray();
        // Unlike in CSV, a short row is an error. The equal count also keeps every target[k] below
        // within range.
        if (cells.size() != columns.size()) {
            failRow(0, QStringLiteral("ячеек %1, а столбцов %2").arg(cells.size()).arg(columns.size()));
        }
        RouteRow row;
        row.line = line;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            if (!cells[k].isString()) failRow(static_cast<int>(k) + 1, QStringLiteral("ячейка должна быть строкой"));
            // Columns may stand in any order in the file; target puts the cell at its fixed index.
            // If the check after it throws, the half-filled row is dropped with the document.
            QString& cell = row.cells[static_cast<std::size_t>(target[static_cast<std::size_t>(k)])];
            cell = cells[k].toString();
            if (!IsUnicodeText(cell)) failRow(static_cast<int>(k) + 1, NoUnicodeText());
        }
        document.rows.push_back(std::move(row));
    }
    return document;
}

// Writes every parameter default, even an empty one, and every column in enum order, whatever
// order the source file had. The parameter list may not include chainage or depth, which
// ParseRouteFile refuses among the defaults.
QByteArray RouteFileBytes(const RouteDocument& document) {
    QByteArray out;
    // A rough size that only saves reallocations; longer rows still fit, as the array grows.
    out.reserve(static_cast<qsizetype>(document.rows.size()) * 80 + 512);
    out += "{\n  \"format\": \"";
    out += kRouteFileFormat;
    out += "\",\n  \"version\": " + QByteArray::number(kRouteFileVersion) + ",\n  \"defaults\": {";
    bool first = true;
    for (RouteColumn column : kParameterColumns) {
        out += first ? "" : ", ";
        first = false;
        AppendJsonString(out, RouteColumnName(column));
        out += ": ";
        AppendJsonString(out, document.defaults[static_cast<std::size_t>(Index(column))]);
    }
    out += "},\n  \"columns\": [";
    // The cells of each row below follow this same order, which is what lets the reader match them
    // by position.
    for (int k = 0; k < kRouteColumnCount; ++k) {
        if (k > 0) out += ", ";
        AppendJsonString(out, RouteColumnName(static_cast<RouteColumn>(k)));
    }
    out += "],\n  \"rows\": [";
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        // The comma goes before each row but the first, so none trails after the last, which JSON
        // would not allow.
        out += r == 0 ? "\n    [" : ",\n    [";
        for (int k = 0; k < kRouteColumnCount; ++k) {
            if (k > 0) out += ", ";
            AppendJsonString(out, document.rows[r].cells[static_cast<std::size_t>(k)]);
        }
        out += ']';
    }
    // Without rows the array closes on the same line, as [].
    out += document.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// The commit comes last, after all bytes have been written; an exception from the write skips it.
void WriteRouteFile(const RouteDocument& document, const QString& path) {
    AtomicFile file(path);
    const QByteArray bytes = RouteFileBytes(document);
    file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    file.commit();
}

RouteDocument ReadRoute(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw RouteError(path, {}, QStringLiteral("не удалось открыть файл: %1").arg(file.errorString()));
    }
    // readAll reports no failure itself and may return only part of the file, so the error state
    // is checked before anything is parsed.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw RouteError(path, {}, QStringLiteral("не удалось прочитать файл: %1").arg(file.errorString()));
    }
    // The suffix alone decides, in either case of letters, and not the content; a file with
    // another suffix or none is read as CSV.
    if (QFileInfo(path).suffix().compare(QLatin1String(kRouteFileSuffix), Qt::CaseInsensitive) == 0) {
        return ParseRouteFile(bytes, path);
    }
    return ParseRouteCsv(bytes, path);
}

}  // namespace zemras::route
