// A route section is the trench tab's hand path: the texts a user would
// type (average depth, the length, the parameters, the hidden allowance
// fields) are read with StrToFloat and stored as doubles, then one trench
// calculation. Chainages stay exact decimals until the length is written.
#include "zemras/route.h"

#include "zemras/numtext.h"
#include "zemras/trench_helpers.h"
#include "zemras/uint128.h"

namespace zemras {
namespace {

using detail::U128;

// The index is a decimal's scale, so the table ends at 10^18 and a scale must stay within 0 to 18.
constexpr std::uint64_t kPow10[19] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
};
// Eighteen digits stay below 10^18, which fits 64 bits, and the number is also the last index of
// kPow10.
constexpr int kMaxDigits = 18;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void NotAChainage(std::string_view text) {
    throw ERouteError("'" + std::string(text) +
                      "' не пикет: ожидается вид «ПК12+35,5» или метры от начала трассы «1235,5»");
}

// "ПК" in either case of each letter, as UTF-8.
std::size_t PicketPrefixLength(std::string_view text) {
    // Each Cyrillic letter takes two bytes, hence four for the prefix. Shorter texts must leave
    // here, as substr(2, 2) throws when the start lies past the end.
    if (text.size() < 4) return 0;
    const bool p = text.substr(0, 2) == "П" || text.substr(0, 2) == "п";
    const bool k = text.substr(2, 2) == "К" || text.substr(2, 2) == "к";
    return p && k ? 4 : 0;
}

// An exact decimal read from digits[<point or comma>digits].
struct Decimal {
    // The value is units / 10^scale: "12,50" is read as units 1250, scale 2, digits 4.
    std::uint64_t units = 0;
    int scale = 0;
    int digits = 0;  // digits from the first significant one on, for the length limit
};

// Moves pos past the number and leaves what follows for the caller to judge. Returns false without
// a digit on each side of a separator or past 18 counted digits; pos and value are then half
// changed. Value must come in fresh, since digits are added to what it holds.
bool ReadDecimal(std::string_view text, std::size_t& pos, Decimal& value) {
    const std::size_t start = pos;
    // Every fraction digit counts, so that Scale stays within the limit too.
    auto take = [&](char c, bool fraction) {
        // Leading zeros of the integer part are free: "007" counts one digit, while "0,05" counts
        // two, both from the fraction.
        if (value.digits > 0 || c != '0' || fraction) ++value.digits;
        // Tested before the multiplication, so units cannot overflow.
        if (value.digits > kMaxDigits) return false;
        value.units = value.units * 10 + static_cast<std::uint64_t>(c - '0');
        return true;
    };
    while (pos < text.size() && IsDigit(text[pos])) {
        if (!take(text[pos++], false)) return false;
    }
    if (pos == start) return false;
    if (pos < text.size() && (text[pos] == ',' || text[pos] == '.')) {
        ++pos;
        const std::size_t fractionStart = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            if (!take(text[pos++], true)) return false;
            ++value.scale;
        }
        if (pos == fractionStart) return false;
    }
    return true;
}

// Drops trailing fraction zeros: 1250 at scale 2 becomes 125 at scale 1, and zero ends at scale 0.
Chainage Normalised(std::uint64_t units, int scale) {
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return {units, scale};
}

// a and b brought to one scale; both fit in 128 bits.
struct Aligned {
    U128 a;
    U128 b;
    int scale;
};

Aligned Align(const Chainage& a, const Chainage& b) {
    const int scale = a.Scale > b.Scale ? a.Scale : b.Scale;
    // Units below 10^18 times at most 10^18 stay below 10^36, well inside 128 bits. For 12,5 and
    // 3,25 the scale is 2 and the pair 1250 and 325.
    return {U128(a.Units) * kPow10[scale - a.Scale], U128(b.Units) * kPow10[scale - b.Scale], scale};
}

void AppendDigits(std::string& out, U128 value, int minDigits) {
    // A 128-bit value has at most 39 digits. They are gathered last digit first, padded with
    // zeros, then written out backwards.
    char digits[40];
    int count = 0;
    while (value > UINT64_MAX) {
        digits[count++] = static_cast<char>('0' + static_cast<std::uint64_t>(value % 10));
        value = value / 10;
    }
    // The rest in 64 bits, which divide by ten without a call.
    auto rest = static_cast<std::uint64_t>(value);
    // The body runs once even for zero, which gives "0".
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    while (count < minDigits) digits[count++] = '0';
    while (count > 0) out += digits[--count];
}

