#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class PitTab;
}

namespace zemras::ui {

// The pit tab "КОТЛОВАН": the input and result layout of a pit calculation
// that has no calculation behind it. Its fields take typing (six of them
// through the key filter), its four panels drag the window, and "ОЧИСТИТЬ"
// unticks its two check boxes.
class PitTab : public QWidget {
    Q_OBJECT
public:
    explicit PitTab(QWidget* parent = nullptr);
    ~PitTab() override;

private:
    void Button14Click();

    std::unique_ptr<::Ui::PitTab> ui;
};

}  // namespace zemras::ui
