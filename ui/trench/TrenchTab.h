// The trench tab "ТРАНШЕЯ": the trench's inputs in two pipe modes, its seven
// volumes, the clear button, the wells and topsoil options, and the helper
// panels for the average depth, the bottom width, the slope and the wells.
//
// All state lives in the controls; every handler reads the texts it needs,
// converts them, calls the core and writes texts back.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TrenchTab;
}

namespace zemras::ui {

class TrenchTab : public QWidget {
    Q_OBJECT
public:
    explicit TrenchTab(QWidget* parent = nullptr);
    ~TrenchTab() override;

private:
    void FillLists();
    void ApplyLooks();
    void BindHandlers();

    // Inputs, pipe mode, results and clearing.
    void Button2Click();
    void Button12Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void Button3Click();
    void CheckBox8Click();
    void CheckBox6Click();

    // Average depth panel.
    void CheckBox2Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

    // Bottom width panel.
    void CheckBox1Click();
    void ComboBox3Change();
    void ComboBox4Change();
    void Button7Click();
    void Button8Click();
    void Button9Click();

    // Slope panel.
    void CheckBox3Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void ComboBox5Change();
    void ComboBox6Change();
    void ComboBox7Change();
    void Button10Click();
    void Button11Click();

    // Wells panel.
    void ComboBox12Change();

    std::unique_ptr<Ui::TrenchTab> ui;
};

}  // namespace zemras::ui
