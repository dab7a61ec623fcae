/*
 * Widens the labels, check boxes and radio buttons below a root widget to fit their captions, at
 * once and again on each font or style change the root receives.
 */
#include "common/Captions.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

namespace zemras::ui {
namespace {

void FitNow(QWidget* root) {
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QCheckBox*>(control) &&
            !qobject_cast<QRadioButton*>(control))
            continue;
        const int needed = control->sizeHint().width();
        // Only grows: at width 80, a needed 95 gives 95, a needed 60 leaves 80.
        if (needed > control->width()) control->resize(needed, control->height());
    }
}

class CaptionFitter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            FitNow(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void FitCaptions(QWidget* root) {
    FitNow(root);
    // Parented to the root, the filter is deleted with it.
    root->installEventFilter(new CaptionFitter(root));
}

}  // namespace zemras::ui
