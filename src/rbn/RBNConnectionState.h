// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace tarnlight {

// The window's state of the RBN connection, kept for the window's whole life.
struct RBNConnectionState {
    qint32 prvWinsockIndex = 0; // the socket instance in use; only grows
    bool prvRBNConnected = false;
    bool prvRBNLoggedIn = false;     // the callsign was sent in answer to the login prompt
    QString prvRBNLoginBuffer;       // text received before login, searched for the prompt
    QString prvRBNCallsign;          // the trimmed login callsign, refreshed before each attempt
    QDateTime prvLastRawRBNSpotTime; // local time of the last chunk with a spot line; invalid until then
};

} // namespace tarnlight
