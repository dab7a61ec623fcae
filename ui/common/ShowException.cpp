#include "common/ShowException.h"

#include <QApplication>
#include <QMessageBox>

#include "common/AppTitle.h"
#include "zemras/errors.h"

namespace zemras::ui {

void ShowException(const QString& message) {
    const QString text = QString::fromStdString(ErrorBoxText(message.toStdString()));
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace zemras::ui
