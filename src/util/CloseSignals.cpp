#include "util/CloseSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace tarnlight {

namespace {
// The handler may only do async-signal-safe work: it writes one byte to this socket pair and the
// event loop reads it at its next turn.
int signalSockets[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}
} // namespace

CloseSignals& CloseSignals::instance() {
    static CloseSignals* watcher = new CloseSignals; // lives as long as the process
    return *watcher;
}

CloseSignals::CloseSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

void CloseSignals::readSignal() {
    char byte = 0;
    if (::read(signalSockets[1], &byte, 1) == 1)
        emit closeRequested();
}

} // namespace tarnlight
