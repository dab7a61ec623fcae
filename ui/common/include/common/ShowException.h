#pragma once

#include <QString>

namespace zemras::ui {

// The default error display: a modal box with the application title, the
// stop icon, one "OK" and the message with the period rule applied. The
// text is shown as plain text, so a quoted field text is shown literally.
void ShowException(const QString& message);

}  // namespace zemras::ui
