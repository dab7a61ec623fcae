#include "common/Controls.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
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

namespace {

// A text wider than its field shows from its first character, as desktop
// lists show a picked item; a whole selection stays selected.
void ShowFromStart(QLineEdit* edit) {
    const int length = int(edit->text().size());
    if (length && edit->selectedText().size() == length)
        edit->setSelection(length, -length);
    else
        edit->setCursorPosition(0);
}

}  // namespace

void FillList(QComboBox* list, const QStringList& items, const QString& initialText) {
    list->setCompleter(nullptr);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(items);
    QAbstractItemView* view = list->view();
    int width = view->sizeHintForColumn(0) + 2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (list->count() > list->maxVisibleItems()) width += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    view->setMinimumWidth(width);
    if (QLineEdit* edit = list->lineEdit())
        QObject::connect(list, qOverload<int>(&QComboBox::activated), edit, [edit] { ShowFromStart(edit); });
    SetListText(list, initialText);
}

void SetListText(QComboBox* list, const QString& text) {
    list->setCurrentIndex(-1);
    list->setEditText(text);
    if (list->lineEdit()) ShowFromStart(list->lineEdit());
}

int ItemIndex(const QComboBox* list) {
    const QString text = list->currentText();
    const int current = list->currentIndex();
    if (current >= 0 && list->itemText(current) == text) return current;
    return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

}  // namespace zemras::ui
