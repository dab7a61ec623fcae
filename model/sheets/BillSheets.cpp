/*
 * Lays a route's bill out on pages, then the profile and cross-section drawings. It works in two
 * passes: BillSurvey sees the rows first and keeps each column's longest text and each drawing
 * sheet's deepest section, from which BillPrint settles widths, heights and the split into sheets.
 * BillSheetMaker then takes the same rows in the same order, holds them until a block is full and
 * hands out its finished sheets. A block is a run of rows; a table too wide for the page repeats
 * that block over several sheets, one for each part of its columns.
 */
#include "model/sheets/BillSheets.h"

#include <algorithm>
#include <cmath>

#include "model/Text.h"
#include "zemras/errors.h"
#include "zemras/numtext.h"
#include "zemras/route.h"

namespace zemras::sheets {
namespace {

using route::kBillColumnCount;

// Sizes are in points, with bold as the second value. The table's own size is not among them:
// BillBodyPoints chooses it.
constexpr TextFont kTitleFont{14, true};
constexpr TextFont kPlainFont{9, false};
constexpr TextFont kFooterFont{8, false};
constexpr TextFont kDrawingTitleFont{11, true};
constexpr TextFont kProfileFont{6, false};
constexpr TextFont kSectionFont{8, false};
constexpr Color kHeaderFill{0xee, 0xee, 0xee};
constexpr Color kRule{0x99, 0x99, 0x99};
// The columns that name a section, leading every part of a wide table.
constexpr int kRepeatedColumns[] = {route::kBillNumber, route::kBillStartChainage, route::kBillEndChainage};

// The room between a cell's rule and its text, on either side.
double CellInset(const TextMeasure& plain) { return plain.height() * 0.2; }

// Splits at plain blanks only, so words tied by a no-break space count as one. Two blanks in a row
// give an empty word, which does no harm when widths are compared.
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
    // Only the width of the box limits the text; its height matters for Down::Middle alone, so
    // callers placing from the top may give 0. A block taller than the box spreads above and below
    // it equally.
    const WrappedText wrapped = Wrapped(measure, text, box.width);
    double top = box.top;
    if (down == Down::Middle) top += (box.height - wrapped.height) / 2;
    for (const std::string& line : wrapped.lines) {
        drawing.add(Text{line, measure.font(), {box.left, top, box.width, measure.height()}, across, Down::Top});
        top += wrapped.lineStep;
    }
}

}  // namespace

// The size left inside the margins, in whole pixels, with sheet and margin rounded separately. At
// 96 dots per inch the width is 1123 - 2 * 37 = 1049 and the height 793 - 2 * 37 = 719.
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
    // The last line adds its own height without leading: three lines take two steps and one
    // height. This counts on wrap giving at least one line.
    wrapped.height = static_cast<double>(wrapped.lines.size() - 1) * wrapped.lineStep + measure.height();
    return wrapped;
}

// Lengths are compared in bytes and a tie keeps the earlier text. One text for each column is
// kept, and it is the only one BillPrint measures.
void BillSurvey::measure(const BillTexts& texts) {
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (texts[k].size() > longest_[k].size()) longest_[k] = texts[k];
    }
}

// Rows must come in route order, because the running count alone tells which drawing sheet a
// section falls on.
void BillSurvey::add(const route::BillRow& row) {
    measure(row.texts());
    const std::size_t sheet = static_cast<std::size_t>(sections_++ / kProfileSectionsPerSheet);
    // True just when a section opens a new sheet, so there is one entry for each sheet. Later
    // sections replace it only if strictly deeper; of equal depths the first stays.
    if (sheet == deepestOfSheets_.size()) {
        deepestOfSheets_.push_back(CrossSectionOf(row));
    } else if (row.section.Input.DepthM > deepestOfSheets_.back().depthM) {
        deepestOfSheets_.back() = CrossSectionOf(row);
    }
}

