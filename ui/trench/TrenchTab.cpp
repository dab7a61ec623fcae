#include "trench/TrenchTab.h"

namespace zemras::ui {

TrenchTab::TrenchTab(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("TabSheet1")); }

}  // namespace zemras::ui
