#pragma once

class QCoreApplication;

namespace zemras::ui {

// Reads the decimal separator from the user's regional settings into the
// core (the point when the setting has no single-byte character).
void ReadDecimalSeparator();

// Reads it again whenever the application is told that the regional
// settings changed (QEvent::LocaleChange posted to the application object).
void WatchDecimalSeparator(QCoreApplication* application);

}  // namespace zemras::ui
