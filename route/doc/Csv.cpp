/*
 * Turns the bytes of a spreadsheet's CSV file into text, splits text into records, and quotes
 * fields for output. DecodeSpreadsheetText takes the bytes as UTF-8 when they are valid; otherwise
 * it reads them as Windows-1251, runs CsvReader over that text to find the header, and lets the
 * caller's headerReads help decide whether the file is Windows-1251 or damaged UTF-8. Faults in
 * the bytes and in the quoting both leave as a thrown CsvSyntaxError. CsvReader keeps its position
 * and line number between calls of next, so one reader makes one forward pass.
 */
#include "doc/Csv.h"

#include <QStringDecoder>

#include "doc/RouteDocument.h"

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

// The one byte the table above maps to U+FFFD; DecodeSpreadsheetText looks for it in the raw bytes
// before it returns a Windows-1251 text.
constexpr char kWindows1251Undefined = '\x98';
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// True for the bit pattern 10xxxxxx: 0x9F & 0xC0 is 0x80, so it continues a sequence, while 0xD0 &
// 0xC0 is 0xC0, so it begins one.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Where the first byte lies that does not begin a well-formed UTF-8
// sequence (overlong forms, surrogates and code points past U+10FFFF
// included); -1 when there is none.
qsizetype FirstInvalidUtf8(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype k = 0;
    while (k < size) {
        const unsigned char lead = data[k];
        if (lead < 0x80) {
            ++k;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; they
        // fall to the last branch with stray continuation bytes and leads above 0xF4.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 80 to E0 9F would spell code points below U+0800, which fit in two bytes; ED A0
            // to ED BF would spell surrogates.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 80 to F0 8F would spell code points below U+10000, and F4 90 onwards those past
            // U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return k;
        }
        // The length test must come first: it keeps the read of data[k + 1] inside the bytes. A
        // sequence cut off by the end is reported at its lead byte.
        if (k + length > size || data[k + 1] < low || data[k + 1] > high) return k;
        for (int n = 2; n < length; ++n) {
            if (!IsContinuation(data[k + n])) return k;
        }
        k += length;
    }
    return -1;
}

// Valid UTF-8 as text, a U+FEFF at its start kept as a character.
QString Utf8Text(QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end an error at once, instead of being held back
    // for a further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString Windows1251Text(QByteArrayView bytes) {
    // Each byte gives exactly one UTF-16 unit, so the loop fills the whole uninitialized string,
    // and a position in the text is also an offset in the bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes) *out++ = QChar(Windows1251Char(static_cast<unsigned char>(byte)));
    return text;
}

enum class Encoding { Utf8, Windows1251 };

