// ЗЕМРАС: start-up. The splash for three seconds, then the main window; the
// program ends when the main window closes.
#include <QApplication>

#include "Unit2.h"
#include "common/DecimalSeparator.h"

using namespace zemras::ui;

int main(int argc, char** argv) {
    // The application object; it takes the user's regional settings
    // (setlocale), from which the decimal separator is read, now and on
    // every change announced later.
    QApplication application(argc, argv);
    ReadDecimalSeparator();
    WatchDecimalSeparator(&application);

    // The application title is every window's and box's own text (no
    // display name: Qt would append it to every title).
    QApplication::setApplicationName(QStringLiteral("zemras"));
    QApplication::setDesktopFileName(QStringLiteral("zemras"));

    // The splash at once, then the main window, hidden until the tick.
    ProgramWindows windows;
    return application.exec();
}
