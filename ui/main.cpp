// ЗЕМРАС: start-up. The splash for three seconds, then the main window; the
// program ends when the main window closes.
#include <QApplication>
#include <QIcon>

#include "Unit1.h"
#include "Unit2.h"
#include "common/Controls.h"
#include "common/DecimalSeparator.h"
#include "common/Look.h"

using namespace zemras::ui;

int main(int argc, char** argv) {
    // The application object; it takes the user's regional settings
    // (setlocale), from which the decimal separator is read, now and on
    // every change announced later.
    QApplication application(argc, argv);
    ReadDecimalSeparator();
    WatchDecimalSeparator(&application);

    // The application title is every window's and box's own text (no
    // display name: Qt would append it to every title). The icon serves
    // the main window's title bar and the task bar.
    QApplication::setApplicationName(QStringLiteral("zemras"));
    QApplication::setDesktopFileName(QStringLiteral("zemras"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zemras.png")));
    InstallApplicationLook();

    // The main window first, hidden; its FormCreate has run when this returns.
    TForm1 form1;
    Form1 = &form1;
    // The splash; its timer counts from here.
    TForm2 form2;
    Form2 = &form2;
    ShowCentred(&form2);

    return application.exec();
}
