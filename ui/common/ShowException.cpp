#include "common/ShowException.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "common/AppTitle.h"
#include "zemras/errors.h"

namespace zemras::ui {

void ShowException(const QString& message) {
    const QString text = QString::fromStdString(ErrorBoxText(message.toStdString()));
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    // A quoted field text such as <b>1</b> is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace zemras::ui
