// The errors a calculation can end with. Each carries the message the user
// reads in the error box, in UTF-8, without the closing period.
#pragma once

#include <stdexcept>
#include <string>

namespace zemras {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    // The whole message; what() ends at the first NUL of a quoted field text.
    std::string Message() const { return message_; }

private:
    std::string message_;
};

// A field text that is no number: "'<text>' is not a valid floating point value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// "Floating point overflow"
class EOverflow : public Exception {
public:
    using Exception::Exception;
    EOverflow() : Exception("Floating point overflow") {}
};

// "Invalid floating point operation"
class EInvalidOp : public Exception {
public:
    using Exception::Exception;
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// The text of the error box: the message, with a period added when its last
// character's code is above that of the period (all three messages qualify).
std::string ErrorBoxText(const std::string& message);

}  // namespace zemras
