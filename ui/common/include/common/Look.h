// The program's look, set once on the application before any window:
// the forms' 8-point face at 11 pixels, and the style rules the windows
// rely on (hint delay, box buttons, the menu bar's picture with caption).
#pragma once

class QWidget;

namespace zemras::ui {

// The face the forms are drawn in; where it is missing, its metric twin
// Liberation Sans stands in.
inline constexpr const char* FormFontFamily = "MS Sans Serif";
inline constexpr const char* FormFontStandIn = "Liberation Sans";
inline constexpr int FormFontPixels = 11;

// A shown hint appears after the pointer has rested this long.
inline constexpr int HintDelayMs = 500;

// Sets the application font and style. Safe to call more than once.
void InstallApplicationLook();

}  // namespace zemras::ui
