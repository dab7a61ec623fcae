// Start-up: the main window created hidden with its hints ready, the splash
// for one tick of its timer, then the main window; the splash picture; the
// decimal separator read again when the regional settings change.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "Unit1.h"
#include "Unit2.h"
#include "common/Controls.h"
#include "common/DecimalSeparator.h"
#include "FrameTestSupport.h"
#include "zemras/numtext.h"

namespace zemras::ui {
namespace {

QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

// Centred as placed before the desktop adds its frame: the frame's corner
// where a frameless window of the same size would be centred.
void ExpectCentred(const QWidget& window) {
    const QPoint corner = window.frameGeometry().topLeft();
    const QPoint centred = ScreenCentre() - QPoint(window.width() / 2, window.height() / 2);
    EXPECT_LE((corner - centred).manhattanLength(), 2) << window.objectName().toStdString();
}

TEST(StartUp, MainWindowIsCreatedHiddenWithItsHintsReady) {
    TForm1 form1;
    EXPECT_FALSE(form1.isVisible());
    // FormCreate has run: the exit button's hint already breaks its line.
    auto* button = form1.findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Выход из программы\nбез сохранения итогов расчетов"));
}

// The program's own start-up: the splash at once, its timer counting; the
// main window built hidden once the splash is on the screen; at the tick the
// splash goes for good and the main window comes.
TEST(StartUp, SplashAloneUntilTheTickThenTheMainWindowForGood) {
    ProgramWindows program;
    ASSERT_NE(Form2, nullptr);
    QTimer* timer = Form2->Timer1;
    ASSERT_EQ(timer, Form2->findChild<QTimer*>(QStringLiteral("Timer1")));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(Form2->isVisible());
    ExpectCentred(*Form2);

    // The splash phase: the main window exists, hidden, its hints ready.
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1 != nullptr; }, 5000));
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(Form1->findChild<QPushButton*>(QStringLiteral("Button1"))->toolTip(),
              QStringLiteral("Выход из программы\nбез сохранения итогов расчетов"));
    // Clicking the splash does nothing.
    QTest::mouseClick(Form2->findChild<QLabel*>(QStringLiteral("Image1")), Qt::LeftButton);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_FALSE(Form1->isVisible());

    // The real tick, in the running program; hiding the splash does not end it.
    QSignalSpy ticks(timer, &QTimer::timeout);
    EXPECT_FALSE(test::EndsTheProgram([&] { ASSERT_TRUE(ticks.wait(10000)); }));
    ASSERT_EQ(ticks.count(), 1);
    QPointer<TForm2> splash(Form2);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(Form2->isVisible());
    ASSERT_FALSE(splash.isNull());  // hidden, not destroyed
    EXPECT_TRUE(Form1->isVisible());
    ExpectCentred(*Form1);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }, 2000));
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    // Closing the main window is what ends the program.
    EXPECT_TRUE(test::EndsTheProgram([] { Form1->close(); }));
}

TEST(StartUp, TheTickShowsTheMainWindowEvenIfTheSplashNeverReachedTheScreen) {
    ProgramWindows program;
    ASSERT_EQ(Form1, nullptr);  // nothing has been painted yet
    Form2->Timer1Timer();
    ASSERT_NE(Form1, nullptr);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(test::EndsTheProgram([] { Form1->close(); }));
}

TEST(StartUp, TheDesktopClosingTheSplashDoesNotEndTheProgram) {
    ProgramWindows program;
    EXPECT_FALSE(test::EndsTheProgram([] { Form2->close(); }));
    EXPECT_FALSE(Form2->isVisible());
    // The tick still shows the main window.
    Form2->Timer1Timer();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(test::EndsTheProgram([] { Form1->close(); }));
}

