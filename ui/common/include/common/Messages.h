// The message boxes the program shows besides the error display: the
// confirmation dialogs (MessageDlg) and the information boxes (ShowMessage).
// Every text is shown as plain text, exactly as written.
#pragma once

#include <QString>

namespace zemras::ui {

enum class MsgDlgType {
    Confirmation,  // title "Confirm", the question-mark icon
    Information,   // title "Information", the information icon
};

enum class ModalResult { Ok, Cancel };

// A modal dialog with the buttons "OK" (Enter) and "Cancel" (Esc, and the
// close box); returns the answer.
ModalResult MessageDlgOkCancel(const QString& text, MsgDlgType type);

// A modal box titled with the application title, no icon, one "OK" (Enter
// or Esc). Lines of the text are joined by "\n\r"; each pair is shown as
// one line break.
void ShowMessage(const QString& text);

// The box that ShowMessage and the error display share: the application
// title, one "OK" that Enter and Esc press, the text as plain text.
enum class BoxIcon { None, Stop };
void ShowOkBox(const QString& text, BoxIcon icon);

// A stored text as a box shows it: each "\n\r" becomes one line break.
QString ShownLines(const QString& stored);

}  // namespace zemras::ui
