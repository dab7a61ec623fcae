// A row of the bill as the sheets show it: its texts in column order.
#pragma once

#include <array>
#include <string>

#include "model/RouteBill.h"

namespace zemras::sheets {

using BillTexts = std::array<std::string, route::kBillColumnCount>;

}  // namespace zemras::sheets
