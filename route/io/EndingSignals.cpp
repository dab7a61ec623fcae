/*
 * Two ways of meeting SIGINT, SIGTERM and SIGHUP share one installer, so the one set up last holds
 * all three. One cleans up in the handler and raises the signal again; the other passes the
 * signal's number through a pipe to a socket notifier. EndBySignal is the ending for ordinary
 * code.
 */
#include "io/EndingSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "io/AtomicFile.h"

namespace zemras::route {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

void Handle(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
    // Once: a second signal ends the program at once.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : kEndingSignals) sigaction(signal, &action, nullptr);
}

void RemoveAndEnd(int signal) {
    RemoveStagingFilesNow();
    raise(signal);  // the default action again, delivered on return
}

int gSignalPipe[2] = {-1, -1};

void TellEventLoop(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &number, 1);
}

}  // namespace

void RemoveStagingFilesOnEndingSignals() { Handle(RemoveAndEnd); }

void DeliverEndingSignals(QObject* context, std::function<void(int)> onSignal) {
    // Non-blocking at both ends: the handler cannot stall on a full pipe, and the slot's read loop
    // stops once the pipe is empty.
    if (gSignalPipe[0] < 0 && pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onSignal = std::move(onSignal)] {
        unsigned char number = 0;
        while (read(gSignalPipe[0], &number, 1) == 1) onSignal(number);
    });
    Handle(TellEventLoop);
}

void EndBySignal(int signal) {
    RemoveStagingFilesNow();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    // A blocked signal would stay pending after raise; unblocked, it is delivered before raise
    // returns.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Reached only if the signal did not end the process; SIGINT (2) gives 130.
    std::_Exit(128 + signal);
}

}  // namespace zemras::route
