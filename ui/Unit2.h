// The splash window: the splash picture alone, for three seconds after it is
// created; then it hides itself for good and shows the main window.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QTimer;
namespace Ui {
class TForm2;
}

namespace zemras::ui {

class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Ends the splash phase: no second tick, the splash hidden (it lives on),
    // the main window shown.
    void Timer1Timer();

    // Work that waits until the splash is on the screen (its first paint),
    // and is done at the tick at the latest, before the main window is shown.
    void WhenOnScreen(std::function<void()> work);

    QTimer* Timer1;

    // Shows the picture only once the window itself is mapped.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;

private:
    void RunOnScreenWork();

    std::unique_ptr<::Ui::TForm2> ui;
    std::function<void()> onScreen_;
};

// The splash window, created once at start-up; it lives until the process ends.
extern TForm2* Form2;

// The program's two windows, created at start-up, living until it ends. The
// splash comes first and is shown at once, its timer counting from its
// creation; the main window is created hidden, its FormCreate run, as soon
// as the splash is on the screen, well before the tick shows it. (Building
// the main window takes far longer than showing the splash; done first, it
// would keep the screen empty meanwhile.)
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

private:
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm1> form1_;
};

// Decodes a baseline JPEG with libjpeg; a null image when the data is no JPEG.
QImage DecodeJpeg(const QByteArray& data);

}  // namespace zemras::ui
