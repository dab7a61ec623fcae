#include "doc/RouteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include <cmath>

#include "doc/AtomicFile.h"
#include "doc/RouteCsv.h"

namespace zemras::route {
namespace {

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

// The line on which each element of the top object's "rows" array opens.
// The text is valid JSON already, so tracking strings and brackets is
// enough.
std::vector<int> RowLines(const QByteArray& bytes) {
    std::vector<int> lines;
    int line = 1, depth = 0, rowsDepth = -1;
    bool inString = false, escaped = false;
    QByteArray lastString, key;
    qsizetype stringStart = 0;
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
                lastString = bytes.mid(stringStart, k - stringStart);
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            stringStart = k + 1;
            break;
        case ':':
            key = depth == 1 ? lastString : QByteArray();
            break;
        case '[':
        case '{':
            ++depth;
            if (c == '[' && rowsDepth < 0 && depth == 2 && key == "rows") rowsDepth = depth;
            else if (rowsDepth > 0 && depth == rowsDepth + 1) lines.push_back(line);
            break;
        case ']':
        case '}':
            if (depth == rowsDepth) rowsDepth = 0;
            --depth;
            break;
        default: break;
        }
    }
    return lines;
}

void AppendJsonString(QByteArray& out, const QString& text) {
    out += '"';
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == u'\n') {
            out += "\\n";
        } else if (u == u'\r') {
            out += "\\r";
        } else if (u == u'\t') {
            out += "\\t";
        } else if (u < 0x20) {
            out += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
        } else {
            out += QString(c).toUtf8();
        }
    }
    out += '"';
}

}  // namespace

RouteDocument ParseRouteFile(const QByteArray& bytes, const QString& fileName) {
    auto fail = [&](const QString& where, const QString& message) -> void {
        throw RouteError(fileName, {0, 0, {}, 0, where}, message);
    };

    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const auto [line, column] = LineAndColumn(bytes, parseError.offset);
        throw RouteError(fileName, {line, column, {}, 0, {}}, JsonErrorText(parseError.error));
    }
    if (!json.isObject()) fail({}, QStringLiteral("файл маршрута должен быть объектом JSON"));
    const QJsonObject root = json.object();

    static const QStringList kKeys = {"format", "version", "defaults", "columns", "rows"};
    for (const QString& key : root.keys()) {
        if (!kKeys.contains(key)) fail(QStringLiteral("ключ «%1»").arg(key), QStringLiteral("неизвестный ключ"));
    }
    if (root.value("format").toString() != QLatin1String(kRouteFileFormat)) {
        fail(QStringLiteral("ключ «format»"), QStringLiteral("это не файл маршрута: ожидается формат %1").arg(kRouteFileFormat));
    }
    const QJsonValue version = root.value("version");
    const double versionNumber = version.toDouble(-1);
    if (!version.isDouble() || versionNumber < 1 || versionNumber != std::floor(versionNumber)) {
        fail(QStringLiteral("ключ «version»"), QStringLiteral("версия должна быть целым числом от 1"));
    }
    if (versionNumber > kRouteFileVersion) {
        fail(QStringLiteral("ключ «version»"),
             QStringLiteral("файл версии %1, а эта программа читает версии до %2: откройте его более новой версией программы")
                 .arg(versionNumber, 0, 'f', 0)
                 .arg(kRouteFileVersion));
    }

    RouteDocument document;
    document.fileName = fileName;

    const QJsonValue defaults = root.value("defaults");
    if (!defaults.isUndefined()) {
        if (!defaults.isObject()) fail(QStringLiteral("ключ «defaults»"), QStringLiteral("ожидается объект"));
        const QJsonObject object = defaults.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const std::optional<RouteColumn> column = RouteColumnNamed(it.key());
            const QString where = QStringLiteral("«defaults», ключ «%1»").arg(it.key());
            if (!column || column == RouteColumn::Chainage || column == RouteColumn::Depth) {
                fail(where, QStringLiteral("не параметр участка: допустимы «Ширина по дну», «Откос», «Диаметр», "
                                           "«Песок», «Трубы», «Колодцы»"));
            }
            if (!it.value().isString()) fail(where, QStringLiteral("ожидается строка"));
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
            fail(where, QStringLiteral("неизвестный столбец «%1»").arg(columns[k].toString()));
        }
        int& at = document.fileColumn[static_cast<std::size_t>(Index(*column))];
        if (at != 0) fail(where, QStringLiteral("столбец «%1» повторяется").arg(RouteColumnName(*column)));
        at = static_cast<int>(k) + 1;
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
    const std::vector<int> lines = RowLines(bytes);
    document.rows.reserve(static_cast<std::size_t>(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const int line = r < static_cast<qsizetype>(lines.size()) ? lines[static_cast<std::size_t>(r)] : 0;
        auto failRow = [&](int column, const QString& message) {
            throw RouteError(fileName, {line, column, {}, 0, QStringLiteral("«rows», элемент %1").arg(r + 1)}, message);
        };
        if (!rows[r].isArray()) failRow(0, QStringLiteral("строка маршрута должна быть массивом"));
        const QJsonArray cells = rows[r].toArray();
        if (cells.size() != columns.size()) {
            failRow(0, QStringLiteral("ячеек %1, а столбцов %2").arg(cells.size()).arg(columns.size()));
        }
        RouteRow row;
        row.line = line;
        for (qsizetype k = 0; k < cells.size(); ++k) {
            if (!cells[k].isString()) failRow(static_cast<int>(k) + 1, QStringLiteral("ячейка должна быть строкой"));
            row.cells[static_cast<std::size_t>(target[static_cast<std::size_t>(k)])] = cells[k].toString();
        }
        document.rows.push_back(std::move(row));
    }
    return document;
}

QByteArray RouteFileBytes(const RouteDocument& document) {
    QByteArray out;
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
    for (int k = 0; k < kRouteColumnCount; ++k) {
        if (k > 0) out += ", ";
        AppendJsonString(out, RouteColumnName(static_cast<RouteColumn>(k)));
    }
    out += "],\n  \"rows\": [";
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        out += r == 0 ? "\n    [" : ",\n    [";
        for (int k = 0; k < kRouteColumnCount; ++k) {
            if (k > 0) out += ", ";
            AppendJsonString(out, document.rows[r].cells[static_cast<std::size_t>(k)]);
        }
        out += ']';
    }
    out += document.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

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
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw RouteError(path, {}, QStringLiteral("не удалось прочитать файл: %1").arg(file.errorString()));
    }
    if (QFileInfo(path).suffix().compare(QLatin1String(kRouteFileSuffix), Qt::CaseInsensitive) == 0) {
        return ParseRouteFile(bytes, path);
    }
    return ParseRouteCsv(bytes, path);
}

}  // namespace zemras::route
