#pragma once

#include <QWidget>

namespace zemras::ui {

// Placeholder page; its contents are built by the tab's own work.
class EngineeringTab : public QWidget {
    Q_OBJECT
public:
    explicit EngineeringTab(QWidget* parent = nullptr);
};

}  // namespace zemras::ui
