// Reading CSV as spreadsheets write it (RFC 4180 and their habits).
//
// DecodeSpreadsheetText turns a file's bytes into text: UTF-8 with or
// without a byte order mark, and any file that is not valid UTF-8 as
// Windows-1251, the code page of Russian spreadsheets. CsvReader then
// splits the text into records: fields separated by the delimiter, records
// by CRLF, LF or CR; a field that begins with a double quote is quoted, and
// inside it "" is one quote and delimiters and line breaks are text. Every
// record carries the line it starts on and every field its column, so an
// error can name them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace zemras::route {

// The Unicode character of a Windows-1251 byte (U+FFFD for 0x98, which has
// none).
char16_t Windows1251Char(unsigned char byte);
QString DecodeSpreadsheetText(const QByteArray& bytes);

// ';', '\t' or ',': whichever of them the header line (the first record,
// quotes respected) holds most often, preferred in that order on a tie;
// ';' when it holds none.
QChar DetectCsvDelimiter(QStringView text);

struct CsvRecord {
    std::vector<QString> fields;
    int line = 0;  // 1-based line the record starts on
};

// A fault of the CSV syntax, at a 1-based line and column (field number).
struct CsvSyntaxError {
    int line = 0;
    int column = 0;
    QString message;
};

class CsvReader {
public:
    // text must outlive the reader.
    CsvReader(QStringView text, QChar delimiter) : text_(text), delimiter_(delimiter) {}

    // The next record; false at the end of the text. A text that ends with
    // a line break has no empty record after it. Raises CsvSyntaxError for
    // text after a closing quote and for a quote left open.
    bool next(CsvRecord& record);

private:
    QStringView text_;
    QChar delimiter_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

}  // namespace zemras::route
