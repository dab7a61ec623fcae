// The workbook as the route model describes it (model/sheets/BillWorkbook.h),
// written by libxlsxwriter in its constant-memory mode, row after row, so a
// long route costs no more memory than a short one.
#include <QDate>

#include <xlsxwriter.h>

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "export/BillExport.h"
#include "io/QtText.h"
#include "model/RouteBill.h"
#include "model/sheets/BillWorkbook.h"

namespace zemras::route {
namespace {

// The workbook goes straight into the staging file, and the library's own
// scratch files (the sheet's rows, in constant-memory mode) into the staging
// file's private scratch folder beside it: no second copy anywhere, nothing
// in the temporary folder, nothing left when the export is ended.
class Workbook {
public:
    Workbook(AtomicFile& out, const std::string& sheetName) : out_(out), scratch_(out.scratchFolder()) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = scratch_.data();
        errno = 0;
        book_ = workbook_new_opt(out.stagingName().c_str(), &options);
        if (book_ == nullptr) out_.fail(errno, QStringLiteral("не удалось начать книгу"));
        // The workbook's own font, that of its cells without a format of
        // their own: the first format of a new workbook is that default.
        format_set_font_name(STAILQ_FIRST(book_->formats), sheets::BillWorkbook::kFontName);
        format_set_font_size(STAILQ_FIRST(book_->formats), sheets::BillWorkbook::kFontPoints);
        sheet_ = workbook_add_worksheet(book_, sheetName.c_str());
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

    void setUpPrint(const sheets::PrintSetup& print) {
        constexpr double kInchesPerMillimetre = 1 / 25.4;
        constexpr uint8_t kA4Paper = 9;
        if (print.landscape) worksheet_set_landscape(sheet_);
        if (print.a4) worksheet_set_paper(sheet_, kA4Paper);
        worksheet_set_margins(sheet_, print.leftMargin * kInchesPerMillimetre, print.rightMargin * kInchesPerMillimetre,
                              print.topMargin * kInchesPerMillimetre, print.bottomMargin * kInchesPerMillimetre);
        if (!print.footer.empty()) {
            lxw_header_footer_options options{};
            options.margin = print.footerMargin * kInchesPerMillimetre;
            check(worksheet_set_footer_opt(sheet_, print.footer.c_str(), &options));
        }
        if (print.repeatedRowsFirst >= 0) {
            check(worksheet_repeat_rows(sheet_, static_cast<lxw_row_t>(print.repeatedRowsFirst),
                                        static_cast<lxw_row_t>(print.repeatedRowsLast)));
        }
        if (print.repeatedColumnsFirst >= 0) {
            check(worksheet_repeat_columns(sheet_, static_cast<lxw_col_t>(print.repeatedColumnsFirst),
                                           static_cast<lxw_col_t>(print.repeatedColumnsLast)));
        }
        if (print.acrossThenDown) worksheet_print_across(sheet_);
    }

    void write(const sheets::Cell& cell) {
        const auto row = static_cast<lxw_row_t>(cell.row);
        const auto column = static_cast<lxw_col_t>(cell.column);
        if (!cell.number && cell.text.empty()) {
            check(worksheet_write_blank(sheet_, row, column, format(cell.format)));
            return;
        }
        if (!cell.number) {
            check(worksheet_write_string(sheet_, row, column, cell.text.c_str(), format(cell.format)));
            return;
        }
        double value = 0;
        const char* end = cell.text.data() + cell.text.size();
        const auto [stop, error] = std::from_chars(cell.text.data(), end, value);
        if (error != std::errc() || stop != end) fail(QStringLiteral("не число: %1").arg(ToQString(cell.text)));
        check(worksheet_write_number(sheet_, row, column, value, format(cell.format)));
    }

    void check(lxw_error error) const {
        if (error != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(error)));
    }

    [[noreturn]] void fail(const QString& message) const {
        throw FileError(out_.path(), QStringLiteral("не удалось записать книгу: %1").arg(message));
    }

private:
    // The cell's format, made once; none for a plain cell.
    lxw_format* format(const sheets::CellFormat& wanted) {
        if (wanted == sheets::CellFormat{}) return nullptr;
        lxw_format*& format = formats_[wanted];
        if (format == nullptr) {
            format = workbook_add_format(book_);
            format_set_font_name(format, sheets::BillWorkbook::kFontName);
            format_set_font_size(format, wanted.fontPoints > 0 ? wanted.fontPoints : sheets::BillWorkbook::kFontPoints);
            if (wanted.bold) format_set_bold(format);
            if (wanted.wrap) format_set_text_wrap(format);
            if (wanted.centred) {
                format_set_align(format, LXW_ALIGN_CENTER);
                format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
            }
            if (wanted.framed) format_set_border(format, LXW_BORDER_THIN);
            if (!wanted.numberFormat.empty()) format_set_num_format(format, wanted.numberFormat.c_str());
        }
        return format;
    }

    AtomicFile& out_;
    std::string scratch_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::map<sheets::CellFormat, lxw_format*> formats_;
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
    const RouteBill bill(document);
    WriteBillXlsx(
        document, [&](const std::function<void(const BillRow&)>& rows) { return bill.forEach(rows); }, out);
}

void WriteBillXlsx(const RouteDocument& document, const BillRun& bill, AtomicFile& out) {
    const ClassicNumbers numbers;
    sheets::BillWorkbook described(
        sheets::BillTitlesOf(document, ToUtf8(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))));
    Workbook book(out, described.sheetName());
    lxw_worksheet* sheet = book.sheet();
    // Rows go out in order (constant memory): a row's height is set as the
    // row begins.
    int lastRow = -1;
    for (const sheets::Cell& cell : described.head()) {
        if (cell.row != lastRow) {
            for (const auto& [row, points] : described.rowHeights()) {
                if (row == cell.row) book.check(worksheet_set_row(sheet, static_cast<lxw_row_t>(row), points, nullptr));
            }
            lastRow = cell.row;
        }
        book.write(cell);
    }
    worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(described.frozenRows()),
                           static_cast<lxw_col_t>(described.frozenColumns()));

    auto writeRow = [&](const sheets::BillTexts& texts, bool totals) {
        out.checkAbandoned();
        std::vector<sheets::Cell> cells;
        try {
            cells = described.row(texts, totals);
        } catch (const std::invalid_argument& error) {
            book.fail(ToQString(error.what()));
        }
        for (const sheets::Cell& cell : cells) book.write(cell);
    };
    const auto totals = bill([&](const BillRow& section) { writeRow(section.texts(), false); });
    writeRow(TotalsTexts(totals), true);
    for (const sheets::Cell& cell : described.foot()) book.write(cell);

    const auto widths = described.columnWidths();
    for (std::size_t k = 0; k < widths.size(); ++k) {
        book.check(
            worksheet_set_column(sheet, static_cast<lxw_col_t>(k), static_cast<lxw_col_t>(k), widths[k], nullptr));
    }
    book.setUpPrint(described.printSetup());
    book.close();
}

}  // namespace zemras::route
