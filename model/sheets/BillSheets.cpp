#include "model/sheets/BillSheets.h"

#include <algorithm>
#include <cmath>

namespace zemras::sheets {
namespace {

using route::kBillColumnCount;

constexpr double kLargestPoints = 7;
constexpr double kSmallestPoints = 4.5;
constexpr TextFont kTitleFont{14, true};
constexpr TextFont kPlainFont{8, false};
constexpr TextFont kFooterFont{8, false};
constexpr TextFont kDrawingTitleFont{11, true};
constexpr TextFont kProfileFont{6, false};
constexpr TextFont kSectionFont{8, false};
constexpr Color kHeaderFill{0xee, 0xee, 0xee};
constexpr Color kRule{0x99, 0x99, 0x99};

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) return words;
        start = blank + 1;
    }
}

// Each wrapped line as a text of its own, the block placed in the box as
// `down` says, each line across as `across` says.
void AddWrapped(Drawing& drawing, const TextMeasure& measure, const std::string& text, const Box& box, Across across,
                Down down) {
    const WrappedText wrapped = Wrapped(measure, text, box.width);
    double top = box.top;
    if (down == Down::Middle) top += (box.height - wrapped.height) / 2;
    for (const std::string& line : wrapped.lines) {
        drawing.add(Text{line, measure.font(), {box.left, top, box.width, measure.height()}, across, Down::Top});
        top += wrapped.lineStep;
    }
}

}  // namespace

PageGeometry A4Landscape(double dotsPerInch) {
    constexpr double kWidthPoints = 842, kHeightPoints = 595, kMarginPoints = 28;
    auto pixels = [&](double points) { return std::round(points * dotsPerInch / 72); };
    return {pixels(kWidthPoints) - 2 * pixels(kMarginPoints), pixels(kHeightPoints) - 2 * pixels(kMarginPoints),
            dotsPerInch};
}

WrappedText Wrapped(const TextMeasure& measure, const std::string& text, double width) {
    WrappedText wrapped;
    wrapped.lines = measure.wrap(text, width);
    // A text box puts its lines a whole pixel apart, the next below the
    // line and its leading.
    wrapped.lineStep = std::ceil(measure.height() + measure.leading());
    wrapped.height = static_cast<double>(wrapped.lines.size() - 1) * wrapped.lineStep + measure.height();
    return wrapped;
}

void BillSurvey::measure(const BillTexts& texts) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k].size() > longest_[k].size()) longest_[k] = texts[k];
    }
}

void BillSurvey::add(const route::BillRow& row) {
    measure(row.texts());
    ++sections_;
    if (!deepest_ || row.section.Input.DepthM > deepest_->section.Input.DepthM) deepest_ = row;
}

bool IsLeftAlignedBillColumn(int column) {
    return column == route::kBillStartChainage || column == route::kBillEndChainage || column == route::kBillPipe ||
           column == route::kBillWells;
}

BillPrint::BillPrint(PageGeometry page, const BillSurvey& survey, BillTitles titles)
    : page_(page), titles_(std::move(titles)) {
    const auto& captions = route::BillColumnCaptions();
    // The largest font at which every column holds its longest text.
    double size = kLargestPoints;
    for (;;) {
        const TextMeasure plain(size, false, page_.dotsPerInch);
        const TextMeasure bold(size, true, page_.dotsPerInch);
        const double pad = plain.height() * 0.6;
        double total = 0;
        for (int k = 0; k < kBillColumnCount; ++k) {
            double width = bold.advance(survey.longest()[k]);
            for (const std::string& word : Words(captions[k])) width = std::max(width, bold.advance(word));
            widths_[k] = width + pad;
            total += widths_[k];
        }
        if (total <= page_.width || size <= kSmallestPoints) {
            const double spare = std::max(0.0, page_.width - total) / kBillColumnCount;
            for (double& w : widths_) w += spare;
            break;
        }
        size = std::max(kSmallestPoints, size * page_.width / total);
    }
    fontPoints_ = size;
    const TextMeasure plain(size, false, page_.dotsPerInch);
    const TextMeasure bold(size, true, page_.dotsPerInch);
    rowHeight_ = plain.height() * 1.35;
    for (int k = 0; k < kBillColumnCount; ++k) {
        const WrappedText caption = Wrapped(bold, captions[k], widths_[k] - plain.height() * 0.4);
        headerHeight_ = std::max(headerHeight_, caption.height + plain.height() * 0.6);
    }
    footerHeight_ = plain.height() * 2;
    titleHeight_ = titleBlock(nullptr);

    std::vector<int> columns(kBillColumnCount);
    for (int k = 0; k < kBillColumnCount; ++k) columns[k] = k;
    const int rows = survey.sections() + 1;
    const int onFirst =
        std::max(1, static_cast<int>((page_.height - titleHeight_ - headerHeight_ - footerHeight_) / rowHeight_));
    const int onOther = std::max(1, static_cast<int>((page_.height - headerHeight_ - footerHeight_) / rowHeight_));
    tables_.push_back({0, std::min(rows, onFirst), columns, titleHeight_ + headerHeight_});
    for (int first = onFirst; first < rows; first += onOther) {
        tables_.push_back({first, std::min(onOther, rows - first), columns, headerHeight_});
    }
}

