// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/CloseSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarnlight {

namespace {
// The handler may only do async-signal-safe work: it writes the signal's number as one byte to this
// socket pair and the event loop reads it at its next turn.
int signalSockets[2] = {-1, -1};

void onSignal(int signalNumber) {
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}
} // namespace

CloseSignals& CloseSignals::instance() {
    static CloseSignals* watcher = new CloseSignals; // lives as long as the process
    return *watcher;
}

CloseSignals::CloseSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    // A burst of signals that fills the pair must not block the handler.
    ::fcntl(signalSockets[0], F_SETFL, ::fcntl(signalSockets[0], F_GETFL) | O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &CloseSignals::readSignal);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
}

void CloseSignals::readSignal() {
    char byte = 0;
    if (::read(signalSockets[1], &byte, 1) != 1)
        return;
    if (byte == SIGHUP && m_hangUpReloads)
        emit reloadRequested();
    else
        emit closeRequested();
}

} // namespace tarnlight
