// The splash window: the splash picture alone, for three seconds after it is
// created; then it hides itself for good and shows the main window.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <memory>

class QTimer;
namespace Ui {
class TForm2;
}

namespace zemras::ui {

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Ends the splash phase: no second tick, the splash hidden (it lives on),
    // the main window shown.
    void Timer1Timer();

    QTimer* Timer1;

private:
    std::unique_ptr<::Ui::TForm2> ui;
};

// The splash window, created once at start-up; it lives until the process ends.
extern TForm2* Form2;

// Decodes a baseline JPEG with libjpeg; a null image when the data is no JPEG.
QImage DecodeJpeg(const QByteArray& data);

}  // namespace zemras::ui
