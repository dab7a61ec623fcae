/*
 * Watches from timer callbacks for the active modal widget, since the code that opens a box stays
 * blocked in its nested event loop until it closes. Callers therefore arrange the answer first and
 * trigger the box second; the shared record is filled before the answer runs, so it outlives the
 * closed box.
 */
#include "support/ModalBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace zemras::test {
namespace {

void Poll(std::shared_ptr<SeenBox> seen, std::function<void(QWidget*)> answer, std::shared_ptr<QElapsedTimer> clock,
          int timeoutMs) {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) {
        // The next try comes 10 ms later, its lambda holding copies of both shared pointers.
        if (clock->elapsed() < timeoutMs) QTimer::singleShot(10, [=] { Poll(seen, answer, clock, timeoutMs); });
        return;
    }
    seen->shown = true;
    seen->className = QString::fromLatin1(box->metaObject()->className());
    seen->title = box->windowTitle();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        seen->text = message->text();
        seen->icon = message->icon();
        for (QAbstractButton* button : message->buttons()) seen->buttons << button->text();
    }
    answer(box);
}

}  // namespace

std::shared_ptr<SeenBox> AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs) {
    auto seen = std::make_shared<SeenBox>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QTimer::singleShot(0, [=] { Poll(seen, answer, clock, timeoutMs); });
    return seen;
}

void PressEnter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }
void PressEscape(QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }

}  // namespace zemras::test
