// The signals that end the program from outside (Ctrl+C, kill, a closed
// terminal or session: SIGINT, SIGTERM, SIGHUP) leave nothing behind.
//
// On the command line the handler itself removes the staging files and
// scratch folders of the export under way (nothing else is safe inside a
// handler), then the signal ends the program as it would have. The window
// instead hears of the signal in its event loop, through a pipe the handler
// writes to, and does there what must be done before it ends.
#pragma once

#include <functional>

class QObject;

namespace zemras::route {

// For the command line.
void RemoveStagingFilesOnEndingSignals();

// For the window: onSignal runs in the event loop with the signal's number,
// for as long as context lives.
void DeliverEndingSignals(QObject* context, std::function<void(int)> onSignal);

// Removes what staging files are left, then ends the program by the signal,
// as its default action does.
[[noreturn]] void EndBySignal(int signal);

}  // namespace zemras::route
