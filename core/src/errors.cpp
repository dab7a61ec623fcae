#include "zemras/errors.h"

namespace zemras {

std::string ErrorBoxText(const std::string& message) {
    // The period goes after any last character whose code is above that of
    // the period itself; every byte of a multi-byte UTF-8 character is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

}  // namespace zemras
