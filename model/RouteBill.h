// The bill of quantities of a route document: one row per section, the
// section from picket i to picket i+1 taking its parameters from row i or,
// where that row's cell is empty, from the route's defaults.
//
// RouteBill computes any section on its own (section(i)), so an editor
// recomputes only the sections an edit touches: a changed picket touches
// the two sections on either side of it, a changed parameter cell the one
// section it starts. Totals are BillTotals (BillRounding.h), kept exactly:
// subtract a section's old row, add its new one. forEach() runs the whole
// bill in order, as the exporters do. All texts are UTF-8 with the decimal
// comma, exactly as the bill shows them: with the document's decimals, the
// volumes rounded for print.
//
//   RouteBill bill(document);
//   BillTotals totals = bill.forEach([](const BillRow& row) { ... });
//
// A section that cannot be computed raises RouteError naming its place: the
// cell (line and column) for a bad chainage, depth or parameter text, the
// section and its starting line for a missing parameter, pickets out of
// order and an overflow. RouteBill reads the document it was given at each
// call (rows may change between calls) but reads the defaults and the
// decimals once: construct it again after one of them changes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "RouteDocument.h"
#include "RouteError.h"
#include "zemras/route.h"

namespace zemras::route {

class BillTotals;

inline constexpr char kBillSeparator = ',';

// The bill's columns, in order: the section, its pickets and parameters,
// then the seven volumes.
enum BillColumn : int {
    kBillNumber,
    kBillStartChainage,
    kBillEndChainage,
    kBillLength,
    kBillStartDepth,
    kBillEndDepth,
    kBillAverageDepth,
    kBillBottomWidth,
    kBillSlope,
    kBillDiameter,
    kBillSand,
    kBillPipe,
    kBillWells,
    kBillFirstVolume,
};
inline constexpr int kBillVolumeCount = 7;
inline constexpr int kBillColumnCount = kBillFirstVolume + kBillVolumeCount;

// The columns that hold figures (and are aligned as figures): the number,
// the length, the depths, the numeric parameters and the volumes.
constexpr bool IsFigureBillColumn(int column) {
    return column == kBillNumber || (column >= kBillLength && column <= kBillSand) || column >= kBillFirstVolume;
}

// The bill's column headings, in order: "№", "ПК начала", ..., then the
// seven volumes headed with the trench tab's result captions.
const std::array<std::string, kBillColumnCount>& BillColumnCaptions();

// One section as the bill shows it.
struct BillRow {
    int number = 0;             // 1-based
    int startRow = 0;           // index of its starting row in the document
    int startLine = 0;          // that row's line in its file, 0 for none
    std::string startChainage;  // "ПК12+35,5"
    std::string endChainage;
    std::string startDepth;  // FloatToStr of the stored values
    std::string endDepth;
    std::string bottomWidth;
    std::string slope;
    std::string diameter;
    std::string sand;
    zemras::PipeFamily pipe = zemras::PipeFamily::Plastic;
    bool wells = false;
    zemras::RouteSection section;  // length, average depth and the volumes
    double startMetres = 0;        // the chainages, for drawings
    double endMetres = 0;
    // The digits the volumes are shown with (BillRounding.h); none: as
    // computed.
    std::optional<int> decimals;

    // The row's twenty texts in column order, "№" first.
    std::array<std::string, kBillColumnCount> texts() const;
    // A volume's text as the row shows it, k in TrenchResult order.
    std::string volumeText(std::size_t k) const;
};

const char* PipeWord(zemras::PipeFamily pipe);
const char* WellsWord(bool wells);

// What is wrong with a cell's text in a column, as the bill would say it
// ("«2м» — не число", "нет пикета"); empty when the bill reads it. An empty
// parameter cell is good: the route's default stands in. The same for a
// default's text, where empty means not given.
std::string CellMessage(RouteColumn column, std::string_view text);
std::string DefaultMessage(RouteColumn column, std::string_view text);

// What a row holds: everything, or only what the totals add (the number,
// the section with its length and volumes, the pipe, the wells and the
// decimals), the pickets' and parameters' texts left empty and the metres 0.
enum class BillRowContent { AllTexts, FiguresOnly };

class RouteBill {
public:
    explicit RouteBill(const RouteDocument& document);

    // Rows less one; 0 for fewer than two rows.
    int sectionCount() const;
    // The digits the volumes are shown with; none: as computed.
    std::optional<int> decimals() const { return decimals_; }
    // Section index (0-based) from rows index and index + 1.
    BillRow section(int index) const;
    // Every section in order, then the totals; the first error stops it.
    // The row given to sink lives until sink returns.
    BillTotals forEach(const std::function<void(const BillRow&)>& sink) const;
    // The sections of [first, end) that are wanted, in order, each given to
    // sink with its row, or with nullptr where section() would raise. The
    // picket ending one section starts the next: it is read once. A row
    // lives until sink returns.
    void sections(int first, int end, const std::function<bool(int index)>& wanted,
                  const std::function<void(int index, const BillRow* row)>& sink,
                  BillRowContent content = BillRowContent::AllTexts) const;

private:
    struct Default {
        std::optional<double> number;
        std::optional<zemras::PipeFamily> pipe;
        std::optional<bool> wells;
        std::optional<RouteError> error;  // the default's text is bad
        bool given = false;
    };
    struct Picket {
        zemras::RoutePicket picket;
        std::string chainageText;  // both written for BillRowContent::AllTexts only
        std::string depthText;
    };
    // FloatToStr of the last value asked for, kept: along a route the
    // same parameter repeats from section to section.
    struct TextCache {
        const std::string& Text(double value);
        bool valid = false;
        double last = 0;
        std::string text;
    };
    Picket readPicket(int row, BillRowContent content = BillRowContent::AllTexts) const;
    zemras::SectionParameters parametersOf(int index) const;
    // Writes every field of bill (the texts only for AllTexts).
    void compute(int index, const zemras::SectionParameters& parameters, const Picket& start, const Picket& end,
                 BillRowContent content, BillRow& bill) const;
    RouteError cellError(int row, RouteColumn column, const std::string& message) const;
    RouteError sectionError(int index, const std::string& message) const;

    const RouteDocument& document_;
    std::array<Default, kRouteColumnCount> defaults_;
    std::optional<int> decimals_;
    mutable std::array<TextCache, 4> texts_;  // width, slope, diameter, sand
};

}  // namespace zemras::route

// The totals forEach gives, for every user of the bill.
#include "BillRounding.h"
