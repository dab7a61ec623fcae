// What the route window's parts share: the program's name in the boxes'
// titles, the name of a route not yet saved, and the box of a file command
// that failed.
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>

namespace zemras::route::window {

inline const QString kProgramName = QStringLiteral("ЗЕМРАС — ведомость по трассе");
inline const QString kUntitled = QStringLiteral("Без имени");

// A message box sizes itself by its text alone; the desktop then cuts its
// title short. A spacer as wide as the title and the frame's buttons keeps
// the title whole.
void KeepTitleWhole(QMessageBox& box);

// An error of a file command: a box with the message as it stands.
void ShowFileError(QWidget* parent, const QString& message);

// Runs a command that may fail with the message the user reads; returns
// whether it went through.
template <class Command>
bool Attempt(QWidget* parent, Command command) {
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        ShowFileError(parent, QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace zemras::route::window
