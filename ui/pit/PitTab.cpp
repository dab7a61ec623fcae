#include "pit/PitTab.h"

namespace zemras::ui {

PitTab::PitTab(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("TabSheet2")); }

}  // namespace zemras::ui
