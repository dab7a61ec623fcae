#include "BillRounding.h"

namespace zemras::route {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents beyond any extended value's: no text FloatToStr writes.
constexpr long kMostExponent = 5000;

// digits, the scaled figure's integer, with a comma before its last
// decimals digits; leading zeros dropped but the one before the comma.
std::string FixedText(bool negative, std::string digits, int decimals) {
    const std::size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
    const bool zero = digits.empty();
    const std::size_t places = static_cast<std::size_t>(decimals);
    if (digits.size() < places + 1) digits.insert(0, places + 1 - digits.size(), '0');
    if (places > 0) digits.insert(digits.size() - places, 1, kBillSeparator);
    return negative && !zero ? "-" + digits : digits;
}

}  // namespace

std::string RoundedFigure(std::string_view shown, int decimals) {
    // [-]digits[,digits][E[-]digits]: the figure is the integer digits
    // times 10^scale.
    std::size_t k = 0;
    const bool negative = k < shown.size() && shown[k] == '-';
    if (negative) ++k;
    std::string digits;
    const std::size_t integerStart = k;
    while (k < shown.size() && IsDigit(shown[k])) digits += shown[k++];
    if (k == integerStart) return std::string(shown);
    long scale = 0;
    if (k < shown.size() && shown[k] == kBillSeparator) {
        const std::size_t fractionStart = ++k;
        while (k < shown.size() && IsDigit(shown[k])) digits += shown[k++];
        if (k == fractionStart) return std::string(shown);
        scale -= static_cast<long>(k - fractionStart);
    }
    if (k < shown.size() && (shown[k] == 'E' || shown[k] == 'e')) {
        ++k;
        const bool negativeExponent = k < shown.size() && shown[k] == '-';
        if (k < shown.size() && (shown[k] == '-' || shown[k] == '+')) ++k;
        const std::size_t exponentStart = k;
        long exponent = 0;
        while (k < shown.size() && IsDigit(shown[k])) {
            exponent = exponent * 10 + (shown[k++] - '0');
            if (exponent > kMostExponent) return std::string(shown);
        }
        if (k == exponentStart) return std::string(shown);
        scale += negativeExponent ? -exponent : exponent;
    }
    if (k != shown.size() || decimals < 0) return std::string(shown);

    // The figure times 10^decimals: digits times 10^shift.
    const long shift = scale + decimals;
    if (shift >= 0) return FixedText(negative, digits + std::string(static_cast<std::size_t>(shift), '0'), decimals);
    const std::size_t dropped = static_cast<std::size_t>(-shift);
    if (dropped > digits.size()) return FixedText(negative, "0", decimals);  // below half of the last place
    // Half away from zero: the first digit dropped decides, whatever follows.
    const bool up = digits[digits.size() - dropped] >= '5';
    std::string kept(1, '0');  // room for a carry out of the first digit
    kept.append(digits, 0, digits.size() - dropped);
    if (up) {
        std::size_t at = kept.size();
        while (kept[--at] == '9') kept[at] = '0';
        ++kept[at];
    }
    return FixedText(negative, kept, decimals);
}

void BillTotals::apply(const BillRow& row, bool subtract) {
    auto take = [subtract](zemras::DecimalSum& sum, std::string_view text) {
        if (subtract) sum.Subtract(text, kBillSeparator);
        else sum.Add(text, kBillSeparator);
    };
    take(length_, row.section.LengthText);
    // As volumeText shows them; without decimals, the computed text itself.
    for (std::size_t k = 0; k < kBillVolumeCount; ++k) {
        if (row.decimals) take(volumes_[k], row.volumeText(k));
        else take(volumes_[k], row.section.VolumeTexts[k]);
    }
}

void BillTotals::add(const BillRow& row) { apply(row, false); }

void BillTotals::subtract(const BillRow& row) { apply(row, true); }

void BillTotals::add(const BillTotals& others) {
    length_.Add(others.length_);
    for (std::size_t k = 0; k < kBillVolumeCount; ++k) volumes_[k].Add(others.volumes_[k]);
}

std::array<std::string, kBillColumnCount> TotalsTexts(const BillTotals& totals) {
    std::array<std::string, kBillColumnCount> t;
    t[kBillNumber] = "Итого";
    t[kBillLength] = zemras::TotalText(totals.length_, kBillSeparator);
    for (std::size_t k = 0; k < kBillVolumeCount; ++k) {
        const zemras::DecimalSum& sum = totals.volumes_[k];
        if (!totals.decimals_) {
            t[kBillFirstVolume + k] = zemras::TotalText(sum, kBillSeparator);
            continue;
        }
        // The exact sum of figures of decimals places: written whole, with
        // as many places.
        std::string plain = sum.PlainText();
        const bool negative = plain.starts_with('-');
        if (negative) plain.erase(0, 1);
        const std::size_t point = plain.find('.');
        std::string fraction = point == std::string::npos ? std::string() : plain.substr(point + 1);
        const std::size_t places = static_cast<std::size_t>(*totals.decimals_);
        if (fraction.size() < places) fraction.append(places - fraction.size(), '0');
        t[kBillFirstVolume + k] =
            FixedText(negative, plain.substr(0, point) + fraction, static_cast<int>(fraction.size()));
    }
    return t;
}

}  // namespace zemras::route