bool IsLeftAlignedBillColumn(int column) {
    return column == route::kBillStartChainage || column == route::kBillEndChainage || column == route::kBillPipe ||
           column == route::kBillWells;
}

bool IsRepeatedBillColumn(int column) {
    return std::find(std::begin(kRepeatedColumns), std::end(kRepeatedColumns), column) != std::end(kRepeatedColumns);
}

// Two decimals or fewer give 8 points; three or more, or no number given, give 7, as longer
// figures need more room.
double BillBodyPoints(const std::optional<int>& decimals) { return decimals && *decimals <= 2 ? 8 : 7; }

// Gives a line such as "ширина по дну 1,2 м; откос 0,5". Numbers are rewritten with the bill's
// separator, words are put in lower case, and empty wells read as "нет".
std::string BillDefaultsLine(const route::RouteDocument& document) {
    using route::RouteColumn;
    struct Part {
        RouteColumn column;
        const char* name;
        const char* unit;
    };
    static const Part kParts[] = {
        {RouteColumn::BottomWidth, "ширина по дну", " м"},
        {RouteColumn::Slope, "откос", ""},
        {RouteColumn::Diameter, "диаметр", " мм"},
        {RouteColumn::Sand, "песок", " м"},
        {RouteColumn::Pipe, "трубы", ""},
        {RouteColumn::Wells, "колодцы", ""},
    };
    auto lowered = [](std::string_view text) {
        std::string out;
        for (std::size_t pos = 0; pos < text.size();) {
            route::AppendUtf8(out, route::FoldCase(route::NextCodePoint(text, pos)));
        }
        return out;
    };
    std::string line;
    for (const Part& p : kParts) {
        const std::string text(route::Trimmed(document.defaults[static_cast<std::size_t>(route::Index(p.column))]));
        // What was typed is the starting value, so a number that can't be read is shown as it
        // stands when the exception is caught below.
        std::string shown = text;
        if (p.column == RouteColumn::Wells) {
            shown = text.empty() ? route::kNoWord : lowered(text);
        } else if (p.column == RouteColumn::Pipe) {
            shown = lowered(text);
        } else if (!text.empty()) {
            try {
                shown = zemras::FloatToStr(zemras::ReadRouteNumber(text), route::kBillSeparator);
            } catch (const zemras::Exception&) {
            }
        }
        if (!line.empty()) line += "; ";
        line += p.name;
        // The unit follows only a given value; the pipes' name is plural and takes its own ending.
        line += shown.empty() ? (p.column == RouteColumn::Pipe ? " не заданы" : " не задан") : " " + shown + p.unit;
    }
    return line;
}

// Only the part of the path after the last slash is shown. The document's own date goes before
// today's, and an absent object or customer stays an empty text, which titleBlock leaves out.
BillTitles BillTitlesOf(const route::RouteDocument& document, const std::string& today) {
    const std::string& path = document.fileName;
    const std::size_t slash = path.find_last_of('/');
    BillTitles titles;
    titles.route = "Трасса: " + (slash == std::string::npos ? path : path.substr(slash + 1));
    titles.date = "Дата: " + (document.title.date.empty() ? today : document.title.date);
    titles.defaults = "Значения по умолчанию: " + BillDefaultsLine(document);
    if (!document.title.object.empty()) titles.object = "Объект: " + document.title.object;
    if (!document.title.customer.empty()) titles.customer = "Заказчик: " + document.title.customer;
    titles.author = document.title.author;
    titles.checker = document.title.checker;
    return titles;
}

