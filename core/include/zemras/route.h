// The route bill of quantities: a pipeline surveyed at pickets, one trench
// section between each two neighbouring pickets, each section computed
// exactly as an estimator would by typing its texts into the trench tab.
//
// How it is used:
//   1. Read each picket: ParseChainage(text) for its chainage ("ПК12+35,5"
//      or plain metres "1235,5") and ReadRouteNumber(text) for its depth.
//   2. Read the section parameters the same way (width, slope, diameter and
//      sand with ReadRouteNumber; the pipe family and the wells option are
//      words the caller maps).
//   3. CalcRouteSection(start, end, parameters, separator) gives the
//      section's shown texts and its seven volumes.
// A section depends on its two pickets and its parameters alone, so an
// editor recomputes only the sections an edit touches. The column totals
// are RouteTotals: exact decimal sums of the shown texts, which can add and
// subtract a section, so they are kept up to date incrementally and exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "zemras/errors.h"
#include "zemras/route_decimal.h"
#include "zemras/trench.h"

namespace zemras {

// A text of a route that is no chainage, or pickets out of order. The
// message is in Russian, without the closing period.
class ERouteError : public Exception {
public:
    using Exception::Exception;
};

// A chainage in metres, an exact decimal: Units / 10^Scale, never negative,
// without trailing zeros after the point (Units is not a multiple of 10
// when Scale > 0).
struct Chainage {
    std::uint64_t Units = 0;
    int Scale = 0;

    friend bool operator==(const Chainage&, const Chainage&) = default;
};

// "ПК12+35,5" (12 × 100 m + 35,5 m; "пк" too, blanks around the number and
// the "+" allowed, "ПК12" alone is ПК12+00) or plain metres "1235,5".
// The comma and the point both separate the metres' fraction. The metres
// after "+" are below 100. At most 18 digits in all. Raises ERouteError.
Chainage ParseChainage(std::string_view text);
// -1, 0 or 1 as a is before, at or after b.
int CompareChainages(const Chainage& a, const Chainage& b);
// "ПК12+35,5": the hundreds, "+", the metres past them with at least two
// digits before the separator ("ПК3+05", "ПК0+00"), exact.
std::string ChainageText(const Chainage& chainage, char separator);
// The chainage in metres as the nearest double, for drawing.
double ChainageMetres(const Chainage& chainage);
// end - start, exact, as "[-]digits[.digits]" (DecimalToExtended's form).
std::string ChainageDifference(const Chainage& start, const Chainage& end);

// A number typed into a route: StrToFloat under the point when the text has
// one, else under the comma, stored as a double. The errors are those of
// the trench tab: EConvertError quoting the text, EOverflow.
double ReadRouteNumber(std::string_view text);

enum class PipeFamily {
    Plastic,  // polyethylene, ceramic, concrete: CalcTrenchPlastic
    Steel,    // steel and cast iron: CalcTrenchSteel
};

struct RoutePicket {
    Chainage At;
    double DepthM = 0;  // as ReadRouteNumber stored it
};

// What a section takes from its starting row or from the route's defaults.
struct SectionParameters {
    double BottomWidthM = 0;
    double SlopeRatio = 0;
    double PipeDiameterMm = 0;
    double SandHeightM = 0;
    PipeFamily Pipe = PipeFamily::Plastic;
    bool Wells = false;
};

struct RouteSection {
    // FloatToStr of the extended value nearest the exact chainage difference.
    std::string LengthText;
    // FloatToStr of CalcAverageDepth of the two stored depths.
    std::string AverageDepthText;
    // What the trench calculation was given: the two texts above read back
    // with StrToFloat, the parameters, and the hidden allowance fields.
    TrenchInput Input;
    TrenchResult Volumes;
    // FloatToStr of each stored volume, in TrenchResult order.
    std::array<std::string, 7> VolumeTexts;
};

// One section, from start to end. Texts use the given separator. Raises
// ERouteError unless end lies after start, and EOverflow or EInvalidOp
// when the calculation leaves the double range; the caller names the
// section.
RouteSection CalcRouteSection(const RoutePicket& start, const RoutePicket& end, const SectionParameters& parameters,
                              char separator);
// The same written over a section, whose texts' storage is reused: one
// section after another along a route.
void CalcRouteSection(const RoutePicket& start, const RoutePicket& end, const SectionParameters& parameters,
                      char separator, RouteSection& section);

// The trench tab's result captions without the leading "- ", in
// TrenchResult order: the bill's volume column headings.
extern const std::array<const char*, 7> RouteVolumeCaptions;

// The "Итого" row: exact sums of the length and volume columns' texts.
struct RouteTotals {
    DecimalSum Length;
    std::array<DecimalSum, 7> Volumes;

    // The section's shown texts, under the separator they were written with.
    void Add(const RouteSection& section, char separator);
    void Subtract(const RouteSection& section, char separator);

    friend bool operator==(const RouteTotals&, const RouteTotals&) = default;
};

}  // namespace zemras
