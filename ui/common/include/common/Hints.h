// Hints. A control's hint is stored in its dynamic property "hint" (set in
// the .ui file), with "@" where a line break is shown; the property
// "showHint" (bool) says whether the control shows it.
#pragma once

class QWidget;

namespace zemras::ui {

// The hint rule, run once when the main window is created: in every control's
// stored hint each "@" becomes a carriage return; controls that show their
// hint get it as their tooltip, each carriage return a line break, shown for
// 2500 ms.
void ApplyHintRule(QWidget* window);

}  // namespace zemras::ui
