// Test main for the widget tests: one QApplication for the whole program,
// the decimal separator read from the locale the test runs under, and the
// program's own font and style.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/DecimalSeparator.h"
#include "common/Look.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zemras::ui::ReadDecimalSeparator();
    zemras::ui::InstallApplicationLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