// value / 10^scale as digits[<separator>digits], the integer part padded to
// minIntegerDigits; no trailing zeros after the separator.
void AppendDecimal(std::string& out, U128 value, int scale, char separator, int minIntegerDigits) {
    U128 power = 1;
    for (int k = 0; k < scale; ++k) power = power * 10;
    AppendDigits(out, value / power, minIntegerDigits);
    U128 fraction = value % power;
    int fractionDigits = scale;
    // With 3550 at scale 2 the integer part is 35 and the fraction 50 shrinks to 5 with one digit,
    // giving "35,5".
    while (fractionDigits > 0 && fraction % 10 == 0) {
        fraction = fraction / 10;
        --fractionDigits;
    }
    if (fractionDigits > 0) {
        out += separator;
        // The digit count as minimum width keeps the zeros right after the separator: 1205 at
        // scale 2 is "12,05", not "12,5".
        AppendDigits(out, fraction, fractionDigits);
    }
}

}  // namespace

// Both forms end as the same normalised decimal: "ПК12+35,5" gives 12 * 100 * 10 + 355 = 12355 at
// scale 1, as does "1235,5". Errors quote the text as given, blanks included.
Chainage ParseChainage(std::string_view text) {
    std::size_t pos = 0;
    std::size_t end = text.size();
    while (pos < end && IsBlank(text[pos])) ++pos;
    while (end > pos && IsBlank(text[end - 1])) --end;
    const std::string_view body = text.substr(pos, end - pos);

    std::size_t at = PicketPrefixLength(body);
    // Without the prefix the whole body must be one number of metres; an empty text also comes
    // here and is refused.
    if (at == 0) {
        Decimal metres;
        if (!ReadDecimal(body, at, metres) || at != body.size()) NotAChainage(text);
        return Normalised(metres.units, metres.scale);
    }

    while (at < body.size() && IsBlank(body[at])) ++at;
    const std::size_t hundredsStart = at;
    std::uint64_t hundreds = 0;
    int hundredsDigits = 0;
    while (at < body.size() && IsDigit(body[at])) {
        if (hundredsDigits > 0 || body[at] != '0') ++hundredsDigits;
        if (hundredsDigits > kMaxDigits) NotAChainage(text);
        hundreds = hundreds * 10 + static_cast<std::uint64_t>(body[at++] - '0');
    }
    if (at == hundredsStart) NotAChainage(text);
    while (at < body.size() && IsBlank(body[at])) ++at;

    Decimal metres;
    // The part after the hundreds may be absent: "ПК12" keeps metres at zero and means 1200 m.
    if (at < body.size()) {
        if (body[at] != '+') NotAChainage(text);
        ++at;
        while (at < body.size() && IsBlank(body[at])) ++at;
        if (!ReadDecimal(body, at, metres) || at != body.size()) NotAChainage(text);
        // The product is taken in 128 bits because 100 * 10^18 no longer fits in 64.
        if (metres.units >= U128(100) * kPow10[metres.scale]) {
            throw ERouteError("'" + std::string(text) + "' не пикет: метров после «+» должно быть меньше 100");
        }
    }

    // hundreds * 100 * 10^scale + metres, within 18 digits.
    const U128 total = U128(hundreds) * 100 * kPow10[metres.scale] + metres.units;
    // The sum stays near 10^38 at most, so it is exact in 128 bits and can be tested before it is
    // narrowed. Trailing zeros still count towards the limit, as normalising comes after.
    if (total >= kPow10[kMaxDigits]) NotAChainage(text);
    return Normalised(static_cast<std::uint64_t>(total), metres.scale);
}

int CompareChainages(const Chainage& a, const Chainage& b) {
    const Aligned aligned = Align(a, b);
    return aligned.a < aligned.b ? -1 : aligned.a > aligned.b ? 1 : 0;
}

// For 12355 at scale 1 the whole metres are 1235, so 12 goes before the plus and 35 * 10 + 5 = 355
// after it as "35,5". Metres are padded to two digits: 1205 m is "ПК12+05".
std::string ChainageText(const Chainage& chainage, char separator) {
    const std::uint64_t power = kPow10[chainage.Scale];
    const std::uint64_t metresWhole = chainage.Units / power;
    std::string text = "ПК";
    AppendDigits(text, metresWhole / 100, 1);
    text += '+';
    const U128 pastHundreds = (metresWhole % 100) * power + chainage.Units % power;
    AppendDecimal(text, pastHundreds, chainage.Scale, separator, 2);
    return text;
}

// Rounds to a double, so lengths are taken from ChainageDifference instead.
double ChainageMetres(const Chainage& chainage) {
    return static_cast<double>(chainage.Units) / static_cast<double>(kPow10[chainage.Scale]);
}

