// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace tarnlight {

// Turns SIGTERM, SIGINT and SIGHUP into Qt signals on the event loop's thread, so that a stop
// request from outside closes the window the normal way (settings saved, RBN connection closed).
// SIGHUP closes too, unless the program asked for it to mean "reload" (a service manager sends it
// for that). The handlers are installed when the first instance is asked for.
class CloseSignals : public QObject {
    Q_OBJECT

public:
    static CloseSignals& instance();

    // From now on SIGHUP asks for a reload instead of a close.
    void SetHangUpReloads(bool reloads) { m_hangUpReloads = reloads; }

signals:
    void closeRequested();
    void reloadRequested();

private:
    CloseSignals();
    void readSignal();

    bool m_hangUpReloads = false;
};

} // namespace tarnlight
