// Reading CSV as spreadsheets write it (RFC 4180 and their habits), and
// writing it as this program does. Texts are UTF-8.
//
// DecodeSpreadsheetText turns a file's bytes into text: UTF-8 with or
// without a byte order mark, or Windows-1251, the code page of Russian
// spreadsheets, whichever the header (the first record that is not blank)
// reads in. CsvReader then splits the text into records: fields separated
// by the delimiter, records by CRLF, LF or CR; a field that begins with a
// double quote is quoted, and inside it "" is one quote and delimiters and
// line breaks are text. Every record carries the line it starts on and
// every field its column, so an error can name them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zemras::route {

// The Unicode character of a Windows-1251 byte (U+FFFD for 0x98, which has
// none).
char16_t Windows1251Char(unsigned char byte);

// ';', '\t' or ',': whichever of them the header line (the first record,
// quotes respected) holds most often, preferred in that order on a tie;
// ';' when it holds none.
char DetectCsvDelimiter(std::string_view text);

struct CsvRecord {
    std::vector<std::string> fields;
    int line = 0;         // 1-based line the record starts on
    bool quoted = false;  // some field was written in quotes
};

// A record of blank fields (nothing but blanks, none in quotes): a blank
// line of the sheet.
bool IsBlankRecord(const CsvRecord& record);

// A fault of the CSV text, at a 1-based line and column: the field's number
// for the syntax, the character's for a byte that is no text.
struct CsvSyntaxError {
    int line = 0;
    int column = 0;
    std::string message;
};

// The file's text. With a UTF-8 byte order mark, or when the whole file is
// valid UTF-8, it is UTF-8. Otherwise the header decides: UTF-8 when
// headerReads it so (its bad bytes read as U+FFFD), else Windows-1251 when
// headerReads it so, else UTF-8 if the header is valid UTF-8 and
// Windows-1251 if not. A byte that is no text in the encoding chosen (an
// invalid UTF-8 sequence, 0x98 in Windows-1251) raises CsvSyntaxError at its
// line and column, counted in characters with the bad byte as one, the byte
// order mark not counted. A character U+FEFF after the mark is text.
std::string DecodeSpreadsheetText(std::string_view bytes, const std::function<bool(const CsvRecord&)>& headerReads);
// Well-formed UTF-8 throughout, as DecodeSpreadsheetText takes it.
bool IsUtf8(std::string_view bytes);

class CsvReader {
public:
    // text must outlive the reader; its first line is line firstLine (a
    // text read piece by piece goes on counting).
    CsvReader(std::string_view text, char delimiter, int firstLine = 1)
        : text_(text), delimiter_(delimiter), line_(firstLine) {}

    // The next record; false at the end of the text. A text that ends with
    // a line break has no empty record after it. Raises CsvSyntaxError for
    // text after a closing quote and for a quote left open.
    bool next(CsvRecord& record);
    // Where the next record begins, in bytes of the text.
    std::size_t position() const { return pos_; }
    // The line the next record begins on.
    int line() const { return line_; }

private:
    std::string_view text_;
    char delimiter_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// Appends one field as this program writes CSV (UTF-8): in double quotes,
// each quote doubled, when it holds the delimiter, a quote, CR or LF, or
// when quote asks for it; as it is otherwise.
void AppendCsvField(std::string& out, std::string_view text, char delimiter, bool quote = false);

}  // namespace zemras::route
