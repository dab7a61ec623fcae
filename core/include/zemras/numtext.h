// Numbers as field text: the only way a figure enters or leaves a field.
//
// Every value is an 80-bit extended number (zemras/extended.h). Reading and
// writing use one process-wide decimal separator, which the program sets
// from the user's regional settings; it is the point until then.
#pragma once

#include <string>
#include <string_view>

#include "zemras/extended.h"

namespace zemras {

void SetDecimalSeparator(char separator);
char DecimalSeparator();

// Field text to number. Raises EConvertError quoting the text exactly when it
// is no number under the current separator. No floating-point fault traps
// inside, and the floating-point environment is left as it was found.
Extended StrToFloat(std::string_view text);
// The same under a given separator, for texts that do not come from the
// window (route documents accept the comma and the point alike).
Extended StrToFloat(std::string_view text, char separator);

// Number to text: general format, 15 significant digits. Never fails.
std::string FloatToStr(Extended value);
std::string FloatToStr(Extended value, char separator);
// The same written over text, whose storage is reused: one figure after
// another, as along a route, with no new allocation.
void FloatToStr(Extended value, char separator, std::string& text);

// The extended value nearest an exact decimal, ties to even. The text is
// "[-]digits[.digits]" with the point, no exponent, as exact decimal
// arithmetic writes it (chainage differences, column totals). Raises
// EOverflow beyond the extended range; an empty or malformed text raises
// EConvertError.
Extended DecimalToExtended(std::string_view plainDecimal);

// Stores an extended value as a double, the way every input and every step
// of a calculation is stored. Raises EOverflow when the double is infinite
// and EInvalidOp when it is not a number; an underflow becomes a subnormal
// or zero silently.
double StoreDouble(Extended value);

// The key filter of the numeric fields: true when a typed character is to be
// discarded (Latin letters A-Z, a-z and the Cyrillic letters U+0410-U+044F;
// Ё and ё and everything else pass).
bool KeyFilterDiscards(char32_t typed);

namespace detail {
// The conversions on a given back end, so that the two can be held side by
// side; the functions above are these on Extended.
template <class E>
E StrToFloatAs(std::string_view text, char separator);
template <class E>
std::string FloatToStrAs(E value, char separator);
template <class E>
E DecimalToExtendedAs(std::string_view plainDecimal);
template <class E>
double StoreDoubleAs(E value);

// The 18-digit decimal significand of a finite non-zero magnitude, given by
// the fields of its extended format, correctly rounded (ties to even), and
// X such that magnitude = 0.d1d2...d18 * 10^X.
struct DecimalSignificand {
    char digits[18];
    int exponentX;
};
DecimalSignificand ToDecimalSignificand(std::uint64_t significand, int exponentField);
}  // namespace detail

}  // namespace zemras
