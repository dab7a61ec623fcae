/*
 * Passes an error message through ErrorBoxText and shows it in the stop-icon box.
 */
#include "common/ShowException.h"

#include "common/Messages.h"
#include "zemras/errors.h"

namespace zemras::ui {

void ShowException(const QString& message) {
    ShowOkBox(QString::fromStdString(ErrorBoxText(message.toStdString())), BoxIcon::Stop);
}

}  // namespace zemras::ui