// The steps depend on each other in this order: column widths, parts, header height, title and
// signature heights, and last the blocks of rows, which need all of these. The survey must have
// seen every row that will be printed.
BillPrint::BillPrint(PageGeometry page, const BillSurvey& survey, BillTitles titles, const std::optional<int>& decimals)
    : page_(page),
      titles_(std::move(titles)),
      fontPoints_(BillBodyPoints(decimals)),
      drawingsSheets_(ProfileSheetCount(survey.sections())),
      deepestOfSheets_(survey.deepestOfSheets()) {
    const auto& captions = route::BillColumnCaptions();
    const TextMeasure plain(fontPoints_, false, page_.dotsPerInch);
    const TextMeasure bold(fontPoints_, true, page_.dotsPerInch);
    // Each column as wide as its longest text (Итого's bold) and the
    // longest word of its caption (upright: a bold caption would widen the
    // table past the sheet for its words alone): figures never wrap,
    // captions may.
    std::array<double, kBillColumnCount> needed{};
    for (int k = 0; k < kBillColumnCount; ++k) {
        double width = bold.advance(survey.longest()[k]);
        for (const std::string& word : Words(captions[k])) width = std::max(width, plain.advance(word));
        // The inset comes from the upright font, as in head and row, so the room set aside here is
        // the room they use.
        needed[k] = width + 2 * CellInset(plain);
    }
    // The columns in parts as wide as the sheet, each part after the first
    // led by the repeated columns; the spare width shared by a part's columns.
    const std::vector<int> repeated(std::begin(kRepeatedColumns), std::end(kRepeatedColumns));
    double repeatedWidth = 0;
    for (int k : repeated) repeatedWidth += needed[k];
    std::vector<std::vector<int>> parts{repeated};
    double used = repeatedWidth;
    for (int k = 0; k < kBillColumnCount; ++k) {
        if (IsRepeatedBillColumn(k)) continue;
        // On a page 1000 wide with repeated columns of 200, two columns of 300 reach 800 and a
        // third would make 1100, so it opens a new part at 200 + 300 = 500. The second test lets a
        // column too wide for any page go in after the repeated ones instead of opening parts
        // without end.
        if (used + needed[k] > page_.width && parts.back().size() > repeated.size()) {
            parts.push_back(repeated);
            used = repeatedWidth;
        }
        parts.back().push_back(k);
        used += needed[k];
    }
    parts_ = static_cast<int>(parts.size());
    std::vector<std::vector<double>> widths;
    rowHeight_ = plain.height() * 1.35;
    for (const std::vector<int>& columns : parts) {
        double total = 0;
        for (int k : columns) total += needed[k];
        // A part 500 wide on a page of 1000, with four columns, gives each 125 more. The repeated
        // columns may therefore differ in width from part to part. A part wider than the page gets
        // no spare, and its columns are not narrowed.
        const double spare = std::max(0.0, page_.width - total) / static_cast<double>(columns.size());
        widths.emplace_back();
        for (int k : columns) {
            widths.back().push_back(needed[k] + spare);
            const WrappedText caption = Wrapped(plain, captions[k], widths.back().back() - 2 * CellInset(plain));
            // The tallest caption over all the parts sets one header height for every sheet. It
            // can be known only now, since captions wrap to the final widths.
            headerHeight_ = std::max(headerHeight_, caption.height + plain.height() * 0.6);
        }
    }
    footerHeight_ = plain.height() * 2;
    // Without a drawing these two only measure. Both heights must be known before the rows are
    // shared out below.
    titleHeight_ = titleBlock(nullptr);
    signatureHeight_ = signatureBlock(nullptr);

    // Blocks of rows as many as a sheet holds; the block of Итого holds the
    // signatures under it too, or Итого opens a block of its own.
    const int rows = survey.sections() + 1;
    // The extra row is Итого, so a route without sections still gets one block.
    for (int first = 0, block = 0; first < rows; ++block) {
        const double top = (block == 0 ? titleHeight_ : 0) + headerHeight_;
        const double room = page_.height - top - footerHeight_;
        // At least one row is taken even where none fits, or the loop would never move on.
        int count = std::min(rows - first, std::max(1, static_cast<int>(room / rowHeight_)));
        // With room for 600, rows of 14 and signatures of 60, a last block of 41 rows would need
        // 574 + 60 = 634. It gives up one row, and Итого opens the next block with the signatures
        // under it.
        if (first + count == rows && count * rowHeight_ + signatureHeight_ > room && count > 1) --count;
        // Only the first sheet has the title block over its table.
        for (int part = 0; part < parts_; ++part) {
            // Tables are stored block by block and part by part within a block, the order in which
            // BillSheetMaker numbers its sheets. Every part of a block has the same rows, so the
            // first block's other parts keep the smaller count though no title stands over them.
            tables_.push_back({block, part, first, count, parts[static_cast<std::size_t>(part)],
                               widths[static_cast<std::size_t>(part)], part == 0 ? top : headerHeight_});
        }
        first += count;
    }
}

