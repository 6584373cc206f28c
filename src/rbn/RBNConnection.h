// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"
#include "rbn/RBNConnectionState.h"
#include "rbn/RBNText.h"
#include "rbn/WinsockArray.h"
#include "spots/Spot.h"
#include "spots/SpotSource.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class QTimer;

namespace tarnlight {

class MonitorView;
struct SpotFilter;

// What an RBN source is told by its owner, handed in again whenever any of it may have changed.
struct RBNSourceSettings {
    // The name its fetches are known by, and what goes in front of its event-log lines (nothing
    // for the first source, whose lines read as they always have).
    QString name;
    QString logName;
    QString host;
    int port = 0;
    QString callsign; // the login callsign, trimmed
    bool enabled = false;
    int connectionTimeoutSeconds = 0;
    int silenceTimeoutSeconds = 0;
    // A connection that sends no spot line for longer than this many minutes is reset; 0 or less
    // means never.
    qint64 watchdogMinutes = 0;
    // The status label shown while there is no connection, and its caption.
    QString noConnectionLabel;
    QString noConnectionText;
    // The control disabled while a connection is awaited and enabled once it is up.
    QString reloadButton;
};

// The telnet-style connection to an RBN cluster, one source of spots: connecting with a bounded
// wait, answering the login prompt with the callsign, replacing a socket instance that the peer
// left stuck, taking the text that arrived once per check cycle, and resetting a connection that
// has gone silent. It keeps its own connection state and duplicate window; the view and the check
// timer it is handed must outlive it, and the timer is paused while it waits for a connection.
class RBNConnection : public QObject, public SpotSource {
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

    RBNConnection(RBNSourceSettings settings, MonitorView& view, QTimer& tmrCheckSpots, QObject* parent = nullptr);

    void UseSettings(const RBNSourceSettings& settings) { m_settings = settings; }
    const RBNSourceSettings& settings() const { return m_settings; }
    RBNConnectionState& state() { return m_state; }
    const RBNConnectionState& state() const { return m_state; }
    // The duplicate window: the spots of the last minutes, key SpotKey.
    const SpotCollection& recentSpots() const { return m_colRecentRBNSpots; }

    QString Name() const override { return m_settings.name; }
    bool Enabled() const override { return m_settings.enabled; }
    bool MatchesAlerts() const override { return true; }
    bool FeedsGateway() const override { return true; }
    void Begin() override;
    // Opens the connection when the source is enabled and has a callsign.
    int Connect(QString& errString) override;
    int Close(QString& errString) override { return CloseRBNConnection(errString); }
    int Poll(SpotPass& pass, SpotCollection& colNewSpots, QString& errString) override;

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
                             SpotCollection& colNewSpots, QString& errString);

    // The user switched the source on or off (its settings say which): off hides its label and
    // closes the connection; on lets the next pass connect without waiting out an earlier failure.
    void EnabledChanged();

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
              const TextCollection& colAlertStations, const AlertCollection& colAlerts, SpotCollection& colNewSpots,
              qint32& rawLineCount, QString& errString);
    QString stateText(int index) const;
    // The text with the source's log name in front, for its event-log lines.
    QString named(const QString& text) const;
    void log(const QString& message) const;

    RBNSourceSettings m_settings;
    RBNConnectionState m_state;
    SpotCollection m_colRecentRBNSpots;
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
