#include "common/KeyFilter.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "zemras/numtext.h"

namespace zemras::ui {
namespace {

class KeyFilterObject : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        for (char32_t c : typed.toUcs4())
            if (KeyFilterDiscards(c)) return true;  // the keystroke is discarded
        return false;
    }
};

}  // namespace

void InstallKeyFilter(QWidget* root, std::initializer_list<const char*> fieldNames) {
    auto* filter = new KeyFilterObject(root);
    for (const char* name : fieldNames) {
        auto* field = root->findChild<QWidget*>(QString::fromLatin1(name));
        if (!field) qFatal("key filter: no field %s", name);
        field->installEventFilter(filter);
        // An editable list types into its own line edit.
        if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit())
            list->lineEdit()->installEventFilter(filter);
    }
}

}  // namespace zemras::ui