// The title, object, customer, file, date and defaults; returns the height
// they take.
double BillPrint::titleBlock(Drawing* drawing) const {
    // The drawing and measuring calls go through the same steps, so the title takes exactly the
    // height the constructor set aside. A change to one must be made for the other.
    const TextMeasure title(kTitleFont, page_.dotsPerInch);
    const TextMeasure plain(kPlainFont, page_.dotsPerInch);
    const double line = std::ceil(plain.height() + plain.leading());
    double y = 0;
    if (drawing != nullptr) drawing->add(Text{titles_.heading, kTitleFont, {0, y, page_.width, title.height()}});
    y += title.height() + line / 2;
    for (const std::string* text : {&titles_.object, &titles_.customer, &titles_.route, &titles_.date}) {
        if (text->empty()) continue;
        if (drawing != nullptr) AddWrapped(*drawing, plain, *text, {0, y, page_.width, 0}, Across::Left, Down::Top);
        // Adding the difference makes the advance a whole number of lines: one line takes line,
        // two take 2 * line. A skipped empty text takes no room.
        y += Wrapped(plain, *text, page_.width).height + (line - plain.height());
    }
    const WrappedText defaults = Wrapped(plain, titles_.defaults, page_.width);
    if (drawing != nullptr) {
        AddWrapped(*drawing, plain, titles_.defaults, {0, y, page_.width, defaults.height}, Across::Left, Down::Top);
    }
    return y + defaults.height + line;
}

// "Составил" and "Проверил", each with a line to sign on and the name;
// returns the height they take.
double BillPrint::signatureBlock(Drawing* drawing) const {
    // The height is fixed at 5.5 text heights: a gap of 1.5 and two entries of 2 each. Measuring
    // must not touch the tables, since the constructor calls this while there are none.
    const TextMeasure plain(kPlainFont, page_.dotsPerInch);
    const double line = plain.height();
    const double gap = line * 1.5;
    if (drawing != nullptr) {
        // The signatures stand under the last table's final row, so they belong on the last table
        // sheet only.
        const TableSheet& last = tables_.back();
        double y = last.rowsTop + last.rowCount * rowHeight_ + gap;
        const double captionWidth = std::max(plain.advance("Составил"), plain.advance("Проверил")) + line;
        const double signWidth = page_.dotsPerInch * 1.6;  // about 40 mm
        const double nameLeft = captionWidth + signWidth + line;
        for (const auto& [caption, name] : {std::pair{"Составил", &titles_.author}, {"Проверил", &titles_.checker}}) {
            const double baseline = y + plain.ascent();
            // With Down::Baseline the box's top is the baseline, and its height is not needed.
            drawing->add(Text{caption, kPlainFont, {0, baseline, captionWidth, 0}, Across::Left, Down::Baseline});
            drawing->add(Line{{captionWidth, baseline + plain.descent()},
                              {captionWidth + signWidth, baseline + plain.descent()},
                              Pen{}});
            // Without a name the caption and the line to sign on are still drawn.
            if (!name->empty()) {
                AddWrapped(*drawing, plain, *name, {nameLeft, y, page_.width - nameLeft, line}, Across::Left,
                           Down::Top);
            }
            y += line * 2;
        }
    }
    return gap + line * 4;
}

