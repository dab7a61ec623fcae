#include "engineering/EngineeringTab.h"

namespace zemras::ui {

EngineeringTab::EngineeringTab(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("TabSheet3")); }

}  // namespace zemras::ui
