#include "zemras/numtext.h"

#include <cmath>

#include "zemras/errors.h"

namespace zemras {

double StoreDouble(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isnan(stored)) throw EInvalidOp("Invalid floating point operation");
    if (std::isinf(stored)) throw EOverflow("Floating point overflow");
    return stored;
}

}  // namespace zemras