Drawing BillPrint::head(int sheet) const {
    Drawing drawing;
    const TableSheet& table = tables_.at(static_cast<std::size_t>(sheet));
    const double top = table.rowsTop - headerHeight_;
    if (sheet == 0) titleBlock(&drawing);
    // The fill goes down first, so that the cell frames and captions lie over it.
    drawing.add(Rectangle{{0, top, page_.width, headerHeight_}, std::nullopt, kHeaderFill});
    const TextMeasure plain(fontPoints_, false, page_.dotsPerInch);
    const double inset = CellInset(plain);
    double left = 0;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const Box cell{left, top, table.widths[c], headerHeight_};
        drawing.add(Rectangle{cell, Pen{}, std::nullopt});
        AddWrapped(drawing, plain, route::BillColumnCaptions()[table.columns[c]],
                   {cell.left + inset, cell.top, cell.width - 2 * inset, cell.height}, Across::Centre, Down::Middle);
        left += table.widths[c];
    }
    return drawing;
}

// The row number counts through the whole bill, not within the sheet, and firstRow turns it into a
// place on the page. Texts and rules go to separate drawings so that the caller can group the
// rules.
void BillPrint::row(int sheet, int row, const BillTexts& texts, bool totals, Drawing& drawing, Drawing& frame) const {
    const TableSheet& table = tables_.at(static_cast<std::size_t>(sheet));
    const double y = table.rowsTop + (row - table.firstRow) * rowHeight_;
    const TextMeasure measure(fontPoints_, totals, page_.dotsPerInch);
    const double inset = CellInset(TextMeasure(fontPoints_, false, page_.dotsPerInch));
    // Centres ascent and descent together in the row: with a row of 27, ascent 16 and descent 4,
    // the baseline is 19.5 down, leaving 3.5 above and below.
    const double baseline = y + (rowHeight_ + measure.ascent() - measure.descent()) / 2;
    double x = 0;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const int k = table.columns[c];
        if (!texts[k].empty()) {
            // The number column is on the right for sections, but in the totals row it starts at
            // the left.
            const bool left = IsLeftAlignedBillColumn(k) || (totals && k == route::kBillNumber);
            drawing.add(Text{texts[k],
                             measure.font(),
                             {x + inset, baseline, table.widths[c] - 2 * inset, 0},
                             left ? Across::Left : Across::Right,
                             Down::Baseline});
        }
        x += table.widths[c];
    }
    // The row's frame: its bottom line and the column rules.
    const Pen pen{totals ? kBlack : kRule, 0};
    // After the loop x is the full width of the table. No top line is drawn: the header or the row
    // before already closes that edge.
    frame.add(Line{{0, y + rowHeight_}, {x, y + rowHeight_}, pen});
    x = 0;
    // Runs once past the last column to draw the right edge.
    for (std::size_t c = 0; c <= table.columns.size(); ++c) {
        frame.add(Line{{x, y}, {x, y + rowHeight_}, pen});
        if (c < table.columns.size()) x += table.widths[c];
    }
}

