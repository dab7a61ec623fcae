// The main window: a fixed-size frame holding the three tabs, the exit
// button and the menu with its information boxes.
#pragma once

#include <QMainWindow>
#include <memory>

namespace Ui {
class TForm1;
}

namespace zemras::ui {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window hidden, with its three tabs, and runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The hint rule over the whole window, once, before it is first shown.
    void FormCreate();

    void Button1Click();  // "ВЫХОД": asks, then closes
    void N7Click();       // menu "Выход": asks, then closes
    void N2Click();       // menu "О программе"
    void N3Click();       // menu "Раздел \"траншея\""
    void N6Click();       // menu "Автор"
    void N8Click();       // menu "Правила пользования"

private:
    std::unique_ptr<::Ui::TForm1> ui;
};

// The main window, created once at start-up; closing it ends the program.
extern TForm1* Form1;

}  // namespace zemras::ui