TEST(Splash, FramelessPictureOnePixelWiderThanTheWindow) {
    TForm2 form2;
    EXPECT_TRUE(form2.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form2.windowType(), Qt::SplashScreen);
    EXPECT_EQ(form2.size(), QSize(449, 338));
    EXPECT_EQ(form2.minimumSize(), form2.maximumSize());
    auto* image = form2.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 0, 450, 338));
    EXPECT_EQ(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_FALSE(image->hasScaledContents());
    EXPECT_EQ(image->pixmap().size(), QSize(450, 338));
}

QImage SplashPicture() {
    QFile file(QStringLiteral(":/splash.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return DecodeJpeg(file.readAll());
}

// The splash layout: which rows hold text of which colour.
TEST(Splash, PictureIsLaidOutInItsBands) {
    const QImage picture = SplashPicture();
    ASSERT_EQ(picture.size(), QSize(450, 338));

    auto rowHas = [&](int y, auto test) {
        for (int x = 0; x < picture.width(); ++x)
            if (test(picture.pixelColor(x, y))) return true;
        return false;
    };
    auto inked = [](QColor c) { return c.red() + c.green() + c.blue() < 600; };
    auto red = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    auto blue = [](QColor c) { return c.blue() > 130 && c.red() < 90 && c.green() < 90; };
    auto black = [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; };

    struct Band {
        int first, last;
        std::function<bool(QColor)> colour;
    };
    const Band bands[] = {{108, 149, red}, {168, 195, blue}, {301, 313, black}, {316, 328, black}};
    int inkedRows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const bool inBand =
            std::any_of(std::begin(bands), std::end(bands), [y](const Band& b) { return y >= b.first && y <= b.last; });
        if (!inBand) {
            EXPECT_FALSE(rowHas(y, inked)) << "row " << y << " should be white";
        }
        inkedRows += rowHas(y, inked);
    }
    for (const Band& band : bands) {
        // The ink reaches the band's first and last rows, in the band's colour.
        EXPECT_TRUE(rowHas(band.first, inked)) << band.first;
        EXPECT_TRUE(rowHas(band.last, inked)) << band.last;
        int coloured = 0;
        for (int y = band.first; y <= band.last; ++y)
            for (int x = 0; x < picture.width(); ++x) coloured += band.colour(picture.pixelColor(x, y));
        EXPECT_GT(coloured, 100) << band.first;
        // Text stands flush left, about 8 to 10 pixels in.
        int leftmost = picture.width();
        for (int y = band.first; y <= band.last; ++y)
            for (int x = 0; x < leftmost; ++x)
                if (inked(picture.pixelColor(x, y))) leftmost = x;
        EXPECT_GE(leftmost, 8) << band.first;
        EXPECT_LE(leftmost, 11) << band.first;
    }
    EXPECT_GT(inkedRows, 80);
    // The column the window cuts off is plain white.
    for (int y = 0; y < picture.height(); ++y) EXPECT_GT(picture.pixelColor(449, y).lightness(), 245) << "row " << y;
}

TEST(Splash, DataThatIsNoJpegGivesNoPictureAndTheProgramGoesOn) {
    for (const QByteArray& data :
         {QByteArray(), QByteArray("not a picture at all"), QByteArray("\xFF\xD8\xFF\xE0 broken", 12)})
        EXPECT_TRUE(DecodeJpeg(data).isNull());
}

TEST(DecimalSeparator, IsReadAgainWhenTheRegionalSettingsChange) {
    WatchDecimalSeparator(qApp);
    SetDecimalSeparator('.');
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::LocaleChange));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(DecimalSeparator(), ',');  // the tests run under ru_RU.UTF-8
}

TEST(DecimalSeparator, AWidgetsOwnLocaleIsNoSettingsChange) {
    WatchDecimalSeparator(qApp);
    SetDecimalSeparator('.');
    QWidget widget;
    widget.setLocale(QLocale::c());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(DecimalSeparator(), '.');
    ReadDecimalSeparator();
}

}  // namespace
}  // namespace zemras::ui