// End minus start, exact. The larger is always the one subtracted from, because U128 is unsigned,
// and the sign is written by hand.
std::string ChainageDifference(const Chainage& start, const Chainage& end) {
    const Aligned aligned = Align(end, start);
    std::string text;
    if (aligned.a >= aligned.b) {
        AppendDecimal(text, aligned.a - aligned.b, aligned.scale, '.', 1);
    } else {
        text += '-';
        AppendDecimal(text, aligned.b - aligned.a, aligned.scale, '.', 1);
    }
    return text;
}

// A point anywhere makes the point the separator, otherwise the comma is: "1.5" and "1,5" read
// alike.
double ReadRouteNumber(std::string_view text) {
    const char separator = text.find('.') != std::string_view::npos ? '.' : ',';
    return StoreDouble(StrToFloat(text, separator));
}

RouteSection CalcRouteSection(const RoutePicket& start, const RoutePicket& end, const SectionParameters& parameters,
                              char separator) {
    RouteSection section;
    CalcRouteSection(start, end, parameters, separator, section);
    return section;
}

void CalcRouteSection(const RoutePicket& start, const RoutePicket& end, const SectionParameters& parameters,
                      char separator, RouteSection& section) {
    // Equal chainages are refused too, so the length below is above zero. This comes before the
    // section is touched.
    if (CompareChainages(start.At, end.At) >= 0) {
        throw ERouteError("пикет конца " + ChainageText(end.At, separator) + " не дальше пикета начала " +
                          ChainageText(start.At, separator) + ": пикеты должны возрастать");
    }
    // Subtracting in decimals leaves one rounding, on conversion; two rounded doubles could differ
    // in a stray last digit.
    FloatToStr(DecimalToExtended(ChainageDifference(start.At, end.At)), separator, section.LengthText);
    FloatToStr(CalcAverageDepth(start.DepthM, end.DepthM), separator, section.AverageDepthText);

    // The trench tab's fields in its reading order, as the user would type
    // them; the hidden allowance fields hold "1" or "0" and "0".
    TrenchInput& in = section.Input;
    // Read back from the text, not taken from the extended value, so the volumes follow from the
    // figure shown. The texts must therefore be written first.
    in.DepthM = StoreDouble(StrToFloat(section.AverageDepthText, separator));
    in.BottomWidthM = parameters.BottomWidthM;
    in.SlopeRatio = parameters.SlopeRatio;
    in.LengthM = StoreDouble(StrToFloat(section.LengthText, separator));
    in.PipeDiameterMm = parameters.PipeDiameterMm;
    in.SandHeightM = parameters.SandHeightM;
    // "1" and "0" read alike under either separator, so they are read once.
    static const double kOne = StoreDouble(StrToFloat("1", separator));
    static const double kZero = StoreDouble(StrToFloat("0", separator));
    // The value is a percentage: with wells, a trench of 200 m3 gains 2 m3.
    in.WellAllowancePct = parameters.Wells ? kOne : kZero;
    in.ExtraAllowancePct = kZero;

    const TrenchResult& r = section.Volumes =
        parameters.Pipe == PipeFamily::Steel ? CalcTrenchSteel(in) : CalcTrenchPlastic(in);
    // This order is shared by VolumeTexts, RouteVolumeCaptions and the totals, which match by
    // index alone; change them together.
    const double volumes[] = {r.MachineExcavation, r.ManualFinishing, r.Backfill,  r.ManualBackfill,
                              r.ExcessSoil,        r.SandVolume,      r.PipeVolume};
    for (std::size_t k = 0; k < section.VolumeTexts.size(); ++k)
        FloatToStr(volumes[k], separator, section.VolumeTexts[k]);
}

constexpr std::array<const char*, 7> RouteVolumeCaptions = {
    "Разработка грунта, м3",        "Доработка вручную, м3",    "Обратная засыпка, м3",
    "Обратная засыпка вручную, м3", "Объем лишнего грунта, м3", "Объем песчаной подготовки, м3",
    "Объем трубопровода, м3",
};

// Sums the written texts, not the doubles, so a total agrees with the rows shown. The separator
// must be the one the section was written with.
void RouteTotals::Add(const RouteSection& section, char separator) {
    Length.Add(section.LengthText, separator);
    for (std::size_t k = 0; k < Volumes.size(); ++k) Volumes[k].Add(section.VolumeTexts[k], separator);
}

// Undoes Add only if the section's texts are still those that were added.
void RouteTotals::Subtract(const RouteSection& section, char separator) {
    Length.Subtract(section.LengthText, separator);
    for (std::size_t k = 0; k < Volumes.size(); ++k) Volumes[k].Subtract(section.VolumeTexts[k], separator);
}

}  // namespace zemras
