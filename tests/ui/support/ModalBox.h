// Answering modal boxes as a person would: the test arranges what to do with
// the next modal box, then does what opens it.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace zemras::test {

struct SeenBox {
    bool shown = false;
    QString className;  // e.g. QMessageBox
    QString title;
    QString text;   // QMessageBox::text(), when it is a message box
    int icon = -1;  // QMessageBox::Icon, when it is a message box
    QStringList buttons;
};

// Waits (inside the nested loop of the box) for the next modal widget, records
// what it shows, and hands it to answer, which must close it (for example
// QTest::keyClick(box, Qt::Key_Return)). Returns the record, filled once the
// box has been seen.
std::shared_ptr<SeenBox> AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs = 5000);

// Keys a person would press: Enter, Esc.
void PressEnter(QWidget* box);
void PressEscape(QWidget* box);

}  // namespace zemras::test