// The fault of the byte at offset, which is no text in the encoding: its
// line and its column in characters, the lines broken as CsvReader breaks
// them. Every byte before it is text of that encoding.
CsvSyntaxError BadByte(QByteArrayView bytes, qsizetype offset, Encoding encoding, const QString& why) {
    int line = 1, column = 1;
    for (qsizetype k = 0; k < offset; ++k) {
        const char c = bytes[k];
        // A CR counts only when no LF follows, so CRLF is one line break, counted at its LF.
        if (c == '\n' || (c == '\r' && (k + 1 >= bytes.size() || bytes[k + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (encoding == Encoding::Windows1251 || !IsContinuation(static_cast<unsigned char>(c)))) {
            // In UTF-8 only the first byte of a character moves the column: D0 9F is one column
            // there and two in Windows-1251.
            ++column;
        }
    }
    const QString byte =
        QStringLiteral("0x") + QString::number(static_cast<unsigned char>(bytes[offset]), 16).rightJustified(2, u'0').toUpper();
    const QString what = encoding == Encoding::Utf8 ? QStringLiteral("байт %1 — не UTF-8").arg(byte)
                                                    : QStringLiteral("байт %1 — не знак Windows-1251").arg(byte);
    return CsvSyntaxError{line, column, what + QStringLiteral(", ") + why};
}

}  // namespace

char16_t Windows1251Char(unsigned char byte) {
    if (byte < 0x80) return byte;
    // For example 0xE0 gives 0x0410 + 0x20 = U+0430, the small а.
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    // Only 0x80 to 0xBF get here, so the index stays within 0 to 63: 0xB9 gives entry 57, U+2116.
    return kWindows1251High[byte - 0x80];
}

bool IsBlankRecord(const CsvRecord& record) {
    // A line holding just "" is not blank: the quotes show that a field was written on purpose.
    if (record.quoted) return false;
    for (const QString& field : record.fields) {
        if (!IsEmptyCell(field)) return false;
    }
    return true;
}

// Returns the whole text or throws; bytes that fit neither encoding are not replaced silently.
// headerReads is asked only when there is no byte order mark and some byte is not UTF-8.
QString DecodeSpreadsheetText(const QByteArray& bytes, const std::function<bool(const CsvRecord&)>& headerReads) {
    if (bytes.startsWith(kByteOrderMark)) {
        // The mark is cut off before the check, so offsets, and the column in an error, count from
        // the first byte after it.
        const QByteArrayView body = QByteArrayView(bytes).sliced(3);
        const qsizetype bad = FirstInvalidUtf8(body);
        if (bad >= 0) {
            throw BadByte(body, bad, Encoding::Utf8,
                          QStringLiteral("хотя файл начинается с метки UTF-8 (BOM): похоже, он в Windows-1251"));
        }
        return Utf8Text(body);
    }
    const qsizetype bad = FirstInvalidUtf8(bytes);
    if (bad < 0) return Utf8Text(bytes);

    // Not all of it is UTF-8: the header says which encoding the file is in.
    // Windows-1251 gives one character per byte, so its positions are the
    // bytes' own.
    const QString windows1251 = Windows1251Text(bytes);
    // Delimiters, quotes and line breaks are ASCII, and no byte of a longer UTF-8 sequence is, so
    // the record limits found in this reading hold for UTF-8 as well.
    CsvReader reader(windows1251, DetectCsvDelimiter(windows1251));
    CsvRecord header;
    qsizetype start = 0;
    bool found = false;
    try {
        while (!found && reader.next(header)) {
            found = !IsBlankRecord(header);
            // Moves past each blank record, so start ends on the first byte of the header.
            if (!found) start = reader.position();
        }
    } catch (const CsvSyntaxError&) {
        found = false;  // a broken header: the reader of the chosen text says so
    }
    Encoding encoding = Encoding::Windows1251;
    if (found) {
        const QByteArrayView headerBytes = QByteArrayView(bytes).sliced(start, reader.position() - start);
        // A bad byte in the header spoils one name, not the others.
        const QString text = Utf8Text(headerBytes);
        // Uses the same delimiter as the first reading, so that both split the header into the
        // same fields.
        CsvReader headerReader(text, DetectCsvDelimiter(windows1251));
        CsvRecord utf8Header;
        const bool readsUtf8 = headerReader.next(utf8Header) && headerReads(utf8Header);
        const bool validUtf8 = FirstInvalidUtf8(headerBytes) < 0;
        // UTF-8 wins when the header is recognized in it, even if Windows-1251 would do too. When
        // neither reading is recognized, a header of valid UTF-8 bytes still counts as UTF-8.
        if (readsUtf8 || (validUtf8 && !headerReads(header))) encoding = Encoding::Utf8;
    }
    if (encoding == Encoding::Utf8) {
        // There is a bad byte by now, so choosing UTF-8 can only end in an error, at the first
        // such byte.
        throw BadByte(bytes, bad, Encoding::Utf8, QStringLiteral("а строка заголовка записана в UTF-8"));
    }
    const qsizetype undefined = bytes.indexOf(kWindows1251Undefined);
    if (undefined >= 0) {
        throw BadByte(bytes, undefined, Encoding::Windows1251, QStringLiteral("а строка заголовка записана в ней"));
    }
    return windows1251;
}

QChar DetectCsvDelimiter(QStringView text) {
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    for (QChar c : text) {
        // A doubled quote flips the flag twice and so leaves it as it was: in "a""b;c";d only the
        // last semicolon is counted.
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (IsLineBreak(c)) break;
            if (c == u';') ++semicolons;
            if (c == u'\t') ++tabs;
            if (c == u',') ++commas;
        }
    }
    if (semicolons >= tabs && semicolons >= commas) return u';';
    return tabs >= commas ? u'\t' : u',';
}

bool CsvReader::next(CsvRecord& record) {
    record.fields.clear();
    record.quoted = false;
    const qsizetype size = text_.size();
    if (pos_ >= size) return false;
    // Taken before the fields are read, because line breaks inside quotes move line_ on.
    record.line = line_;

    QString field;
    for (;;) {
        field.clear();
        const int column = static_cast<int>(record.fields.size()) + 1;
        if (pos_ < size && text_[pos_] == u'"') {
            // An unclosed quote swallows the rest of the text, so the error names the line where
            // it opened.
            const int openedOn = line_;
            record.quoted = true;
            ++pos_;
            for (;;) {
                if (pos_ >= size) {
                    throw CsvSyntaxError{openedOn, column, QStringLiteral("кавычка открыта и не закрыта до конца файла")};
                }
                const QChar c = text_[pos_++];
                if (c == u'"') {
                    if (pos_ < size && text_[pos_] == u'"') {
                        field += u'"';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                // CRLF inside quotes keeps both characters but counts as one line.
                if (c == u'\r' && pos_ < size && text_[pos_] == u'\n') {
                    field += u'\r';
                    field += u'\n';
                    ++pos_;
                    ++line_;
                    continue;
                }
                if (IsLineBreak(c)) ++line_;
                field += c;
            }
            // Even a space between the closing quote and the delimiter is refused.
            if (pos_ < size && text_[pos_] != delimiter_ && !IsLineBreak(text_[pos_])) {
                throw CsvSyntaxError{line_, column,
                                     QStringLiteral("после закрывающей кавычки идет текст, а не разделитель")};
            }
        } else {
            // Only a quote at the very start of a field opens quoting; in a"b it is an ordinary
            // character.
            const qsizetype start = pos_;
            while (pos_ < size && text_[pos_] != delimiter_ && !IsLineBreak(text_[pos_])) ++pos_;
            field = text_.sliced(start, pos_ - start).toString();
        }
        record.fields.push_back(field);

        // Tested after the field is stored, so a delimiter at the very end still yields a last
        // empty field: "a;" gives two fields.
        if (pos_ >= size) return true;
        const QChar c = text_[pos_++];
        if (c == delimiter_) continue;
        // The end of the record: CRLF, LF or a lone CR.
        if (c == u'\r' && pos_ < size && text_[pos_] == u'\n') ++pos_;
        ++line_;
        return true;
    }
}

// Appends one field without a delimiter or line break. It is quoted when quote asks for it or the
// text needs it, with inner quotes doubled: 5" becomes "5""".
void AppendCsvField(std::string& out, std::string_view text, char delimiter, bool quote) {
    // The array has no terminating zero, so the search below passes its size explicitly.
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
