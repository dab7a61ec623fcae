#include "common/Controls.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QRadioButton>

namespace zemras::ui {

void FocusControl(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* radio = qobject_cast<QRadioButton*>(control); radio && !radio->isChecked())
        radio->setChecked(true);
}

void KeepFocusMove(QRadioButton* radio, QWidget* before) {
    QWidget* moved = QApplication::focusWidget();
    if (!moved || moved == before || moved == radio) return;
    QTimer::singleShot(0, moved, [radio = QPointer<QRadioButton>(radio), moved] {
        if (radio && QApplication::focusWidget() == radio) moved->setFocus(Qt::OtherFocusReason);
    });
}

void ShowCentred(QWidget* window) {
    // The size the window will have when shown: fonts and style applied, its
    // layout (a fixed-size frame follows its contents) settled.
    window->ensurePolished();
    if (window->layout()) window->layout()->activate();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.x() + (area.width() - window->width()) / 2,
                     area.y() + (area.height() - window->height()) / 2);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

int ItemIndex(const QComboBox* list) {
    const QString text = list->currentText();
    const int current = list->currentIndex();
    if (current >= 0 && list->itemText(current) == text) return current;
    return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace zemras::ui
