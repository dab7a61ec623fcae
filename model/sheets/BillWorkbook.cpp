#include "model/sheets/BillWorkbook.h"

#include <algorithm>
#include <stdexcept>

#include "model/sheets/FontMetrics.h"

namespace zemras::sheets {
namespace {

int CharacterCount(const std::string& text) { return static_cast<int>(CodePoints(text).size()); }

// The longest word of a caption: the header wraps at its blanks.
int LongestWord(const std::string& text) {
    int longest = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        longest = std::max(longest, CharacterCount(text.substr(
                                        start, blank == std::string::npos ? std::string::npos : blank - start)));
        if (blank == std::string::npos) return longest;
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

BillWorkbook::BillWorkbook(std::string title, std::string defaultsLine)
    : title_(std::move(title)), defaults_(std::move(defaultsLine)) {
    for (int k = 0; k < route::kBillColumnCount; ++k) widths_[k] = LongestWord(route::BillColumnCaptions()[k]);
}

std::vector<Cell> BillWorkbook::head() const {
    std::vector<Cell> cells;
    cells.push_back({0, 0, title_, false, CellFormat{.bold = true, .fontPoints = 14}});
    cells.push_back({1, 0, defaults_, false, {}});
    const CellFormat heading{.bold = true, .wrap = true, .centred = true, .framed = true};
    for (int k = 0; k < route::kBillColumnCount; ++k)
        cells.push_back({kHeaderRow, k, route::BillColumnCaptions()[k], false, heading});
    return cells;
}

std::vector<Cell> BillWorkbook::row(const BillTexts& texts, bool totals) {
    std::vector<Cell> cells;
    const int row = nextRow_++;
    for (int k = 0; k < route::kBillColumnCount; ++k) {
        const std::string& text = texts[k];
        if (text.empty()) continue;
        widths_[k] = std::max(widths_[k], CharacterCount(text));
        if (IsTextBillColumn(k) || (totals && k == route::kBillNumber)) {
            cells.push_back({row, k, text, false, CellFormat{.bold = totals}});
            continue;
        }
        FigureCell figure;
        if (!ReadFigure(text, figure)) throw std::invalid_argument("не число: " + text);
        cells.push_back({row, k, figure.value, true, CellFormat{.bold = totals, .numberFormat = figure.numberFormat}});
    }
    return cells;
}

std::array<double, route::kBillColumnCount> BillWorkbook::columnWidths() const {
    std::array<double, route::kBillColumnCount> widths{};
    for (int k = 0; k < route::kBillColumnCount; ++k) widths[k] = widths_[k] + 2.0;
    return widths;
}

}  // namespace zemras::sheets
