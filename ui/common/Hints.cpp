/*
 * Rewrites the stored hints of a window and its descendants, and makes tooltips of those marked to
 * be shown.
 */
#include "common/Hints.h"

#include <QVariant>
#include <QWidget>

namespace zemras::ui {

void ApplyHintRule(QWidget* window) {
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself.
    controls.prepend(window);
    for (QWidget* control : controls) {
        const QVariant stored = control->property("hint");
        if (!stored.isValid()) continue;
        QString hint = stored.toString();
        // "a@b" is stored back with a carriage return; the tooltip's copy gets a line feed
        // instead.
        hint.replace(QLatin1Char('@'), QLatin1Char('\r'));
        control->setProperty("hint", hint);
        if (control->property("showHint").toBool()) {
            QString shown = hint;
            shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            control->setToolTip(shown);
            control->setToolTipDuration(2500);
        }
    }
}

}  // namespace zemras::ui
