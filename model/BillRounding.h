// The bill rounded for print: the one rule by which a bill with a number
// of decimals (RouteDocument::decimals) shows its volumes and its totals.
//
// Each volume is rounded from its shown text, FloatToStr's digits, as a
// decimal: half away from zero, never from the binary value, so that
// "0,125" is "0,13" and "0,995" is "1,00" (the doubles nearest them lie
// below). A figure rounded to zero shows no sign. The "Итого" of a volume
// is the exact sum of the rounded figures shown above it, written with the
// same decimals, so that a reader adding the printed column gets the
// printed total. Without decimals every figure is exactly as the trench
// tab writes it, and each total is TotalText of the exact sum. Lengths,
// depths and parameters are never rounded.
//
//   BillTotals totals(document.decimals);
//   totals.add(row);  ...  totals.subtract(row);
//   totals.add(others);  // the totals of other rows, kept apart
//   std::array<std::string, kBillColumnCount> shown = TotalsTexts(totals);
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "RouteBill.h"
#include "zemras/route_decimal.h"

namespace zemras::route {

// The text FloatToStr writes under the bill's comma ("91,3585", "-42",
// "1,5E-7") rounded half away from zero to decimals digits after the
// comma, in fixed notation: "91,36", "-42,00", "0,00"; no comma for 0
// decimals. A text of any other form is given back unchanged.
std::string RoundedFigure(std::string_view shown, int decimals);

// The "Итого" row of a bill under its rounding, kept as sections come and
// go: a section added and later subtracted leaves the totals exactly as
// they were.
class BillTotals {
public:
    explicit BillTotals(std::optional<int> decimals = std::nullopt) : decimals_(decimals) {}

    // The row's length and its volumes as it shows them (BillRow::texts).
    void add(const BillRow& row);
    void subtract(const BillRow& row);
    // The totals of other rows under the same decimals, exactly as if each
    // of them had been added here.
    void add(const BillTotals& others);

    std::optional<int> decimals() const { return decimals_; }

    friend bool operator==(const BillTotals&, const BillTotals&) = default;

private:
    friend std::array<std::string, kBillColumnCount> TotalsTexts(const BillTotals& totals);
    void apply(const BillRow& row, bool subtract);

    std::optional<int> decimals_;
    zemras::DecimalSum length_;
    std::array<zemras::DecimalSum, kBillVolumeCount> volumes_;
};

// The "Итого" row's texts: "Итого", the length, the seven volumes; the
// other cells empty.
std::array<std::string, kBillColumnCount> TotalsTexts(const BillTotals& totals);

}  // namespace zemras::route
