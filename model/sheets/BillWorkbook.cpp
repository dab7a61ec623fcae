#include "model/sheets/BillWorkbook.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "model/sheets/FontMetrics.h"

namespace zemras::sheets {
namespace {

// Column widths are in the advance of a digit, as a spreadsheet counts
// them, measured at the screen's resolution; a column is two digits wider
// than its longest text.
constexpr double kScreenDpi = 96;
constexpr double kColumnPadding = 2;
// Room above and below the header's lines, in points.
constexpr double kHeaderPadding = 4;
constexpr double kPointsPerMillimetre = 72 / 25.4;
constexpr double kA4LongSide = 297;
// A spreadsheet adds a few pixels to every column beside its digits.
constexpr double kColumnExtraPixels = 5;

const TextMeasure& Measure(bool bold) {
    static const TextMeasure regular(BillWorkbook::kFontPoints, false, kScreenDpi);
    static const TextMeasure heavy(BillWorkbook::kFontPoints, true, kScreenDpi);
    return bold ? heavy : regular;
}

double DigitPixels() { return Measure(false).advance("0"); }

// The text's width on one line, in digits.
double Digits(const std::string& text, bool bold) { return Measure(bold).advance(text) / DigitPixels(); }

// The widest word of a caption, in digits: the header wraps at its blanks.
double WidestWord(const std::string& caption) {
    double widest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = caption.find(' ', start);
        widest =
            std::max(widest, Digits(caption.substr(start, blank == std::string::npos ? blank : blank - start), true));
        if (blank == std::string::npos) return widest;
        start = blank + 1;
    }
}

}  // namespace

bool IsTextBillColumn(int column) {
    return column == route::kBillStartChainage || column == route::kBillEndChainage || column == route::kBillPipe ||
           column == route::kBillWells;
}

bool ReadFigure(const std::string& shown, FigureCell& out) {
    // [-]digits[,digits][E[+-]digits], as FloatToStr writes a figure.
    std::string value;
    int decimals = 0;
    bool exponent = false, afterSeparator = false, digits = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (afterSeparator) ++decimals;
        } else if (c == ',' && !afterSeparator && !exponent && digits) {
            afterSeparator = true;
            value += '.';
            continue;
        } else if (c == 'E' && !exponent && digits) {
            exponent = true;
            afterSeparator = false;
            digits = false;
        } else if ((c == '-' || c == '+') && (i == 0 ? c == '-' : shown[i - 1] == 'E')) {
        } else {
            return false;
        }
        value += c;
    }
    if (!digits) return false;
    std::string code = "0";
    if (decimals > 0) code += '.' + std::string(static_cast<std::size_t>(decimals), '0');
    if (exponent) code += "E+0";
    out = {std::move(value), std::move(code)};
    return true;
}

BillWorkbook::BillWorkbook(BillTitles titles) : titles_(std::move(titles)) {
    for (const std::string* line :
         {&titles_.heading, &titles_.route, &titles_.object, &titles_.customer, &titles_.date, &titles_.defaults}) {
        if (!line->empty()) titleLines_.push_back(*line);
    }
    headerRow_ = static_cast<int>(titleLines_.size());
    nextRow_ = headerRow_ + 1;

    // The header's height: each caption wrapped into its column's width
    // before any row widens it, so it holds them in any wider column too.
    const TextMeasure& bold = Measure(true);
    std::size_t lines = 1;
    for (int k = 0; k < route::kBillColumnCount; ++k) {
        const std::string& caption = route::BillColumnCaptions()[k];
        widths_[k] = WidestWord(caption);
        lines = std::max(lines, bold.wrap(caption, widths_[k] * DigitPixels()).size());
    }
    const double linePoints = (bold.height() + bold.leading()) * 72 / kScreenDpi;
    headerPoints_ = std::ceil(static_cast<double>(lines) * linePoints + kHeaderPadding);
}

std::vector<Cell> BillWorkbook::head() const {
    std::vector<Cell> cells;
    for (std::size_t k = 0; k < titleLines_.size(); ++k) {
        cells.push_back({static_cast<int>(k), 0, titleLines_[k], false,
                         k == 0 ? CellFormat{.bold = true, .fontPoints = kHeadingPoints} : CellFormat{}});
    }
    const CellFormat heading{.bold = true, .wrap = true, .centred = true, .framed = true};
    for (int k = 0; k < route::kBillColumnCount; ++k)
        cells.push_back({headerRow_, k, route::BillColumnCaptions()[k], false, heading});
    return cells;
}

std::vector<Cell> BillWorkbook::row(const BillTexts& texts, bool totals) {
    std::vector<Cell> cells;
    const int row = nextRow_++;
    for (int k = 0; k < route::kBillColumnCount; ++k) {
        const std::string& text = texts[k];
        const CellFormat plain{.bold = totals, .framed = true};
        if (text.empty()) {
            cells.push_back({row, k, {}, false, plain});
            continue;
        }
        widths_[k] = std::max(widths_[k], Digits(text, totals));
        if (IsTextBillColumn(k) || (totals && k == route::kBillNumber)) {
            cells.push_back({row, k, text, false, plain});
            continue;
        }
        FigureCell figure;
        if (!ReadFigure(text, figure)) throw std::invalid_argument("не число: " + text);
        CellFormat format = plain;
        format.numberFormat = figure.numberFormat;
        cells.push_back({row, k, figure.value, true, format});
    }
    return cells;
}

std::vector<Cell> BillWorkbook::foot() {
    // A line to sign on, and the name when it is given.
    const std::string line = "____________________";
    auto signature = [&](const char* role, const std::string& name) {
        return std::string(role) + ": " + line + (name.empty() ? "" : " " + name);
    };
    nextRow_ += 1;  // a blank row under the totals
    std::vector<Cell> cells;
    cells.push_back({nextRow_++, 0, signature("Составил", titles_.author), false, {}});
    nextRow_ += 1;
    cells.push_back({nextRow_++, 0, signature("Проверил", titles_.checker), false, {}});
    return cells;
}

std::array<double, route::kBillColumnCount> BillWorkbook::columnWidths() const {
    std::array<double, route::kBillColumnCount> widths{};
    for (int k = 0; k < route::kBillColumnCount; ++k) widths[k] = std::ceil(widths_[k]) + kColumnPadding;
    return widths;
}

PrintSetup BillWorkbook::printSetup() const {
    PrintSetup print;
    // The foot's line inside the lower margin, as on the PDF's sheets.
    print.bottomMargin = print.footerMargin + 7;
    print.repeatedRowsFirst = print.repeatedRowsLast = headerRow_;
    print.footer = "&CЛист &P из &N";
    double tablePoints = 0;
    for (double width : columnWidths()) tablePoints += (width * DigitPixels() + kColumnExtraPixels) * 72 / kScreenDpi;
    const double pagePoints = (kA4LongSide - print.leftMargin - print.rightMargin) * kPointsPerMillimetre;
    if (tablePoints > pagePoints) {
        // The columns the PDF repeats, side by side at the left.
        for (int k = route::kBillColumnCount - 1; k >= 0; --k) {
            if (!IsRepeatedBillColumn(k)) continue;
            print.repeatedColumnsFirst = k;
            if (print.repeatedColumnsLast < 0) print.repeatedColumnsLast = k;
        }
    }
    return print;
}

}  // namespace zemras::sheets
