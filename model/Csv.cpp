#include "Csv.h"

#include "Messages.h"
#include "RouteDocument.h"
#include "Text.h"

namespace zemras::route {
namespace {

// 0x80 to 0xBF; 0xC0 to 0xFF are А to я in order (U+0410 to U+044F).
constexpr char16_t kWindows1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

constexpr char kWindows1251Undefined = '\x98';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kNone = std::string_view::npos;

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where the first byte lies that does not begin a well-formed UTF-8
// sequence (overlong forms, surrogates and code points past U+10FFFF
// included); kNone when there is none.
std::size_t FirstInvalidUtf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t k = 0;
    while (k < size) {
        const unsigned char lead = data[k];
        if (lead < 0x80) {
            ++k;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return k;
        }
        if (k + length > size || data[k + 1] < low || data[k + 1] > high) return k;
        for (std::size_t n = 2; n < length; ++n) {
            if (!IsContinuation(data[k + n])) return k;
        }
        k += length;
    }
    return kNone;
}

// UTF-8 with each byte that is no UTF-8 read as U+FFFD.
std::string LenientUtf8Text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t k = 0; k < bytes.size();) AppendUtf8(text, NextCodePoint(bytes, k));
    return text;
}

std::string Windows1251Text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char byte : bytes) AppendUtf8(text, Windows1251Char(static_cast<unsigned char>(byte)));
    return text;
}

enum class Encoding { Utf8, Windows1251 };

// The fault of the byte at offset, which is no text in the encoding: its
// line and its column in characters, the lines broken as CsvReader breaks
// them. Every byte before it is text of that encoding.
CsvSyntaxError BadByte(std::string_view bytes, std::size_t offset, Encoding encoding, const char* why) {
    int line = 1, column = 1;
    for (std::size_t k = 0; k < offset; ++k) {
        const char c = bytes[k];
        if (c == '\n' || (c == '\r' && (k + 1 >= bytes.size() || bytes[k + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (encoding == Encoding::Windows1251 || !IsContinuation(static_cast<unsigned char>(c)))) {
            ++column;
        }
    }
    const auto byte = static_cast<unsigned char>(bytes[offset]);
    const std::string what =
        encoding == Encoding::Utf8 ? messages::NoUtf8Byte(byte) : messages::NoWindows1251Byte(byte);
    return CsvSyntaxError{line, column, what + ", " + why};
}

}  // namespace

char16_t Windows1251Char(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kWindows1251High[byte - 0x80];
}

bool IsBlankRecord(const CsvRecord& record) {
    if (record.quoted) return false;
    for (const std::string& field : record.fields) {
        if (!IsEmptyCell(field)) return false;
    }
    return true;
}

std::string DecodeSpreadsheetText(std::string_view bytes, const std::function<bool(const CsvRecord&)>& headerReads) {
    if (bytes.starts_with(kByteOrderMark)) {
        const std::string_view body = bytes.substr(kByteOrderMark.size());
        const std::size_t bad = FirstInvalidUtf8(body);
        if (bad != kNone) throw BadByte(body, bad, Encoding::Utf8, messages::kUtf8DespiteMark);
        return std::string(body);
    }
    const std::size_t bad = FirstInvalidUtf8(bytes);
    if (bad == kNone) return std::string(bytes);

    // Not all of it is UTF-8: the header says which encoding the file is in.
    // The header is found in the Windows-1251 reading, where every byte is
    // a character, and its bytes read again as UTF-8.
    const std::string windows1251 = Windows1251Text(bytes);
    const char delimiter = DetectCsvDelimiter(windows1251);
    CsvReader reader(windows1251, delimiter);
    CsvRecord header;
    std::size_t start = 0;
    bool found = false;
    try {
        while (!found && reader.next(header)) {
            found = !IsBlankRecord(header);
            if (!found) start = reader.position();
        }
    } catch (const CsvSyntaxError&) {
        found = false;  // a broken header: the reader of the chosen text says so
    }
    Encoding encoding = Encoding::Windows1251;
    if (found) {
        // The header's bytes: as many as it has characters in Windows-1251.
        const std::size_t headerStart = CodePointCount(std::string_view(windows1251).substr(0, start));
        const std::size_t headerLength =
            CodePointCount(std::string_view(windows1251).substr(start, reader.position() - start));
        const std::string_view headerBytes = bytes.substr(headerStart, headerLength);
        // A bad byte in the header spoils one name, not the others.
        const std::string text = LenientUtf8Text(headerBytes);
        CsvReader headerReader(text, delimiter);
        CsvRecord utf8Header;
        const bool readsUtf8 = headerReader.next(utf8Header) && headerReads(utf8Header);
        const bool validUtf8 = FirstInvalidUtf8(headerBytes) == kNone;
        if (readsUtf8 || (validUtf8 && !headerReads(header))) encoding = Encoding::Utf8;
    }
    if (encoding == Encoding::Utf8) throw BadByte(bytes, bad, Encoding::Utf8, messages::kHeaderInUtf8);
    const std::size_t undefined = bytes.find(kWindows1251Undefined);
    if (undefined != kNone) throw BadByte(bytes, undefined, Encoding::Windows1251, messages::kHeaderInWindows1251);
    return windows1251;
}

bool IsUtf8(std::string_view bytes) { return FirstInvalidUtf8(bytes) == kNone; }

char DetectCsvDelimiter(std::string_view text) {
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (IsLineBreak(c)) break;
            if (c == ';') ++semicolons;
            if (c == '\t') ++tabs;
            if (c == ',') ++commas;
        }
    }
    if (semicolons >= tabs && semicolons >= commas) return ';';
    return tabs >= commas ? '\t' : ',';
}

bool CsvReader::next(CsvRecord& record) {
    record.fields.clear();
    record.quoted = false;
    const std::size_t size = text_.size();
    if (pos_ >= size) return false;
    record.line = line_;

    std::string field;
    for (;;) {
        field.clear();
        const int column = static_cast<int>(record.fields.size()) + 1;
        if (pos_ < size && text_[pos_] == '"') {
            const int openedOn = line_;
            record.quoted = true;
            ++pos_;
            for (;;) {
                if (pos_ >= size) throw CsvSyntaxError{openedOn, column, messages::kQuoteLeftOpen};
                const char c = text_[pos_++];
                if (c == '"') {
                    if (pos_ < size && text_[pos_] == '"') {
                        field += '"';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                if (c == '\r' && pos_ < size && text_[pos_] == '\n') {
                    field += "\r\n";
                    ++pos_;
                    ++line_;
                    continue;
                }
                if (IsLineBreak(c)) ++line_;
                field += c;
            }
            if (pos_ < size && text_[pos_] != delimiter_ && !IsLineBreak(text_[pos_])) {
                throw CsvSyntaxError{line_, column, messages::kTextAfterQuote};
            }
        } else {
            const std::size_t start = pos_;
            while (pos_ < size && text_[pos_] != delimiter_ && !IsLineBreak(text_[pos_])) ++pos_;
            field.assign(text_.substr(start, pos_ - start));
        }
        record.fields.push_back(field);

        if (pos_ >= size) return true;
        const char c = text_[pos_++];
        if (c == delimiter_) continue;
        // The end of the record: CRLF, LF or a lone CR.
        if (c == '\r' && pos_ < size && text_[pos_] == '\n') ++pos_;
        ++line_;
        return true;
    }
}

void AppendCsvField(std::string& out, std::string_view text, char delimiter, bool quote) {
    const char special[] = {delimiter, '"', '\r', '\n'};
    if (!quote && text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace zemras::route
