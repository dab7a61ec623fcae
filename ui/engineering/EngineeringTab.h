#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class EngineeringTab;
}

namespace zemras::ui {

// The engineering tab "ИНЖЕНЕРНЫЕ КОММУНИКАЦИИ". The radio buttons on the
// left choose what the frame on the right shows: nothing, the pipe
// insulation calculator, or the concrete block panel (layout only).
class EngineeringTab : public QWidget {
    Q_OBJECT
public:
    explicit EngineeringTab(QWidget* parent = nullptr);
    ~EngineeringTab() override;

private:
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton20Click();
    void Button15Click();
    void Button16Click();
    void ComboBox11Change();

    std::unique_ptr<::Ui::EngineeringTab> ui;
};

}  // namespace zemras::ui
