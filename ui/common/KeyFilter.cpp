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
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X are commands, never typed letters,
        // whatever text the platform attaches to them (AltGr is Ctrl+Alt).
        const Qt::KeyboardModifiers held = key->modifiers();
        if (held.testFlag(Qt::ControlModifier) && !held.testFlag(Qt::AltModifier)) return false;
        const QString typed = key->text();
        for (char32_t c : typed.toUcs4())
            if (KeyFilterDiscards(c)) return true;  // the keystroke is discarded
        return false;
    }
};

void FilterField(QWidget* field, QObject* filter) {
    field->installEventFilter(filter);
    // An editable list types into its own line edit.
    if (auto* list = qobject_cast<QComboBox*>(field); list && list->lineEdit())
        list->lineEdit()->installEventFilter(filter);
}

}  // namespace

void InstallKeyFilter(QWidget* root, std::initializer_list<const char*> fieldNames) {
    auto* filter = new KeyFilterObject(root);
    for (const char* name : fieldNames) {
        auto* field = root->findChild<QWidget*>(QString::fromLatin1(name));
        if (!field) qFatal("key filter: no field %s", name);
        FilterField(field, filter);
    }
}

void InstallKeyFilter(QWidget* field) { FilterField(field, new KeyFilterObject(field)); }

}  // namespace zemras::ui
