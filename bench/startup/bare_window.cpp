// The floor: the least a Qt Widgets program does to map one frameless
// window of the splash's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    window.setFixedSize(449, 338);
    window.show();
    return application.exec();
}
