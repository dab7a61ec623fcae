#include "common/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "common/AppTitle.h"
#include "common/Controls.h"

namespace zemras::ui {
namespace {

// Every box comes up centred on the screen, wherever the main window has
// been dragged. Its size is settled in QMessageBox::showEvent, before the
// window is mapped, so it is placed there.
class ScreenCentredBox : public QMessageBox {
public:
    ScreenCentredBox(Icon icon, const QString& title, const QString& text)
        : QMessageBox(icon, title, text, QMessageBox::NoButton, QApplication::activeWindow()) {
        setTextFormat(Qt::PlainText);  // a quoted field text such as <b>1</b> is shown as typed
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        CentreOnScreen(this);
    }
};

}  // namespace

ModalResult MessageDlgOkCancel(const QString& text, MsgDlgType type) {
    const bool confirmation = type == MsgDlgType::Confirmation;
    ScreenCentredBox box(confirmation ? QMessageBox::Question : QMessageBox::Information,
                         confirmation ? QStringLiteral("Confirm") : QStringLiteral("Information"), text);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel);  // Esc and the close box answer "Cancel"
    box.exec();
    return box.clickedButton() == ok ? ModalResult::Ok : ModalResult::Cancel;
}

void ShowMessage(const QString& text) { ShowOkBox(ShownLines(text), BoxIcon::None); }

void ShowOkBox(const QString& text, BoxIcon icon) {
    ScreenCentredBox box(icon == BoxIcon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon, ApplicationTitle(), text);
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
