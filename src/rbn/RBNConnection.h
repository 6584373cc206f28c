// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"
#include "rbn/RBNConnectionState.h"
#include "rbn/RBNText.h"
#include "rbn/WinsockArray.h"
#include "spots/Spot.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class QTimer;

namespace tarnlight {

class Controls;
class MonitorView;
struct HiddenSettings;
struct SpotFilter;

// The telnet-style connection to the RBN cluster: connecting with a bounded wait, answering the
// login prompt with the callsign, replacing a socket instance that the peer left stuck, taking
// the text that arrived once per check cycle, and resetting a connection that has gone silent.
// It works on the window's RBN state, hidden settings, controls and view, which it is handed and
// which must outlive it; the check timer is paused while it waits for a connection.
class RBNConnection : public QObject {
    Q_OBJECT

public:
    // The login prompt as the cluster sends it today, and the longer form of older servers.
    static inline const QString LoginPrompt = QStringLiteral("Please enter your call: ");
    static inline const QString LongLoginPrompt = QStringLiteral("Please enter your callsign: ");
    // How long a connection may wait for the login prompt.
    static constexpr int LoginTimeoutSeconds = 30;
    // The wait before the first attempt after a failure or a close, and the longest wait.
    static constexpr int FirstRetrySeconds = 5;
    static constexpr int LongestRetrySeconds = 300;

    RBNConnection(RBNConnectionState& state, const HiddenSettings& hidden, Controls& controls, MonitorView& view,
                  QTimer& tmrCheckSpots, QObject* parent = nullptr);

    // Connects the instance in use (a fresh one when the peer left it stuck) and waits until it
    // connects, fails or the connection timeout has passed. -1 when the attempt ran to its end,
    // connected or not (see prvRBNConnected); else the failure number, with its text in errString.
    int OpenRBNConnection(const QString& host, int port, QString& errString);
    // Closes the instance in use and clears the connection flags; -1, or the failure number.
    int CloseRBNConnection(QString& errString);
    // The RBN step of the check cycle. When down: parses what the lost connection delivered before
    // it closed, and connects again once the next attempt is due (attempts after a failure or a
    // close wait 5 s, doubling to 5 minutes; the wait starts again at 5 s after a connection that
    // delivered spot lines). When up: resets a connection that has sent no byte for the silence
    // timeout or no login prompt within 30 s; once logged in, takes the text that arrived and
    // parses its whole lines into colNewSpots, and resets a connection that has sent no spot line
    // for longer than the watchdog's minutes. Gives back the parser's result (-1 when nothing was
    // parsed).
    int ServiceRBNConnection(const SpotFilter& objSpotFilter, const TextCollection& colKnownActivators,
                             const TextCollection& colAlertStations, const AlertCollection& colAlerts,
                             SpotCollection& prvColRecentRBNSpots, SpotCollection& colNewSpots, QString& errString);

    // The user ticked or unticked chkReverseBeaconSpotsEnabled.
    void chkReverseBeaconSpotsEnabled_Click();

    const WinsockArray& sockets() const { return m_WinsockArray; }

private:
    void WinsockArray_Connect(int index);
    void WinsockArray_Close(int index);
    void WinsockArray_Error(int index, int number, const QString& description, const QString& source);
    void WinsockArray_DataArrival(int index);
    void WinsockArray_SendComplete(int index);
    void WinsockArray_SendProgress(int index, qint64 bytesSent, qint64 bytesRemaining);

    // Replaces an instance stuck in state 8 by one at the next index.
    void replaceStuckInstance();
    // Keeps what a closing instance still holds, once logged in, for the next parse.
    void keepWhatItHolds(int index);
    void connectionLost();
    // Sets the time of the next attempt (unless this attempt has one already) and shows it in the
    // no-connection label.
    void showNoConnection();
    bool attemptIsDue() const;
    // Closes and reopens the connection when it has been silent, or unprompted, for too long;
    // true when it did.
    bool resetWhenStalled();
    void reset();
    // Parses the whole lines of the text received; a spot line makes the connection a good one.
    int parse(QByteArrayView received, const SpotFilter& objSpotFilter, const TextCollection& colKnownActivators,
              const TextCollection& colAlertStations, const AlertCollection& colAlerts,
              SpotCollection& prvColRecentRBNSpots, SpotCollection& colNewSpots, qint32& rawLineCount,
              QString& errString);
    QString stateText(int index) const;

    RBNConnectionState& m_state;
    const HiddenSettings& m_hidden;
    Controls& m_controls;
    MonitorView& m_view;
    QTimer& m_tmrCheckSpots;
    WinsockArray m_WinsockArray;
    // The start of a line whose end has not arrived yet; it goes in front of the next bytes.
    UnfinishedRBNLine m_unfinishedLine;
    // Bytes a connection delivered before it closed, not parsed yet.
    QByteArray m_heldText;
    // UTC times (clock()) of the connection's start and of its last bytes.
    QDateTime m_connectedAt;
    QDateTime m_lastBytesAt;
    // The next attempt after a failure or a close; invalid while none waits.
    QDateTime m_nextAttemptAt;
    int m_retrySeconds = FirstRetrySeconds;
};

} // namespace tarnlight
