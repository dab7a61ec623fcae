#include "common/Controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace zemras::ui {

void FocusControl(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* radio = qobject_cast<QRadioButton*>(control); radio && !radio->isChecked()) radio->setChecked(true);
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
    CentreOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

namespace {

// The frame the desktop last put around one of the program's windows: the
// best guess for the next one until the desktop tells its own.
QMargins lastFrame;

QMargins FrameOf(const QWidget* window) {
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

void PlaceFrameCentred(QWidget* window, const QMargins& frame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = window->size().grownBy(frame);
    QPoint at(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    // A window's position is its frame's, but for a window already made
    // whose frame the desktop has not told yet: that is placed by its own area.
    if (window->testAttribute(Qt::WA_WState_Created) && FrameOf(window).isNull())
        at += QPoint(frame.left(), frame.top());
    window->move(at);
}

// Waits for the desktop's frame around a window, which it tells only once
// the window is on the screen, and centres the window again by it.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget* window) : QObject(window) {
        setObjectName(QStringLiteral("FrameWatch"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Move && event->type() != QEvent::WindowActivate) return false;
        auto* window = static_cast<QWidget*>(watched);
        const QMargins frame = FrameOf(window);
        if (frame.isNull()) return false;
        lastFrame = frame;
        window->removeEventFilter(this);
        deleteLater();
        PlaceFrameCentred(window, frame);
        return false;
    }
};

}  // namespace

void CentreOnScreen(QWidget* window) {
    const QMargins known = FrameOf(window);
    const QMargins frame = known.isNull() ? lastFrame : known;
    PlaceFrameCentred(window, frame);
    if (known.isNull() && !window->findChild<FrameWatch*>(QStringLiteral("FrameWatch"), Qt::FindDirectChildrenOnly))
        new FrameWatch(window);
}

namespace {

// A text wider than its field shows from its first character, as desktop
// lists show a picked item; a whole selection stays selected.
void ShowFromStart(QLineEdit* edit) {
    const int length = int(edit->text().size());
    if (length && edit->selectedText().size() == length) edit->setSelection(length, -length);
    else edit->setCursorPosition(0);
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
