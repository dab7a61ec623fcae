#include "RouteFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "Messages.h"
#include "QuotedText.h"
#include "Text.h"

namespace zemras::route {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kByteOrderMarkEscape[] = "\\ufeff";

// The 1-based line and column (in characters) of a byte offset.
std::pair<int, int> LineAndColumn(std::string_view bytes, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t k = 0; k < offset && k < bytes.size(); ++k) {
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

int HexValue(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return -1;
    int value = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
        const char c = text[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A text in a file may hold no half of a surrogate pair: it is no
// character, and no writer could write it back; the JSON reader refuses it
// outright. Such an escape is written \ufffd instead, of the same length,
// and the strings that held one are noted by where they open, so that the
// reader of the route says which text it is.
std::string WithoutHalfSurrogates(std::string_view bytes, std::set<std::size_t>& strings) {
    std::string text;
    bool inString = false;
    std::size_t opened = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (!inString) {
            if (c == '"') {
                inString = true;
                opened = k;
            }
            continue;
        }
        if (c == '"') {
            inString = false;
        } else if (c == '\\' && k + 1 < bytes.size()) {
            if (bytes[k + 1] != 'u') {
                ++k;
                continue;
            }
            const int unit = HexValue(bytes, k + 2);
            if (unit < 0xD800 || unit > 0xDFFF) {
                k += 1;
                continue;
            }
            const bool pair = unit <= 0xDBFF && k + 11 < bytes.size() && bytes[k + 6] == '\\' && bytes[k + 7] == 'u' &&
                              HexValue(bytes, k + 8) >= 0xDC00 && HexValue(bytes, k + 8) <= 0xDFFF;
            if (pair) {
                k += 11;
                continue;
            }
            if (text.empty()) text = bytes;
            text.replace(k, 6, "\\ufffd");
            strings.insert(opened);
            k += 5;
        }
    }
    return text;
}

// What the reader learns from the layout of the text, beyond its values.
struct JsonLayout {
    // The line on which each element of the top object's "rows" opens.
    std::vector<int> rowLines;
    // The line of every key, in order.
    std::vector<int> keyLines;
    // The texts that held half a surrogate pair: cells by row and column,
    // defaults by their key.
    std::set<std::pair<std::size_t, std::size_t>> halfSurrogateCells;
    std::set<std::string> halfSurrogateDefaults;
    std::set<std::string> halfSurrogateTitle;
};

// A JSON string's text, from the string as written with its quotes.
std::string StringText(std::string_view written) {
    if (written.find('\\') == std::string_view::npos) return std::string(written.substr(1, written.size() - 2));
    return Json::parse(written).get<std::string>();
}

// The text is valid JSON already, so tracking strings and brackets is
// enough.
JsonLayout LayoutOf(std::string_view bytes, const std::set<std::size_t>& halfSurrogateStrings) {
    JsonLayout layout;
    int line = 1, stringLine = 0;
    int rowsDepth = -1;  // the depth of the "rows" array, 0 once it closed
    bool inString = false, escaped = false;
    std::string topKey;  // the last key of the top object
    std::size_t stringStart = 0;
    std::size_t lastString = 0;  // where the last string opened, and ended
    std::size_t lastStringEnd = 0;
    // The elements so far of each container open.
    std::vector<std::size_t> elements;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (c == '\n') ++line;
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                lastString = stringStart;
                lastStringEnd = k + 1;
                // A cell of a row, or a value in "defaults", that held half a surrogate pair.
                if (halfSurrogateStrings.contains(stringStart)) {
                    const int depth = static_cast<int>(elements.size());
                    if (rowsDepth > 0 && depth == rowsDepth + 1) {
                        layout.halfSurrogateCells.insert({elements[elements.size() - 2] - 1, elements.back() - 1});
                    }
                }
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            stringStart = k;
            stringLine = line;
            break;
        case ':': {
            layout.keyLines.push_back(stringLine);
            const std::string name = StringText(bytes.substr(lastString, lastStringEnd - lastString));
            // The key's own string was counted as an element: the value is that element.
            if (!elements.empty()) --elements.back();
            if (elements.size() == 1) topKey = name;
            // A default's value: the next string, when it is one.
            if (elements.size() == 2 && (topKey == "defaults" || topKey == "title")) {
                std::size_t v = k + 1;
                while (v < bytes.size() &&
                       (bytes[v] == ' ' || bytes[v] == '\t' || bytes[v] == '\n' || bytes[v] == '\r'))
                    ++v;
                if (halfSurrogateStrings.contains(v))
                    (topKey == "title" ? layout.halfSurrogateTitle : layout.halfSurrogateDefaults).insert(name);
            }
            break;
        }
        case '[':
        case '{': {
            if (!elements.empty()) ++elements.back();
            elements.push_back(0);
            const int depth = static_cast<int>(elements.size());
            if (c == '[' && rowsDepth < 0 && depth == 2 && topKey == "rows") rowsDepth = depth;
            else if (rowsDepth > 0 && depth == rowsDepth + 1) layout.rowLines.push_back(line);
            break;
        }
        case ']':
        case '}':
            if (static_cast<int>(elements.size()) == rowsDepth) rowsDepth = 0;
            if (!elements.empty()) elements.pop_back();
            break;
        case ',':
        case ' ':
        case '\t':
        case '\r':
        case '\n': break;
        default:
            // A number or a literal: one element at its first character.
            if (!elements.empty() &&
                (k == 0 || std::string_view(",[{: \t\r\n").find(bytes[k - 1]) != std::string_view::npos)) {
                ++elements.back();
            }
            break;
        }
        if (c == '"' && !elements.empty()) ++elements.back();
    }
    return layout;
}

// Where the token opens that ends at or before offset, for a fault the
// reader finds at a whole token: the token is the unexpected one.
std::size_t LastTokenStart(std::string_view bytes, std::size_t offset) {
    std::size_t last = 0;
    std::size_t k = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (k < bytes.size() && k < offset) {
        const char c = bytes[k];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++k;
            continue;
        }
        last = k;
        if (c == '"') {
            for (++k; k < bytes.size() && bytes[k] != '"'; ++k) {
                if (bytes[k] == '\\') ++k;
            }
            ++k;
        } else if (std::string_view("{}[],:").find(c) != std::string_view::npos) {
            ++k;
        } else {
            while (k < bytes.size() && std::string_view("{}[],: \t\r\n\"").find(bytes[k]) == std::string_view::npos)
                ++k;
        }
    }
    return last;
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The fault of a text that is no JSON, in the route program's words, and
// the offset it lies at.
std::pair<std::string, std::size_t> JsonFault(const Json::parse_error& error, std::string_view bytes) {
    const std::string what = error.what();
    const std::size_t read = std::min<std::size_t>(error.byte, bytes.size());
    const std::size_t atRead = read > 0 ? read - 1 : 0;
    if (Has(what, "unexpected end of input")) {
        const std::size_t end = bytes.size();
        if (Has(what, "while parsing array")) return {messages::kUnterminatedArray, end};
        if (Has(what, "while parsing object")) return {messages::kUnterminatedObject, end};
        return {messages::kIllegalValue, end};
    }
    if (Has(what, "invalid string: missing closing quote")) return {messages::kUnterminatedString, atRead};
    if (Has(what, "ill-formed UTF-8")) return {messages::kIllegalUtf8String, atRead};
    if (Has(what, "control character")) return {messages::kIllegalValue, atRead};  // unescaped in a string
    if (Has(what, "invalid string")) {
        const bool escape = Has(what, "backslash") || Has(what, "\\u") || Has(what, "surrogate");
        return {escape ? messages::kIllegalEscapeSequence : messages::kIllegalValue, atRead};
    }
    if (Has(what, "invalid number")) {
        return {read >= bytes.size() ? messages::kTerminationByNumber : messages::kIllegalNumber, atRead};
    }
    if (Has(what, "invalid literal")) return {messages::kIllegalValue, atRead};
    // An unexpected token: Qt's habit of naming the place just after its
    // first character is kept, so that a fault is where it always was.
    const std::size_t token = LastTokenStart(bytes, read) + 1;
    if (Has(what, "expected end of input")) return {messages::kGarbageAtEnd, token};
    if (Has(what, "while parsing object separator")) return {messages::kMissingNameSeparator, token};
    if (Has(what, "while parsing object")) return {messages::kUnterminatedObject, token};
    if (Has(what, "while parsing array")) return {messages::kMissingValueSeparator, token};
    if (Has(what, "while parsing value")) return {messages::kIllegalValue, token};
    return {messages::kBrokenJson, atRead};
}

// The first key that an object holds twice, found as the reader meets
// the keys: its place among all keys in order, and that of its first use.
struct RepeatedKey {
    std::string name;
    std::size_t key = 0;
    std::size_t first = 0;
};

struct KeyTracker {
    std::vector<std::vector<std::pair<std::string, std::size_t>>> open;  // each object's keys so far
    std::size_t keys = 0;
    std::optional<RepeatedKey> repeated;

    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start: open.emplace_back(); break;
        case Json::parse_event_t::object_end: open.pop_back(); break;
        case Json::parse_event_t::key: {
            const std::string& name = parsed.get_ref<const std::string&>();
            auto& object = open.back();
            for (const auto& [known, at] : object) {
                if (known == name && !repeated) repeated = RepeatedKey{name, keys, at};
            }
            object.emplace_back(name, keys);
            ++keys;
            break;
        }
        default: break;
        }
        return true;
    }
};

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t k = 0; k < text.size(); ++k) {
        const unsigned char u = static_cast<unsigned char>(text[k]);
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            out += "\\n";
        } else if (u == '\r') {
            out += "\\r";
        } else if (u == '\t') {
            out += "\\t";
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else if (text.substr(k).starts_with(kByteOrderMark)) {
            // Escaped, for readers that take it for a byte order mark.
            out += kByteOrderMarkEscape;
            k += kByteOrderMark.size() - 1;
        } else {
            out += static_cast<char>(u);
        }
    }
    out += '"';
}

