// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNConnection.h"

#include "rbn/ReverseBeaconSpots.h"
#include "settings/HiddenSettings.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/EventSlices.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/Version.h"
#include "util/Wait.h"

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <utility>

namespace tarnlight {

namespace {
// A state not read yet, in the failure line.
constexpr int StateNotRead = -9999;
// Only the end of the text received before login is searched for the prompt; a peer that talks
// without ever prompting cannot grow it further.
constexpr qsizetype MaxLoginBuffer = 4096;
// The largest TCP port number. A setting above it makes OpenRBNConnection fail, while one below 1
// is replaced by the default port.
constexpr int HighestPort = 65535;

QString Index(int index) {
    return QStringLiteral("WinsockArray(") + QString::number(index) + u')';
}
} // namespace

// The socket events and the check cycle share m_state: the handlers connected here record
// connection, login and loss, and Poll acts on what they recorded. The timer is held by reference
// and has to outlive this object.
RBNConnection::RBNConnection(RBNSourceSettings settings, MonitorView& view, QTimer& tmrCheckSpots, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_view(view), m_tmrCheckSpots(tmrCheckSpots) {
    connect(&m_WinsockArray, &WinsockArray::Connected, this, &RBNConnection::WinsockArray_Connect);
    connect(&m_WinsockArray, &WinsockArray::Closed, this, &RBNConnection::WinsockArray_Close);
    connect(&m_WinsockArray, &WinsockArray::ErrorOccurred, this, &RBNConnection::WinsockArray_Error);
    connect(&m_WinsockArray, &WinsockArray::DataArrival, this, &RBNConnection::WinsockArray_DataArrival);
    connect(&m_WinsockArray, &WinsockArray::SendComplete, this, &RBNConnection::WinsockArray_SendComplete);
    connect(&m_WinsockArray, &WinsockArray::SendProgress, this, &RBNConnection::WinsockArray_SendProgress);
}

QString RBNConnection::stateText(int index) const {
    return QStringLiteral("State=") + QString::number(m_WinsockArray.State(index));
}

QString RBNConnection::named(const QString& text) const {
    return m_settings.logName.isEmpty() ? text : m_settings.logName + u' ' + text;
}

void RBNConnection::log(const QString& message) const {
    WriteToEventLog(QString(), named(message));
}

// The spot time starts at now, so the watchdog in ServiceRBNConnection has a time to measure from
// before the first spot line arrives. The retry times and any held text are left alone.
void RBNConnection::Begin() {
    m_state = RBNConnectionState();
    m_state.prvLastRawRBNSpotTime = clock().LocalNow();
}

// Returns -1 when nothing was attempted and also when an attempt ran to its end, connected or not.
// Another number means that the attempt threw, with the reason in errString.
int RBNConnection::Connect(QString& errString) {
    errString.clear();
    m_state.prvRBNCallsign = m_settings.callsign;
    if (!m_settings.enabled || m_state.prvRBNCallsign.isEmpty())
        return -1;
    return OpenRBNConnection(m_settings.host, m_settings.port, errString);
}

// A connection with a log name is skipped when it is switched off and not connected; one without a
// log name is closed in any state.
int RBNConnection::Close(QString& errString) {
    errString.clear();
    if (!m_settings.logName.isEmpty() && !m_settings.enabled && !m_state.prvRBNConnected)
        return -1;
    return CloseRBNConnection(errString);
}

int RBNConnection::Poll(SpotPass& pass, SpotCollection& colNewSpots, QString& errString) {
    return ServiceRBNConnection(pass.objSpotFilter, pass.colKnownActivators, pass.colAlertStations, pass.colAlerts,
                                colNewSpots, errString);
}

// Blocks until the socket connects, fails or times out. prvRBNConnected has to be false on entry:
// it is not cleared here, and a value left true would end the wait at once and report a success.
int RBNConnection::OpenRBNConnection(const QString& host, int port, QString& errString) {
    RBNConnectionState& s = m_state;
    if (!m_settings.reloadButton.isEmpty())
        m_view.SetControlEnabled(m_settings.reloadButton, false);
    // No check cycle may start on this timer while the attempt waits. It is started again at the
    // end, after a failure too, but only if it was running before.
    const bool timerWasEnabled = m_tmrCheckSpots.isActive();
    m_tmrCheckSpots.stop();
    errString.clear();

    // Both states stay at this value when the attempt fails early, as with a port of 70000, so the
    // failure line shows how far it came.
    int stateBefore = StateNotRead;
    int stateAfter = StateNotRead;
    int result = -1;
    try {
        const QString theHost = host.trimmed().isEmpty() ? DefaultRBNHost : host.trimmed();
        const int thePort = port < 1 ? DefaultRBNPort : port;
        if (thePort > HighestPort)
            throw std::invalid_argument("Invalid property value");
        // Nothing of the previous connection may leak into the new one: a half line kept from it
        // would be joined to the first new bytes. The cleared attempt time lets showNoConnection
        // set a new one if this attempt fails, and the cleared byte time shows after the wait
        // whether anything has arrived.
        s.prvRBNLoginBuffer.clear();
        m_unfinishedLine = {};
        m_nextAttemptAt = QDateTime();
        m_connectedAt = QDateTime();
        m_lastBytesAt = QDateTime();

        stateBefore = m_WinsockArray.State(s.prvWinsockIndex);
        if (stateBefore == WinsockArray::sckClosing)
            replaceStuckInstance();

        m_WinsockArray.Connect(s.prvWinsockIndex, theHost, thePort);
        stateAfter = m_WinsockArray.State(s.prvWinsockIndex);

        // A closed instance has ended its attempt as surely as a failed one: it will not connect.
        WaitUntil(
            [this, &s] {
                // The state is read as well as the flag set by WinsockArray_Connect, so either one
                // is enough to end the wait.
                const int state = m_WinsockArray.State(s.prvWinsockIndex);
                if (state == WinsockArray::sckConnected)
                    s.prvRBNConnected = true;
                return s.prvRBNConnected || state == WinsockArray::sckClosing || state == WinsockArray::sckError ||
                       state == WinsockArray::sckClosed;
            },
            m_settings.connectionTimeoutSeconds);
        // The login timeout counts from here. The silence timeout does too, unless bytes have
        // already arrived.
        if (s.prvRBNConnected) {
            m_connectedAt = clock().UTCNow();
            // The greeting may have come during the wait.
            if (!m_lastBytesAt.isValid())
                m_lastBytesAt = m_connectedAt;
        }

        const QString outcome = s.prvRBNConnected ? QStringLiteral("OpenRBNConnection Successful, Host=")
                                                  : QStringLiteral("OpenRBNConnection NOT Successful, Host=");
        log(outcome + theHost + QStringLiteral(" Port=") + QString::number(thePort) + u' ' + Index(s.prvWinsockIndex) +
            QStringLiteral(" StateAfterConnect=") + QString::number(m_WinsockArray.State(s.prvWinsockIndex)));
        // The label stays up through an attempt, so a retry does not look like a return; an attempt
        // that ended without a connection shows it, also when no socket event said so (a timeout).
        if (!s.prvRBNConnected)
            showNoConnection();
    } catch (const std::exception& e) {
        // Exceptions end here and become a failure number, so callers do not need to catch them.
        // The next attempt is scheduled as after a timeout.
        const Failure failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
        errString = failure.description;
        const QString index = QString::number(s.prvWinsockIndex);
        log(QStringLiteral("OpenRBNConnection Error, Number=") + QString::number(failure.number) +
            QStringLiteral(" Error=") + failure.description + QStringLiteral(" WinsockArray(") + index +
            QStringLiteral("(StateBeforeTryConnect=") + QString::number(stateBefore) +
            QStringLiteral(" WinsockArray(") + index + QStringLiteral(") StateAfterTryConnect=") +
            QString::number(stateAfter));
        showNoConnection();
        result = failure.number;
    }
    if (timerWasEnabled)
        m_tmrCheckSpots.start();
    return result;
}

// Moves on to a new instance, because one in the closing state is not used again. From index 1 it
// goes to 2 and unloads 1; from index 0 it goes to 1 and leaves 0 loaded. The new index is current
// before the old instance is unloaded.
void RBNConnection::replaceStuckInstance() {
    RBNConnectionState& s = m_state;
    const int oldIndex = s.prvWinsockIndex;
    ++s.prvWinsockIndex;
    log(QStringLiteral("OpenRBNConnection - ") + Index(oldIndex) +
        QStringLiteral(" is in hung State=8, loading new control index=") + QString::number(s.prvWinsockIndex));
    m_WinsockArray.Load(s.prvWinsockIndex);
    log(QStringLiteral("OpenRBNConnection - ") + Index(s.prvWinsockIndex) + QStringLiteral(" loaded successfully"));
    if (oldIndex > 0) {
        m_WinsockArray.Unload(oldIndex);
        log(QStringLiteral("OpenRBNConnection - ") + Index(oldIndex) + QStringLiteral(" unloaded successfully"));
    }
}

int RBNConnection::CloseRBNConnection(QString& errString) {
    int result = -1;
    try {
        log(QStringLiteral("CloseRBNConnection begin"));
        errString.clear();
        m_WinsockArray.Close(m_state.prvWinsockIndex);
        log(QStringLiteral("CloseRBNConnection successful"));
    } catch (const std::exception& e) {
        const Failure failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
        LogFailure(named(QStringLiteral("CloseRBNConnection")), failure, &errString);
        result = failure.number;
    }
    // Reached after a failed close too, so the connection counts as gone either way. m_heldText is
    // not cleared: its spot lines still wait for the next pass.
    m_state.prvRBNLoggedIn = false;
    m_state.prvRBNLoginBuffer.clear();
    m_state.prvRBNConnected = false;
    m_unfinishedLine = {};
    m_connectedAt = QDateTime();
    m_lastBytesAt = QDateTime();
    return result;
}

// One failure can lead here twice, from a socket event and from the end of OpenRBNConnection. The
// second call finds the time already set, so the delay doubles once per failure. With a delay of
// 30 seconds this failure waits 30 and the next one 60, or LongestRetrySeconds if that is less.
void RBNConnection::showNoConnection() {
    if (!m_nextAttemptAt.isValid()) {
        m_nextAttemptAt = clock().UTCNow().addSecs(m_retrySeconds);
        m_retrySeconds = std::min(m_retrySeconds * 2, LongestRetrySeconds);
    }
    m_view.SetControlText(m_settings.noConnectionLabel,
                          m_settings.noConnectionText + QStringLiteral(" - next attempt at ") +
                              m_nextAttemptAt.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" UTC"));
    m_view.SetControlVisible(m_settings.noConnectionLabel, true);
}

bool RBNConnection::attemptIsDue() const {
    if (!m_nextAttemptAt.isValid())
        return true;
    // A clock set back never makes the wait longer than the longest one.
    const qint64 wait = clock().UTCNow().secsTo(m_nextAttemptAt);
    return wait <= 0 || wait > LongestRetrySeconds;
}

// Silence is checked first, and a limit of 0 turns that check off. The login limit runs from the
// connection itself, so a peer that keeps sending text without a prompt still reaches it. The
// absolute difference makes a clock set far back count as elapsed time. True means that a reset
// was made, not that the new attempt connected.
bool RBNConnection::resetWhenStalled() {
    const QDateTime now = clock().UTCNow();
    const int silenceLimit = m_settings.silenceTimeoutSeconds;
    QString why;
    if (m_lastBytesAt.isValid() && silenceLimit > 0 && std::abs(m_lastBytesAt.secsTo(now)) >= silenceLimit)
        why = QStringLiteral("No data received for %1 seconds").arg(silenceLimit);
    else if (!m_state.prvRBNLoggedIn && m_connectedAt.isValid() &&
             std::abs(m_connectedAt.secsTo(now)) >= LoginTimeoutSeconds)
        why = QStringLiteral("No login prompt received within %1 seconds").arg(LoginTimeoutSeconds);
    if (why.isEmpty())
        return false;
    log(QStringLiteral("ServiceRBNConnection - ") + why + QStringLiteral(", resetting ") +
        Index(m_state.prvWinsockIndex));
    reset();
    return true;
}

// Closing comes first because it clears prvRBNConnected, which OpenRBNConnection needs to be
// false. Errors of both steps appear in the log alone.
void RBNConnection::reset() {
    QString errString;
    CloseRBNConnection(errString);
    OpenRBNConnection(m_settings.host, m_settings.port, errString);
}

// Used for live and held text alike, so a line begun in one pass can be completed in the next
// through m_unfinishedLine. The origin is set on the whole of colNewSpots, including spots it held
// before the call.
int RBNConnection::parse(QByteArrayView received, const SpotFilter& objSpotFilter,
                         const TextCollection& colKnownActivators, const TextCollection& colAlertStations,
                         const AlertCollection& colAlerts, SpotCollection& colNewSpots, qint32& rawLineCount,
                         QString& errString) {
    const QByteArray text = TakeWholeRBNLines(m_unfinishedLine, received);
    EventSlices slices;
    const int result = ParseReverseBeaconSpots(text, objSpotFilter, colKnownActivators, colAlertStations, colAlerts,
                                               m_colRecentRBNSpots, colNewSpots, rawLineCount, errString, &slices);
    for (const SpotPtr& spot : colNewSpots)
        if (spot)
            spot->Origin = m_settings.origin;
    if (rawLineCount > 0) {
        m_state.prvLastRawRBNSpotTime = clock().LocalNow();
        // A connection that delivers spots is a good one: the next failure waits the shortest time.
        m_retrySeconds = FirstRetrySeconds;
    }
    return result;
}

// One pass of the check cycle. Without a connection it parses held text and may try to connect;
// with one it parses what the socket has received. It returns the parser's result, or -1 when
// nothing was parsed. m_settings.enabled is not tested here, so whether to poll a source that is
// switched off is up to the caller.
int RBNConnection::ServiceRBNConnection(const SpotFilter& objSpotFilter, const TextCollection& colKnownActivators,
                                        const TextCollection& colAlertStations, const AlertCollection& colAlerts,
                                        SpotCollection& colNewSpots, QString& errString) {
    RBNConnectionState& s = m_state;
    errString.clear();
    if (!s.prvRBNConnected) {
        // The spot lines the lost connection delivered before it closed.
        int result = -1;
        qint32 rawLineCount = 0;
        // This has to come before OpenRBNConnection, which clears m_unfinishedLine: the held text
        // may complete a line begun in the last pass. The exchange empties m_heldText first, so
        // the text is parsed once even if parsing fails.
        if (!m_heldText.isEmpty())
            result = parse(std::exchange(m_heldText, QByteArray()), objSpotFilter, colKnownActivators, colAlertStations,
                           colAlerts, colNewSpots, rawLineCount, errString);
        s.prvRBNCallsign = m_settings.callsign;
        if (!s.prvRBNCallsign.isEmpty() && attemptIsDue()) {
            // Kept apart from errString, so a failed attempt does not overwrite an error from
            // parsing the held text.
            QString openError;
            OpenRBNConnection(m_settings.host, m_settings.port, openError);
        }
        return result;
    }
    // The stall check comes first because its login limit concerns connections that are not logged
    // in yet, which the next test turns away.
    if (resetWhenStalled() || !s.prvRBNLoggedIn || m_WinsockArray.BytesReceived(s.prvWinsockIndex) == 0)
        return -1;

    m_view.SetControlVisible(m_settings.noConnectionLabel, false);
    qint32 rawLineCount = 0;
    const int result = parse(m_WinsockArray.GetData(s.prvWinsockIndex), objSpotFilter, colKnownActivators,
                             colAlertStations, colAlerts, colNewSpots, rawLineCount, errString);
    // Reached only when bytes were waiting; a silent connection is left to resetWhenStalled. With
    // a limit of 10, a difference of 10 minutes is allowed and 11 resets; 0 turns the watchdog
    // off.
    if (rawLineCount == 0 && s.prvLastRawRBNSpotTime.isValid()) {
        // The watchdog: a connection that sends text but no spot line for too long is reset.
        const qint64 limit = m_settings.watchdogMinutes;
        if (limit > 0 && std::abs(WholeMinuteDifference(s.prvLastRawRBNSpotTime, clock().LocalNow())) > limit)
            reset();
    }
    return result;
}

// Reads the new value from m_settings, which therefore has to be changed before the call.
// Switching on does not connect by itself: the cleared attempt time makes the next pass due.
void RBNConnection::EnabledChanged() {
    if (!m_settings.enabled) {
        m_view.SetControlVisible(m_settings.noConnectionLabel, false);
        if (m_state.prvRBNConnected) {
            QString errString;
            CloseRBNConnection(errString);
        }
        return;
    }
    m_state.prvRBNCallsign = m_settings.callsign;
    // Switched on by the user: the next pass connects without waiting out an earlier failure.
    m_nextAttemptAt = QDateTime();
    m_retrySeconds = FirstRetrySeconds;
}

// Setting the flag also ends the wait in OpenRBNConnection. Login is still to come, so
// ServiceRBNConnection does not take any text yet.
void RBNConnection::WinsockArray_Connect(int index) {
    log(QStringLiteral("WinsockArray_Connect(") + QString::number(index) + QStringLiteral(") ") + stateText(index));
    m_state.prvRBNConnected = true;
    m_view.SetControlVisible(m_settings.noConnectionLabel, false);
    if (!m_settings.reloadButton.isEmpty())
        m_view.SetControlEnabled(m_settings.reloadButton, true);
}

// Saves received spot text from a socket about to be closed or replaced. It has to run before
// connectionLost, which clears the login flag tested here. Text received before login is left out,
// and new text is appended to what an earlier loss left.
void RBNConnection::keepWhatItHolds(int index) {
    if (m_state.prvRBNLoggedIn && index == m_state.prvWinsockIndex && m_WinsockArray.BytesReceived(index) > 0)
        m_heldText += m_WinsockArray.GetData(index);
}

// Leaves m_heldText and m_unfinishedLine alone, so that the next pass can still parse the last
// lines.
void RBNConnection::connectionLost() {
    m_state.prvRBNLoggedIn = false;
    m_state.prvRBNLoginBuffer.clear();
    m_state.prvRBNConnected = false;
    m_connectedAt = QDateTime();
    m_lastBytesAt = QDateTime();
    showNoConnection();
}

void RBNConnection::WinsockArray_Close(int index) {
    log(QStringLiteral("WinsockArray_Close(") + QString::number(index) + QStringLiteral(") ") + stateText(index));
    // The instance is left as it is (state 8): the next attempt replaces it.
    keepWhatItHolds(index);
    connectionLost();
}

// The state is logged before the instance is closed, and the received text is taken out before
// that too. Unlike after WinsockArray_Close, the instance is closed here.
void RBNConnection::WinsockArray_Error(int index, int number, const QString& description, const QString& source) {
    log(QStringLiteral("WinsockArray_Error(") + QString::number(index) + QStringLiteral(") ") +
        QString::number(number) + u' ' + description + u' ' + source + u' ' + stateText(index));
    keepWhatItHolds(index);
    m_WinsockArray.Close(index);
    connectionLost();
}

// Before login this gathers text until the prompt appears and answers it with the callsign.
// Arriving bytes restart the silence timeout in both phases.
void RBNConnection::WinsockArray_DataArrival(int index) {
    RBNConnectionState& s = m_state;
    if (index == s.prvWinsockIndex)
        m_lastBytesAt = clock().UTCNow();
    // Once logged in, spot text waits in the socket until the check cycle takes it.
    if (s.prvRBNLoggedIn)
        return;
    s.prvRBNLoginBuffer += QString::fromLatin1(m_WinsockArray.GetData(index));
    if (s.prvRBNLoginBuffer.size() > MaxLoginBuffer)
        s.prvRBNLoginBuffer = s.prvRBNLoginBuffer.right(MaxLoginBuffer);
    // The gathered text is searched, not just the new bytes, so a prompt split over two arrivals
    // is found.
    const bool prompted = s.prvRBNLoginBuffer.contains(LoginPrompt) || s.prvRBNLoginBuffer.contains(LongLoginPrompt);
    if (prompted && m_WinsockArray.State(index) == WinsockArray::sckConnected) {
        log(QStringLiteral("WinsockArray_DataArrival(") + QString::number(index) +
            QStringLiteral(") - Sending callsign ") + s.prvRBNCallsign);
        m_WinsockArray.SendData(index, s.prvRBNCallsign + QStringLiteral("\r\n"));
    }
}

// Logged in means that the callsign has been sent, not that the server accepted it. From now on
// WinsockArray_DataArrival leaves the bytes in the socket for ServiceRBNConnection.
void RBNConnection::WinsockArray_SendComplete(int index) {
    log(QStringLiteral("WinsockArray_SendComplete(") + QString::number(index) + QStringLiteral(") ") +
        stateText(index));
    m_state.prvRBNLoggedIn = true;
}

void RBNConnection::WinsockArray_SendProgress(int index, qint64 bytesSent, qint64 bytesRemaining) {
    log(QStringLiteral("WinsockArray_SendProgress(") + QString::number(index) + QStringLiteral(") BytesSent=") +
        QString::number(bytesSent) + QStringLiteral(" BytesRemaining=") + QString::number(bytesRemaining) + u' ' +
        stateText(index));
}

} // namespace tarnlight
