// Any bytes as a field text, under both separators: StrToFloat accepts the
// texts the slow exact reading accepts, reads them within its tolerance of
// that reading, or raises EConvertError quoting the text exactly; it leaves
// the floating-point flags as they were, and what FloatToStr writes for a
// number is read back to the same text.
#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exact_reading.h"
#include "zemras/errors.h"
#include "zemras/numtext.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "numtext_fuzz: %s\n", what);
    std::abort();
}

void CheckText(std::string_view text) {
    const int flagsBefore = std::fetestexcept(FE_ALL_EXCEPT);
    zemras::Extended value = 0;
    bool accepted = true;
    try {
        value = zemras::StrToFloat(text);
    } catch (const zemras::EConvertError& error) {
        accepted = false;
        if (error.Message() != "'" + std::string(text) + "' is not a valid floating point value") {
            Fail("the message does not quote the text exactly");
        }
    }
    if (std::fetestexcept(FE_ALL_EXCEPT) != flagsBefore) Fail("the floating-point flags changed");

    const std::string disagreement = exact::Disagreement(text, zemras::DecimalSeparator(), accepted ? &value : nullptr);
    if (!disagreement.empty()) Fail(disagreement.c_str());
    if (!accepted) return;

    const std::string written = zemras::FloatToStr(value);
    try {
        if (zemras::FloatToStr(zemras::StrToFloat(written)) != written) Fail("a written text reads back differently");
    } catch (const zemras::EConvertError&) {
        Fail("a written text is not accepted again");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char separator : {',', '.'}) {
        zemras::SetDecimalSeparator(separator);
        CheckText(text);
    }
    return 0;
}
