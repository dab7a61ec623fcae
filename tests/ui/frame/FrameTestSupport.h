// Helpers for the frame tests: what a message box showed, recorded in full
// while it is up, and choosing menu items with the mouse.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "support/ModalBox.h"

namespace zemras::test {

struct BoxDetails {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    Qt::TextFormat textFormat = Qt::AutoText;
    QString labelText;  // what the box's text label shows
    Qt::TextFormat labelFormat = Qt::AutoText;
};

// Records the next modal message box, then answers it with answer (which
// must close it, as a person would: Enter, Esc, the close box).
inline std::shared_ptr<BoxDetails> RecordNextBox(std::function<void(QWidget*)> answer) {
    auto details = std::make_shared<BoxDetails>();
    AnswerNextModal([details, answer](QWidget* box) {
        details->shown = true;
        details->title = box->windowTitle();
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            details->text = message->text();
            details->icon = message->icon();
            for (QAbstractButton* button : message->buttons()) details->buttons << button->text();
            if (message->defaultButton()) details->defaultButton = message->defaultButton()->text();
            if (message->escapeButton()) details->escapeButton = message->escapeButton()->text();
            details->textFormat = message->textFormat();
            if (auto* label = message->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                details->labelText = label->text();
                details->labelFormat = label->textFormat();
            }
        }
        answer(box);
    });
    return details;
}

// For a step that must show no box: while it lives, any message box that
// appears is recorded and closed at once, so that the test goes on.
class NoBoxWatch : public QObject {
public:
    NoBoxWatch() { qApp->installEventFilter(this); }
    ~NoBoxWatch() override { qApp->removeEventFilter(this); }
    bool sawBox() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                seen_ = true;
                QTimer::singleShot(0, box, [box] { box->done(0); });
            }
        }
        return false;
    }

private:
    bool seen_ = false;
};

// The close box of a dialog: the window is asked to close.
inline void CloseBox(QWidget* box) { box->close(); }

// Runs action inside the application's event loop, the way the program runs,
// and tells whether the program ended: whether Qt asked the loop to quit
// (as it does when the last window that counts closes). A program that goes
// on is stopped after action, so the call always returns.
inline bool EndsTheProgram(std::function<void()> action) {
    struct QuitWatch : QObject {
        bool quit = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched == qApp && event->type() == QEvent::Quit) quit = true;
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        action();
        // Whatever action caused has been delivered before this runs.
        QTimer::singleShot(0, &context, [] { QCoreApplication::exit(0); });
    });
    QCoreApplication::exec();
    qApp->removeEventFilter(&watch);
    return watch.quit;
}

// Clicks a command on the menu bar, or opens a drop-down and clicks an item in it.
inline void ClickMenuBarItem(QMenuBar* bar, QAction* action) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
}

inline void ClickMenuItem(QMenuBar* bar, QMenu* menu, QAction* item) {
    ClickMenuBarItem(bar, menu->menuAction());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) return;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

}  // namespace zemras::test
