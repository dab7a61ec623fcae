#include "common/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "common/AppTitle.h"

namespace zemras::ui {

ModalResult MessageDlgOkCancel(const QString& text, MsgDlgType type) {
    const bool confirmation = type == MsgDlgType::Confirmation;
    QMessageBox box(confirmation ? QMessageBox::Question : QMessageBox::Information,
                    confirmation ? QStringLiteral("Confirm") : QStringLiteral("Information"), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);  // Esc and the close box answer "Cancel"
    box.exec();
    return box.clickedButton() == ok ? ModalResult::Ok : ModalResult::Cancel;
}

void ShowMessage(const QString& text) { ShowOkBox(ShownLines(text), BoxIcon::None); }

void ShowOkBox(const QString& text, BoxIcon icon) {
    QMessageBox box(icon == BoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, ApplicationTitle(), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // A quoted field text such as <b>1</b> is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

QString ShownLines(const QString& stored) {
    QString shown = stored;
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    return shown;
}

}  // namespace zemras::ui