int BillPrint::sheetOfRow(int row) const {
    const auto after = std::upper_bound(tables_.begin(), tables_.end(), row,
                                        [](int r, const TableSheet& sheet) { return r < sheet.firstRow; });
    return static_cast<int>(after - tables_.begin()) - 1;
}

double BillPrint::columnLeft(const TableSheet& sheet, int column) const {
    double x = 0;
    for (int k : sheet.columns) {
        if (k == column) break;
        x += widths_[k];
    }
    return x;
}

// The title, file, date and defaults; returns the height they take.
double BillPrint::titleBlock(Drawing* drawing) const {
    const TextMeasure title(kTitleFont, page_.dotsPerInch);
    const TextMeasure plain(kPlainFont, page_.dotsPerInch);
    const double titleLine = title.height();
    const double line = plain.height();
    const WrappedText defaults = Wrapped(plain, titles_.defaults, page_.width);
    if (drawing != nullptr) {
        drawing->add(Text{titles_.heading, kTitleFont, {0, 0, page_.width, titleLine}});
        drawing->add(Text{titles_.route, kPlainFont, {0, titleLine, page_.width, line}});
        drawing->add(Text{titles_.date, kPlainFont, {0, titleLine + line, page_.width, line}});
        AddWrapped(*drawing, plain, titles_.defaults, {0, titleLine + 2 * line, page_.width, defaults.height},
                   Across::Left, Down::Top);
    }
    return titleLine + 2 * line + defaults.height + line;
}

Drawing BillPrint::head(int sheet) const {
    Drawing drawing;
    const TableSheet& table = tables_.at(static_cast<std::size_t>(sheet));
    const double top = table.rowsTop - headerHeight_;
    if (sheet == 0) titleBlock(&drawing);
    drawing.add(Rectangle{{0, top, page_.width, headerHeight_}, std::nullopt, kHeaderFill});
    const TextMeasure bold(fontPoints_, true, page_.dotsPerInch);
    const double inset = bold.height() * 0.2;
    for (int k : table.columns) {
        const Box cell{columnLeft(table, k), top, widths_[k], headerHeight_};
        drawing.add(Rectangle{cell, Pen{}, std::nullopt});
        AddWrapped(drawing, bold, route::BillColumnCaptions()[k],
                   {cell.left + inset, cell.top, cell.width - 2 * inset, cell.height}, Across::Centre, Down::Middle);
    }
    return drawing;
}

Drawing BillPrint::row(int row, const BillTexts& texts, bool totals) const {
    Drawing drawing;
    const TableSheet& table = tables_.at(static_cast<std::size_t>(sheetOfRow(row)));
    const double y = table.rowsTop + (row - table.firstRow) * rowHeight_;
    const TextMeasure measure(fontPoints_, totals, page_.dotsPerInch);
    const double inset = measure.height() * 0.3;
    const double baseline = y + (rowHeight_ + measure.ascent() - measure.descent()) / 2;
    for (int k : table.columns) {
        if (texts[k].empty()) continue;
        const double x = columnLeft(table, k);
        const bool left = IsLeftAlignedBillColumn(k) || (totals && k == route::kBillNumber);
        drawing.add(Text{texts[k],
                         measure.font(),
                         {x + inset, baseline, widths_[k] - 2 * inset, 0},
                         left ? Across::Left : Across::Right,
                         Down::Baseline});
    }
    // The row's frame: its bottom line and the column rules.
    const Pen pen{totals ? kBlack : kRule, 0};
    drawing.add(Line{{0, y + rowHeight_}, {page_.width, y + rowHeight_}, pen});
    double x = 0;
    for (std::size_t k = 0; k <= table.columns.size(); ++k) {
        drawing.add(Line{{x, y}, {x, y + rowHeight_}, pen});
        if (k < table.columns.size()) x += widths_[table.columns[k]];
    }
    return drawing;
}

Drawing BillPrint::foot(int sheet) const {
    Drawing drawing;
    drawing.add(Text{"Лист " + std::to_string(sheet + 1) + " из " + std::to_string(sheetCount()),
                     kFooterFont,
                     {0, page_.height - footerHeight_ / 2, page_.width, footerHeight_ / 2},
                     Across::Right,
                     Down::Bottom});
    return drawing;
}

Drawing BillPrint::drawings(const RouteProfile& profile, const std::optional<CrossSection>& deepest) const {
    Drawing drawing;
    const double line = TextMeasure(kDrawingTitleFont, page_.dotsPerInch).height();
    const double profileHeight = (page_.height - footerHeight_) * 0.55;
    drawing.add(Text{"Продольный профиль трассы", kDrawingTitleFont, {0, 0, page_.width, line}});
    drawing.append(ProfileDrawing({0, line * 1.5, page_.width, profileHeight - line * 1.5}, profile, kProfileFont,
                                  page_.dotsPerInch));
    const double top = profileHeight + line;
    drawing.add(
        Text{"Поперечный разрез траншеи на самом глубоком участке", kDrawingTitleFont, {0, top, page_.width, line}});
    if (deepest) {
        drawing.append(
            CrossSectionDrawing({0, top + line * 1.5, page_.width, page_.height - footerHeight_ - top - line * 1.5},
                                *deepest, kSectionFont, page_.dotsPerInch));
    }
    drawing.append(foot(drawingsSheet()));
    return drawing;
}

}  // namespace zemras::sheets
