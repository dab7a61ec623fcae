#pragma once

#include <QString>

namespace zemras::ui {

// The application title: the main window's caption and the title of every
// box that has none of its own (error box, information boxes).
inline QString ApplicationTitle() { return QStringLiteral("Программа \"ЗЕМРАС\""); }

}  // namespace zemras::ui
