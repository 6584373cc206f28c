// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/RigctldControl.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tarnlight {

namespace {
// A line longer than this is no answer of the daemon's.
constexpr qsizetype LongestAnswerLine = 256;

// "RPRT <n>": the daemon's result of a command, 0 for done.
std::optional<int> ReportCode(const QString& line) {
    // At most six digits, so toInt cannot overflow. "RPRT -1" gives -1; a line of another form
    // gives no code and is treated as data.
    static const QRegularExpression report(QStringLiteral("^RPRT (-?\\d{1,6})$"));
    const QRegularExpressionMatch match = report.match(line);
    return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
}

// Accepts whole and fractional Hz and rounds to the nearest; the range is checked first, so that
// the rounded value fits.
std::optional<qint64> FrequencyAnswer(const QString& line) {
    bool ok = false;
    const double hz = line.toDouble(&ok);
    if (!ok || !std::isfinite(hz) || hz < 0 || hz > double(MaximumTuningHz))
        return std::nullopt;
    return qint64(std::llround(hz));
}

bool IsModeName(const QString& line) {
    static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    return word.match(line).hasMatch();
}
} // namespace

RigctldControl::RigctldControl(const QString& host, quint16 port, QObject* parent)
    : RigctldControl(host, port, RigTiming(), parent) {}

RigctldControl::RigctldControl(const QString& host, quint16 port, RigTiming timing, QObject* parent)
    : RigControl(parent), m_host(host), m_port(port), m_timing(timing) {
    // The answer and retry timers fire once and are started anew for each wait; the poll timer
    // repeats while the connection lasts.
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(m_timing.answerMs);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(m_timing.retryMs);
    m_pollTimer.setInterval(m_timing.pollMs);
    connect(&m_socket, &QTcpSocket::connected, this, &RigctldControl::onConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &RigctldControl::onDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] {
        // A refused or failed connect ends here without a disconnected signal.
        if (m_socket.state() == QAbstractSocket::UnconnectedState)
            onDisconnected();
    });
    connect(&m_socket, &QTcpSocket::readyRead, this, &RigctldControl::onReadyRead);
    connect(&m_answerTimer, &QTimer::timeout, this, &RigctldControl::onAnswerLate);
    connect(&m_pollTimer, &QTimer::timeout, this, &RigctldControl::poll);
    connect(&m_retryTimer, &QTimer::timeout, this, &RigctldControl::connectNow);
    connectNow();
}

RigctldControl::~RigctldControl() {
    // The socket's close would otherwise report to members already gone.
    m_socket.disconnect(this);
    m_socket.abort();
}

void RigctldControl::Tune(const RigTuning& tuning) {
    // A new tune replaces one still waiting; the readings after it show where the radio went.
    clearFailure();
    // Only waiting commands go. One already sent stays in m_current, because its answer still
    // comes and has to be matched to it.
    m_queue.clear();
    const QString mhz = MHzText(tuning.frequencyHz);
    m_queue.append({"F " + QByteArray::number(tuning.frequencyHz) + '\n', Kind::Set,
                    QStringLiteral("the frequency ") + mhz + QStringLiteral(" MHz")});
    if (!tuning.mode.isEmpty())
        m_queue.append({"M " + tuning.mode.toLatin1() + " 0\n", Kind::Set, QStringLiteral("the mode ") + tuning.mode});
    m_queue.append({"f\n", Kind::ReadFrequency, QStringLiteral("the frequency reading")});
    m_queue.append({"m\n", Kind::ReadMode, QStringLiteral("the mode reading")});
    // While a connect is under way the queue just waits for onConnected. With no connection, the
    // tune tries at once instead of waiting for the retry timer.
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        sendNext();
    else if (m_socket.state() == QAbstractSocket::UnconnectedState)
        connectNow();
}

void RigctldControl::connectNow() {
    m_retryTimer.stop();
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        return;
    m_received.clear();
    // Arms onDisconnected again, so that the end of this attempt is handled too.
    m_down = false;
    m_socket.connectToHost(m_host, m_port);
    // A connect that neither succeeds nor fails is bounded like an answer.
    m_answerTimer.start();
}

void RigctldControl::onConnected() {
    m_answerTimer.stop();
    m_pollTimer.start();
    // A waiting tune ends with its own two readings, so a poll is needed only when nothing is
    // queued.
    if (m_queue.isEmpty())
        poll();
    else
        sendNext();
}

void RigctldControl::onDisconnected() {
    // One loss can be reported several times, by the error, by the disconnected signal and by
    // dropConnection. Only the first counts; a later one would overwrite the failure text and
    // restart the retry wait.
    if (std::exchange(m_down, true))
        return;
    m_answerTimer.stop();
    m_pollTimer.stop();
    // Worked out before the queue and m_current are cleared: a tune is lost if its set command was
    // unanswered or still waiting.
    const bool wasTuning =
        (m_current && m_current->kind == Kind::Set) ||
        std::any_of(m_queue.begin(), m_queue.end(), [](const Command& c) { return c.kind == Kind::Set; });
    m_queue.clear();
    m_current.reset();
    m_answer.clear();
    m_received.clear();
    setDisconnected();
    // Comes after setDisconnected, so that this text is the one that remains.
    if (wasTuning)
        setFailure(NoConnectionText() + QStringLiteral(": not tuned"));
    m_retryTimer.start();
}

