// The workbook is written by libxlsxwriter in its constant-memory mode, row
// after row, so a long route costs no more memory than a short one. Each
// figure is a number cell holding the value of its shown text, with a
// number format of the same count of decimals (or the same exponent form),
// so the sheet shows exactly the bill's figures.
#include <QFileInfo>

#include <xlsxwriter.h>

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "model/RouteBill.h"
#include "export/BillExport.h"
#include "io/QtText.h"

namespace zemras::route {
namespace {

// Columns holding words, not figures: the chainages, pipe and wells.
bool IsTextColumn(std::size_t column) { return column == 1 || column == 2 || column == 11 || column == 12; }

int CharacterCount(const std::string& utf8) {
    int count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// The longest word of a heading: the heading wraps at its blanks.
int LongestWord(const QString& text) {
    int longest = 0;
    for (const QString& word : text.split(u' ')) longest = std::max(longest, static_cast<int>(word.size()));
    return longest;
}

// The workbook goes straight into the staging file, and the library's own
// scratch files (the sheet's rows, in constant-memory mode) into the same
// folder: no second copy anywhere, nothing in the temporary folder.
class Workbook {
public:
    explicit Workbook(AtomicFile& out) : out_(out), scratch_(out.folder()) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = scratch_.data();
        errno = 0;
        book_ = workbook_new_opt(out.stagingName().c_str(), &options);
        if (book_ == nullptr) out_.fail(errno, QStringLiteral("не удалось начать книгу"));
        sheet_ = workbook_add_worksheet(book_, "Ведомость");
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        title_ = workbook_add_format(book_);
        format_set_bold(title_);
        format_set_font_size(title_, 14);
        heading_ = workbook_add_format(book_);
        format_set_bold(heading_);
        format_set_text_wrap(heading_);
        format_set_align(heading_, LXW_ALIGN_CENTER);
        format_set_align(heading_, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(heading_, LXW_BORDER_THIN);
    }
    // A workbook left unfinished is dropped unwritten.
    ~Workbook() {
        if (book_ != nullptr) lxw_workbook_free(book_);
    }

    void close() {
        errno = 0;
        const lxw_error error = workbook_close(std::exchange(book_, nullptr));
        if (error != LXW_NO_ERROR) out_.fail(errno, QString::fromUtf8(lxw_strerror(error)));
    }

    lxw_worksheet* sheet() const { return sheet_; }
    lxw_format* bold() const { return bold_; }
    lxw_format* title() const { return title_; }
    lxw_format* heading() const { return heading_; }

    // A figure as the bill shows it: its value, in a format of its form.
    void writeFigure(lxw_row_t row, lxw_col_t column, const std::string& text, bool bold) {
        std::string point = text;
        int decimals = 0;
        bool exponent = false;
        bool afterSeparator = false;
        for (char& c : point) {
            if (c == ',') {
                c = '.';
                afterSeparator = true;
            } else if (c == 'E') {
                exponent = true;
                afterSeparator = false;
            } else if (afterSeparator) {
                ++decimals;
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(point.data(), point.data() + point.size(), value);
        if (error != std::errc() || end != point.data() + point.size()) fail(QStringLiteral("не число: %1").arg(QString::fromStdString(text)));
        check(worksheet_write_number(sheet_, row, column, value, figureFormat(decimals, exponent, bold)));
    }

    void writeText(lxw_row_t row, lxw_col_t column, const std::string& text, lxw_format* format) {
        check(worksheet_write_string(sheet_, row, column, text.c_str(), format));
    }

    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(error)));
    }

    [[noreturn]] void fail(const QString& message) const {
        throw FileError(out_.path(), QStringLiteral("не удалось записать книгу: %1").arg(message));
    }

private:
    lxw_format* figureFormat(int decimals, bool exponent, bool bold) {
        lxw_format*& format = figureFormats_[{decimals, exponent, bold}];
        if (format == nullptr) {
            std::string code = "0";
            if (decimals > 0) {
                code += '.';
                code.append(static_cast<std::size_t>(decimals), '0');
            }
            if (exponent) code += "E+0";
            format = workbook_add_format(book_);
            format_set_num_format(format, code.c_str());
            if (bold) format_set_bold(format);
        }
        return format;
    }

    AtomicFile& out_;
    std::string scratch_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* title_ = nullptr;
    lxw_format* heading_ = nullptr;
    std::map<std::tuple<int, bool, bool>, lxw_format*> figureFormats_;
};

// libxlsxwriter writes numbers with the C library's printf, which follows
// the program's regional settings: under them a Russian locale's comma would
// end up in the workbook's XML. The writing thread uses the C locale's
// numbers meanwhile.
class ClassicNumbers {
public:
    ClassicNumbers()
        : previous_(uselocale(locale_t{})), classic_(newlocale(LC_NUMERIC_MASK, "C", duplocale(previous_))) {
        uselocale(classic_);
    }
    ~ClassicNumbers() {
        uselocale(previous_);
        freelocale(classic_);
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t previous_;
    locale_t classic_;
};

}  // namespace

void WriteBillXlsx(const RouteDocument& document, AtomicFile& out) {
    const ClassicNumbers numbers;
    Workbook book(out);
    lxw_worksheet* sheet = book.sheet();
    const QString name = QFileInfo(ToQString(document.fileName)).fileName();
    book.writeText(0, 0, QStringLiteral("Ведомость объемов земляных работ: %1").arg(name).toStdString(), book.title());
    book.writeText(1, 0, QStringLiteral("Значения по умолчанию: %1").arg(DefaultsLine(document)).toStdString(), nullptr);

    constexpr lxw_row_t kHeaderRow = 2;
    std::array<int, kBillColumnCount> widths{};
    book.check(worksheet_set_row(sheet, kHeaderRow, 48, nullptr));
    for (std::size_t k = 0; k < kBillColumnCount; ++k) {
        const QString caption = ToQString(BillColumnCaptions()[k]);
        widths[k] = LongestWord(caption);
        book.writeText(kHeaderRow, static_cast<lxw_col_t>(k), caption.toStdString(), book.heading());
    }
    worksheet_freeze_panes(sheet, kHeaderRow + 1, 0);

    lxw_row_t row = kHeaderRow + 1;
    auto writeRow = [&](const std::array<std::string, kBillColumnCount>& texts, bool bold) {
        out.checkAbandoned();
        for (std::size_t k = 0; k < kBillColumnCount; ++k) {
            const std::string& text = texts[k];
            if (text.empty()) continue;
            widths[k] = std::max(widths[k], CharacterCount(text));
            const auto column = static_cast<lxw_col_t>(k);
            if (IsTextColumn(k) || (bold && k == 0)) {
                book.writeText(row, column, text, bold ? book.bold() : nullptr);
            } else {
                book.writeFigure(row, column, text, bold);
            }
        }
        ++row;
    };
    const RouteBill bill(document);
    const zemras::RouteTotals totals = bill.forEach([&](const BillRow& section) { writeRow(section.texts(), false); });
    writeRow(TotalsTexts(totals), true);

    for (std::size_t k = 0; k < kBillColumnCount; ++k) {
        book.check(worksheet_set_column(sheet, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k), widths[k] + 2.0, nullptr));
    }
    book.close();
}

}  // namespace zemras::route
