#include "common/Controls.h"

#include <QComboBox>
#include <QRadioButton>

namespace zemras::ui {

void FocusControl(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* radio = qobject_cast<QRadioButton*>(control); radio && !radio->isChecked())
        radio->setChecked(true);
}

int ItemIndex(const QComboBox* list) {
    const QString text = list->currentText();
    const int current = list->currentIndex();
    if (current >= 0 && list->itemText(current) == text) return current;
    return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace zemras::ui