void RigctldControl::dropConnection(const QString& why) {
    m_queue.clear();
    m_socket.abort();
    // abort() need not raise disconnected when the connect had not completed, so the handler is
    // called directly; m_down makes it act once either way. The reason is set last, to replace the
    // texts set there.
    onDisconnected();
    setFailure(why);
}

// The same timer bounds a connect and an answer; the socket's state tells which of them ran out.
void RigctldControl::onAnswerLate() {
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        dropConnection(QStringLiteral("The rig did not answer in time"));
    else
        dropConnection(NoConnectionText());
}

void RigctldControl::poll() {
    if (!m_queue.isEmpty() || m_current)
        return;
    m_queue.append({"f\n", Kind::ReadFrequency, QStringLiteral("the frequency reading")});
    m_queue.append({"m\n", Kind::ReadMode, QStringLiteral("the mode reading")});
    sendNext();
}

void RigctldControl::sendNext() {
    // One command is outstanding at a time: the answers do not name their command, so they are
    // matched to m_current by order alone.
    if (m_current || m_queue.isEmpty() || m_socket.state() != QAbstractSocket::ConnectedState)
        return;
    m_current = m_queue.takeFirst();
    m_answer.clear();
    m_socket.write(m_current->line);
    m_answerTimer.start();
}

void RigctldControl::onReadyRead() {
    // A read can bring half a line or several; an unfinished rest stays in m_received for the next
    // one.
    m_received += m_socket.readAll();
    qsizetype end;
    while ((end = m_received.indexOf('\n')) >= 0) {
        const QString line = QString::fromLatin1(m_received.left(end)).trimmed();
        // Taken out before the line is handled, because a dropped connection clears m_received.
        m_received.remove(0, end + 1);
        // A line that no command waits for means the exchange is out of step, and later answers
        // would be credited to the wrong command.
        if (!m_current) {
            dropConnection(QStringLiteral("The rig sent what was not asked for: ") + ShownAnswer(line));
            return;
        }
        if (takeLine(line))
            finishCommand();
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            return;
    }
    // What is left here is one line without its end; the limit keeps it from growing without
    // bound.
    if (m_received.size() > LongestAnswerLine)
        dropConnection(QStringLiteral("The rig's answer was not understood"));
}

// Returns true when the line completes the current command. False means that more lines are
// expected, or that the command was refused or the connection dropped, with the state already
// tidied up.
bool RigctldControl::takeLine(const QString& line) {
    const Command& command = *m_current;
    if (const std::optional<int> code = ReportCode(line)) {
        if (*code != 0) {
            // The daemon refused it; the exchange stays in step, so the connection stays.
            const QString refused = QStringLiteral("The rig refused ") + command.what + QStringLiteral(" (RPRT ") +
                                    QString::number(*code) + u')';
            // The text above is built first because command refers into m_current, which goes
            // here. With the queue empty, nothing is sent until the next poll or tune.
            m_queue.clear();
            m_current.reset();
            m_answerTimer.stop();
            setFailure(refused);
            return false;
        }
        // "RPRT 0" completes a set. A reading is not finished by it and goes on waiting for its
        // value under the same timer.
        return command.kind == Kind::Set;
    }
    m_answer.append(line);
    switch (command.kind) {
    // A set is answered by a report alone, so any other line ends the connection below.
    case Kind::Set:
        break;
    case Kind::ReadFrequency:
        if (const std::optional<qint64> hz = FrequencyAnswer(line)) {
            m_readFrequency = *hz;
            return true;
        }
        break;
    case Kind::ReadMode:
        // The mode, then its passband.
        if (m_answer.size() == 1 && IsModeName(line))
            return false;
        // For "CW" and then "500", the first line returns false and waits, and the second
        // completes the reading with "CW" as its mode. The passband is checked to be a whole
        // number and not kept.
        if (m_answer.size() == 2) {
            bool ok = false;
            line.toLongLong(&ok);
            if (ok) {
                if (m_readFrequency >= 0)
                    setReading(m_readFrequency, m_answer.first());
                return true;
            }
        }
        break;
    }
    // After an unexpected line it is unclear which command the next one answers, so the exchange
    // starts over on a new connection.
    dropConnection(QStringLiteral("The rig's answer was not understood: ") + ShownAnswer(line));
    return false;
}

void RigctldControl::finishCommand() {
    // The timer stops first because sendNext starts it again for the next command; with an empty
    // queue it must stay stopped. m_current has to be empty too, or sendNext would send nothing.
    m_answerTimer.stop();
    m_current.reset();
    sendNext();
}

} // namespace tarnlight
