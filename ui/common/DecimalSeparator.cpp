#include "common/DecimalSeparator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include "zemras/numtext.h"

namespace zemras::ui {
namespace {

// The settings-change announcement reaches the application object: Qt posts
// QEvent::LocaleChange to it when the desktop reports new regional settings
// (on Windows and macOS; on Linux a process's locale comes from its
// environment and nothing announces a change). A widget's own setLocale
// sends the same event to that widget only, which is no system change.
class LocaleWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) ReadDecimalSeparator();
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void ReadDecimalSeparator() {
    const QString symbol = QLocale::system().decimalPoint();
    const char32_t first = symbol.isEmpty() ? U'.' : symbol.toUcs4().value(0, U'.');
    SetDecimalSeparator(first > 0 && first < 0x80 ? static_cast<char>(first) : '.');
}

void WatchDecimalSeparator(QCoreApplication* application) {
    // LocaleWatch has no meta-object of its own, so findChild cannot tell it apart.
    for (QObject* child : application->children())
        if (dynamic_cast<LocaleWatch*>(child)) return;
    application->installEventFilter(new LocaleWatch(application));
}

}  // namespace zemras::ui
