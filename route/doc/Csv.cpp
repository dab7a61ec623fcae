#include "doc/Csv.h"

#include <QStringDecoder>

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

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

}  // namespace

char16_t Windows1251Char(unsigned char byte) {
    if (byte < 0x80) return byte;
    if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
    return kWindows1251High[byte - 0x80];
}

QString DecodeSpreadsheetText(const QByteArray& bytes) {
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF")) body = body.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError()) return text;

    text.resize(bytes.size());
    QChar* out = text.data();
    for (char byte : bytes) *out++ = QChar(Windows1251Char(static_cast<unsigned char>(byte)));
    return text;
}

QChar DetectCsvDelimiter(QStringView text) {
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    for (QChar c : text) {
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
    const qsizetype size = text_.size();
    if (pos_ >= size) return false;
    record.line = line_;

    QString field;
    for (;;) {
        field.clear();
        const int column = static_cast<int>(record.fields.size()) + 1;
        if (pos_ < size && text_[pos_] == u'"') {
            const int openedOn = line_;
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
            if (pos_ < size && text_[pos_] != delimiter_ && !IsLineBreak(text_[pos_])) {
                throw CsvSyntaxError{line_, column,
                                     QStringLiteral("после закрывающей кавычки идет текст, а не разделитель")};
            }
        } else {
            const qsizetype start = pos_;
            while (pos_ < size && text_[pos_] != delimiter_ && !IsLineBreak(text_[pos_])) ++pos_;
            field = text_.sliced(start, pos_ - start).toString();
        }
        record.fields.push_back(field);

        if (pos_ >= size) return true;
        const QChar c = text_[pos_++];
        if (c == delimiter_) continue;
        // The end of the record: CRLF, LF or a lone CR.
        if (c == u'\r' && pos_ < size && text_[pos_] == u'\n') ++pos_;
        ++line_;
        return true;
    }
}

}  // namespace zemras::route
