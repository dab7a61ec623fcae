#pragma once

namespace zemras::ui {

// Reads the decimal separator from the user's regional settings into the
// core (the point when the setting has no single-byte character).
void ReadDecimalSeparator();

}  // namespace zemras::ui
