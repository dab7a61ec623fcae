// Exact decimal sums of shown figures: the totals of a bill of quantities.
//
// A column total is the exact decimal sum of the texts shown in the column,
// not a binary running sum, so that a reader who adds the column by hand
// gets the printed total. DecimalSum holds that sum exactly. Texts are
// added and subtracted as FloatToStr writes them ("91,3585", "-42",
// "1,5E-7"); an editor keeps a total up to date by subtracting a row's old
// texts and adding its new ones, and the result is the same as summing the
// column afresh. TotalText() writes the sum as FloatToStr writes the
// extended value nearest it.
//
//   zemras::DecimalSum total;
//   total.Add("0,1", ',');  ...  total.Subtract("0,1", ',');
//   std::string shown = zemras::TotalText(total, ',');
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zemras {

class DecimalSum {
public:
    // A number as FloatToStr writes it under the given separator:
    // [-]digits[<separator>digits][E[-]digits]. Raises EConvertError for
    // any other text, and for a figure finer than 1E-342 or coarser than
    // 1E318, which no stored double is written as.
    void Add(std::string_view shownText, char separator);
    void Subtract(std::string_view shownText, char separator);
    void Add(const DecimalSum& other);
    void Subtract(const DecimalSum& other);

    bool IsZero() const;
    // The exact sum as "[-]digits[.digits]", the form DecimalToExtended reads:
    // no leading zeros before the point but one, no trailing zeros after it.
    std::string PlainText() const;

    friend bool operator==(const DecimalSum&, const DecimalSum&) = default;

private:
    // Fixed point in base 10^9, the lowest limb holding 10^-342 to 10^-334;
    // negative sums are held as their ten's complement.
    static constexpr int kFractionLimbs = 38;
    static constexpr int kLimbs = 74;
    void Apply(std::string_view shownText, char separator, bool subtract);
    std::array<std::uint32_t, kLimbs> limbs_{};
};

// The sum as FloatToStr writes the extended value nearest it.
std::string TotalText(const DecimalSum& sum, char separator);

}  // namespace zemras
