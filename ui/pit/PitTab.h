#pragma once

#include <QWidget>

namespace zemras::ui {

// Placeholder page; its contents are built by the tab's own work.
class PitTab : public QWidget {
    Q_OBJECT
public:
    explicit PitTab(QWidget* parent = nullptr);
};

}  // namespace zemras::ui