Drawing BillPrint::signatures() const {
    Drawing drawing;
    signatureBlock(&drawing);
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

// Takes the sections in route order and then the totals once. The sheets are passed to sheetDone
// as they are finished, in rising order of their numbers.
BillSheetMaker::BillSheetMaker(const BillPrint& print, SheetDone sheetDone)
    : print_(print), sheetDone_(std::move(sheetDone)) {}

void BillSheetMaker::addSection(const BillTexts& texts) { add(texts, false); }

void BillSheetMaker::addTotals(const BillTexts& texts) { add(texts, true); }

// Rows are kept until their block is complete because each part of a wide table draws all of them
// again with other columns.
void BillSheetMaker::add(const BillTexts& texts, bool totals) {
    rows_.push_back(texts);
    ++row_;
    const int first = print_.firstSheetOfBlock(block_);
    const BillPrint::TableSheet& sheet = print_.tableSheets().at(static_cast<std::size_t>(first));
    // A section waits until the block has the count BillPrint planned for it; the totals row
    // always ends its block.
    if (!totals && static_cast<int>(rows_.size()) < sheet.rowCount) return;
    for (int part = 0; part < print_.partCount(); ++part) {
        Drawing drawing = print_.head(first + part);
        // The frames of a few rows after their texts: the texts stand clear
        // of the rules, so the sheet looks the same, and a back end changes
        // its pen twice in so many rows rather than twice a row. (All the
        // frames at the sheet's end would cost zlib more than that saves.)
        constexpr std::size_t kRowsPerFrames = 8;
        Drawing frames;
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            const bool isTotals = totals && k + 1 == rows_.size();
            print_.row(first + part, sheet.firstRow + static_cast<int>(k), rows_[k], isTotals, drawing, frames);
            // With 20 rows the frames go in after rows 8, 16 and 20; the second test keeps a last
            // group of fewer than 8 from being lost.
            if ((k + 1) % kRowsPerFrames == 0 || k + 1 == rows_.size()) {
                drawing.append(std::move(frames));
                // A moved-from list may hold anything, so it is emptied before the next group is
                // added.
                frames.items.clear();
            }
        }
        // This is the last part of the last block, the very table signatureBlock measures its
        // place from.
        if (totals && part + 1 == print_.partCount()) drawing.append(print_.signatures());
        drawing.append(print_.foot(first + part));
        sheetDone_(first + part, drawing);
    }
    rows_.clear();
    ++block_;
}

// The profile fills the upper 55 percent of the page above the footer, and the cross-section takes
// what is left.
Drawing BillPrint::drawings(int sheet, const RouteProfile& profile) const {
    Drawing drawing;
    // The place among the drawing sheets, counted from 0. It picks both the stretch of profile and
    // the deepest section, so the survey and the profile must divide the route alike.
    const int run = sheet - drawingsSheet();
    const RouteProfile shown = ProfileOfSheet(profile, run);
    const double line = TextMeasure(kDrawingTitleFont, page_.dotsPerInch).height();
    const double profileHeight = (page_.height - footerHeight_) * 0.55;
    // A profile of many sheets names each sheet's stretch.
    std::string title = "Продольный профиль трассы";
    if (drawingsSheets_ > 1 && !shown.pickets.empty()) {
        title += ": " + shown.pickets.front().chainage + " – " + shown.pickets.back().chainage;
    }
    drawing.add(Text{title, kDrawingTitleFont, {0, 0, page_.width, line}});
    // The box starts one and a half title lines down and is shortened by as much, so its bottom
    // stays at profileHeight.
    drawing.append(ProfileDrawing({0, line * 1.5, page_.width, profileHeight - line * 1.5}, shown, kProfileFont,
                                  page_.dotsPerInch));
    const double top = profileHeight + line;
    drawing.add(Text{drawingsSheets_ > 1 ? "Поперечный разрез траншеи на самом глубоком участке листа"
                                         : "Поперечный разрез траншеи на самом глубоком участке",
                     kDrawingTitleFont,
                     {0, top, page_.width, line}});
    // A route without sections has no deepest one, and then the heading stands without a drawing
    // under it.
    if (run >= 0 && run < static_cast<int>(deepestOfSheets_.size())) {
        drawing.append(
            CrossSectionDrawing({0, top + line * 1.5, page_.width, page_.height - footerHeight_ - top - line * 1.5},
                                deepestOfSheets_[static_cast<std::size_t>(run)], kSectionFont, page_.dotsPerInch));
    }
    drawing.append(foot(sheet));
    return drawing;
}

}  // namespace zemras::sheets
