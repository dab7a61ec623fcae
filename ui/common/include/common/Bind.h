// Binding of signals to the program's handlers.
//
// Every handler runs through RunHandler: an error it raises ends it at that
// point (what it wrote before stays written) and is shown by the default
// error display. This is the only place that catches; handlers never do, and
// Qt never sees an exception leave a slot.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>
#include <exception>
#include <utility>

#include "common/Controls.h"
#include "common/ShowException.h"
#include "zemras/errors.h"

namespace zemras::ui {

template <class Handler>
void RunHandler(Handler&& handler) noexcept {
    try {
        handler();
    } catch (const Exception& error) {
        // Message() keeps a quoted field text whole, NUL bytes included.
        const std::string message = error.Message();
        ShowException(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    } catch (const std::exception& error) {
        ShowException(QString::fromUtf8(error.what()));
    }
}

// Any signal, its arguments ignored.
template <class Sender, class Signal, class Handler>
void Bind(Sender* sender, Signal signal, QObject* context, Handler handler) {
    QObject::connect(sender, signal, context, [handler]() { RunHandler(handler); });
}

// A button's or menu command's click.
template <class Handler>
void BindClick(QAbstractButton* button, QObject* context, Handler handler) {
    Bind(button, &QAbstractButton::clicked, context, std::move(handler));
}

// A check box's click: runs on every change of state, the program's too.
// The handler tests the new state itself.
template <class Handler>
void BindStateChange(QAbstractButton* checkBox, QObject* context, Handler handler) {
    Bind(checkBox, &QAbstractButton::toggled, context, std::move(handler));
}

// A radio button's click: runs when it becomes selected, by the user, the
// keyboard, the program, or the focus arriving while it is unselected.
// The arrow keys select the next button and only then give it the focus:
// a focus move made by its handler is made again once that is done.
template <class Handler>
void BindSelected(QRadioButton* radio, QObject* context, Handler handler) {
    QObject::connect(radio, &QAbstractButton::toggled, context, [radio, handler](bool checked) {
        if (!checked) return;
        QWidget* before = QApplication::focusWidget();
        RunHandler(handler);
        KeepFocusMove(radio, before);
    });
}

// An editable list's change: an item picked, or the text edited by the user.
// Never when the program sets the text (setEditText).
template <class Handler>
void BindListChange(QComboBox* list, QObject* context, Handler handler) {
    Bind(list, qOverload<int>(&QComboBox::activated), context, handler);
    if (list->lineEdit()) Bind(list->lineEdit(), &QLineEdit::textEdited, context, std::move(handler));
}

}  // namespace zemras::ui