// The object's data under "title", by the captions the printed bill gives
// them.
const std::pair<const char*, std::string RouteTitle::*> kTitleFields[] = {
    {"Объект", &RouteTitle::object},   {"Заказчик", &RouteTitle::customer}, {"Дата", &RouteTitle::date},
    {"Составил", &RouteTitle::author}, {"Проверил", &RouteTitle::checker},
};

const Json* Member(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

RouteDocument ParseRouteFile(std::string_view bytes, const std::string& fileName) {
    auto fail = [&](const std::string& where, const std::string& message) -> void {
        throw RouteError(fileName, {0, 0, {}, 0, where}, message);
    };

    std::set<std::size_t> halfSurrogateStrings;
    const std::string rewritten = WithoutHalfSurrogates(bytes, halfSurrogateStrings);
    std::string_view text = rewritten.empty() ? bytes : std::string_view(rewritten);
    // The JSON reader takes a NUL byte for the end of its text: the text is
    // read up to one, and a NUL after a whole document is text after its end.
    const std::size_t nul = text.find('\0');
    text = text.substr(0, nul);
    KeyTracker tracker;
    Json root;
    try {
        root = Json::parse(text.begin(), text.end(), std::ref(tracker));
        if (nul != std::string_view::npos) {
            const auto [line, column] = LineAndColumn(bytes, nul);
            throw RouteError(fileName, {line, column, {}, 0, {}}, messages::kGarbageAtEnd);
        }
    } catch (const Json::parse_error& e) {
        const auto [message, offset] = JsonFault(e, bytes);
        const auto [line, column] = LineAndColumn(bytes, offset);
        throw RouteError(fileName, {line, column, {}, 0, {}}, message);
    } catch (const Json::exception&) {
        throw RouteError(fileName, {}, messages::kIllegalNumber);  // a number beyond double's range
    }
    const JsonLayout layout = LayoutOf(text, halfSurrogateStrings);
    if (tracker.repeated) {
        const RepeatedKey& repeated = *tracker.repeated;
        throw RouteError(fileName, {layout.keyLines.at(repeated.key), 0, {}, 0, {}},
                         messages::RepeatedKey(repeated.name, layout.keyLines.at(repeated.first)));
    }
    if (!root.is_object()) fail({}, messages::kNotAnObject);

    // A file of an older version reads as it is; a newer one, or a key this
    // version does not know, is a later program's, and nothing of it is
    // taken.
    const Json* format = Member(root, "format");
    if (!format || !format->is_string() || format->get_ref<const std::string&>() != kRouteFileFormat) {
        fail(messages::KeyPlace("format"), messages::NotARouteFile(kRouteFileFormat));
    }
    const Json* version = Member(root, "version");
    const double versionNumber = version && version->is_number() ? version->get<double>() : -1;
    if (!version || !version->is_number() || versionNumber < 1 || versionNumber != std::floor(versionNumber)) {
        fail(messages::KeyPlace("version"), messages::kBadVersion);
    }
    if (versionNumber > kRouteFileVersion) {
        fail(messages::KeyPlace("version"), messages::NewerVersion(versionNumber, kRouteFileVersion));
    }
    // Each key with the version that brought it.
    static const std::pair<const char*, int> kKeys[] = {{"format", 1}, {"version", 1}, {"defaults", 1}, {"columns", 1},
                                                        {"rows", 1},   {"title", 2},   {"decimals", 2}};
    for (const auto& [key, value] : root.items()) {
        bool known = false;
        for (const auto& [name, since] : kKeys) known = known || (key == name && since <= versionNumber);
        if (!known) fail(messages::KeyPlace(key), messages::kNewerProgram);
    }

    RouteDocument document;
    document.fileName = fileName;

    if (const Json* title = Member(root, "title")) {
        if (!title->is_object()) fail(messages::KeyPlace("title"), messages::kObjectExpected);
        for (const auto& [key, value] : title->items()) {
            const std::string where = messages::TitleKeyPlace(key);
            std::string* field = nullptr;
            for (const auto& [name, member] : kTitleFields) {
                if (key == name) field = &(document.title.*member);
            }
            if (!field) fail(where, messages::kNewerProgram);
            if (!value.is_string()) fail(where, messages::kStringExpected);
            if (layout.halfSurrogateTitle.contains(key)) fail(where, messages::kHalfSurrogate);
            *field = value.get<std::string>();
        }
    }
    if (const Json* decimals = Member(root, "decimals")) {
        const double places = decimals->is_number() ? decimals->get<double>() : -1;
        if (!decimals->is_number() || places != std::floor(places) || places < kMinBillDecimals ||
            places > kMaxBillDecimals) {
            fail(messages::KeyPlace("decimals"), messages::kBadDecimals);
        }
        document.decimals = static_cast<int>(places);
    }

    if (const Json* defaults = Member(root, "defaults")) {
        if (!defaults->is_object()) fail(messages::KeyPlace("defaults"), messages::kObjectExpected);
        for (const auto& [key, value] : defaults->items()) {
            const std::optional<RouteColumn> column = RouteColumnNamed(key);
            const std::string where = messages::DefaultKeyPlace(key);
            if (!column || column == RouteColumn::Chainage || column == RouteColumn::Depth) {
                fail(where, messages::kNoSectionParameter);
            }
            if (!value.is_string()) fail(where, messages::kStringExpected);
            if (layout.halfSurrogateDefaults.contains(key)) fail(where, messages::kHalfSurrogate);
            document.defaults[static_cast<std::size_t>(Index(*column))] = value.get<std::string>();
        }
    }

    // Version 2 added the text columns: any name not a route column's and
    // not like one ("Примечание").
    const Json* columns = Member(root, "columns");
    if (!columns || !columns->is_array()) fail(messages::KeyPlace("columns"), messages::kColumnsExpected);
    std::vector<int> target;
    for (std::size_t k = 0; k < columns->size(); ++k) {
        const Json& name = (*columns)[k];
        const std::string where = messages::ColumnElementPlace(k + 1);
        const std::string nameText = name.is_string() ? name.get<std::string>() : std::string();
        const Caption caption = ReadCaption(nameText);
        if (caption.kind == CaptionKind::Text && versionNumber >= 2) {
            if (document.textColumnNamed(nameText) >= 0) fail(where, messages::RepeatedFileColumn(nameText));
            target.push_back(document.columnCount());
            document.textColumns.emplace_back(Trimmed(nameText));
            continue;
        }
        if (caption.kind == CaptionKind::LikeRoute && versionNumber >= 2)
            fail(where, messages::FileColumnLikeRoute(nameText, RouteColumnName(caption.column)));
        if (caption.kind != CaptionKind::Route) fail(where, messages::UnknownFileColumn(nameText));
        int& at = document.fileColumn[static_cast<std::size_t>(Index(caption.column))];
        if (at != 0) fail(where, messages::RepeatedFileColumn(RouteColumnName(caption.column)));
        at = static_cast<int>(k) + 1;
        target.push_back(Index(caption.column));
    }
    for (RouteColumn required : {RouteColumn::Chainage, RouteColumn::Depth}) {
        if (document.fileColumn[static_cast<std::size_t>(Index(required))] == 0) {
            fail(messages::KeyPlace("columns"), messages::MissingFileColumn(RouteColumnName(required)));
        }
    }

    const Json* rows = Member(root, "rows");
    if (!rows || !rows->is_array()) fail(messages::KeyPlace("rows"), messages::kRowsExpected);
    const std::vector<int>& lines = layout.rowLines;
    document.rows.reserve(rows->size());
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const int line = r < lines.size() ? lines[r] : 0;
        auto failRow = [&](int column, const std::string& message) {
            throw RouteError(fileName, {line, column, {}, 0, messages::RowElementPlace(r + 1)}, message);
        };
        const Json& cells = (*rows)[r];
        if (!cells.is_array()) failRow(0, messages::kRowNotArray);
        if (cells.size() != columns->size()) failRow(0, messages::CellCount(cells.size(), columns->size()));
        RouteRow row;
        row.line = line;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (!cells[k].is_string()) failRow(static_cast<int>(k) + 1, messages::kCellNotString);
            if (layout.halfSurrogateCells.contains({r, k})) failRow(static_cast<int>(k) + 1, messages::kHalfSurrogate);
            SetRowText(row, target[k], cells[k].get<std::string>());
        }
        document.rows.push_back(std::move(row));
    }
    return document;
}

int RouteFileVersionOf(const RouteDocument& document) {
    const bool second = !document.title.empty() || document.decimals || !document.textColumns.empty();
    return second ? 2 : 1;
}

std::string RouteFileBytes(const RouteDocument& document) {
    std::string out;
    out.reserve(document.rows.size() * 80 + 512);
    out += "{\n  \"format\": \"";
    out += kRouteFileFormat;
    out += "\",\n  \"version\": " + std::to_string(RouteFileVersionOf(document)) + ",\n";
    if (!document.title.empty()) {
        out += "  \"title\": {";
        bool firstField = true;
        for (const auto& [name, member] : kTitleFields) {
            out += firstField ? "" : ", ";
            firstField = false;
            AppendJsonString(out, name);
            out += ": ";
            AppendJsonString(out, document.title.*member);
        }
        out += "},\n";
    }
    if (document.decimals) out += "  \"decimals\": " + std::to_string(*document.decimals) + ",\n";
    out += "  \"defaults\": {";
    bool first = true;
    for (RouteColumn column : kParameterColumns) {
        out += first ? "" : ", ";
        first = false;
        AppendJsonString(out, RouteColumnName(column));
        out += ": ";
        AppendJsonString(out, document.defaults[static_cast<std::size_t>(Index(column))]);
    }
    out += "},\n  \"columns\": [";
    const int columns = document.columnCount();
    for (int k = 0; k < columns; ++k) {
        if (k > 0) out += ", ";
        AppendJsonString(out, document.columnName(k));
    }
    out += "],\n  \"rows\": [";
    for (std::size_t r = 0; r < document.rows.size(); ++r) {
        out += r == 0 ? "\n    [" : ",\n    [";
        for (int k = 0; k < columns; ++k) {
            if (k > 0) out += ", ";
            AppendJsonString(out, RowText(document.rows[r], k));
        }
        out += ']';
    }
    out += document.rows.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace zemras::route
