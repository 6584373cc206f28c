// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/FlrigControl.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tarnlight {

namespace {
// Builds and reads XML-RPC messages and keeps one HTTP exchange at a time going with the rig
// program. Tune and poll fill m_queue, sendNext posts its first call, and onFinished evaluates the
// answer and calls sendNext again until the queue is empty. m_reply marks the call on the way and
// holds back the next one. A frequency answer waits in m_readFrequency until the mode answer
// follows, and the two are then reported as one reading.
constexpr qint64 LongestAnswer = 64 * 1024;

const QString GetFrequency = QStringLiteral("rig.get_vfo");
const QString GetMode = QStringLiteral("rig.get_mode");
} // namespace

// The method name is escaped here but parameterXml goes in as it is, so a caller that puts text
// into it escapes that text first, as Tune does with the mode.
QByteArray XmlRpcCall(const QString& method, const QString& parameterXml) {
    const QString parameter =
        parameterXml.isEmpty() ? QString()
                               : QStringLiteral("<param><value>") + parameterXml + QStringLiteral("</value></param>");
    return (QStringLiteral("<?xml version=\"1.0\"?><methodCall><methodName>") + method.toHtmlEscaped() +
            QStringLiteral("</methodName><params>") + parameter + QStringLiteral("</params></methodCall>"))
        .toUtf8();
}

// Walks the XML tokens and keeps the first value, passing through struct and array elements, so of
// an array the first element counts. A value holding <double>14062000</double> gives "14062000".
// An empty typed element still counts as a value, an empty text; an empty value element without a
// type does not.
XmlRpcAnswer ReadXmlRpcAnswer(const QByteArray& body) {
    XmlRpcAnswer answer;
    QXmlStreamReader reader(body);
    bool inFault = false;
    bool inValue = false;
    QString faultString;
    QString lastMember;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            if (name == u"fault")
                inFault = true;
            else if (name == u"value")
                inValue = true;
            else if (name == u"name")
                lastMember = reader.readElementText();
            else if (inValue && name != u"struct" && name != u"member" && name != u"array" && name != u"data") {
                const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
                if (inFault) {
                    // A fault is a struct: its text is the typed value that follows the member
                    // name faultString.
                    if (lastMember == u"faultString")
                        faultString = text;
                } else if (!answer.ok) {
                    answer.ok = true;
                    answer.value = text.trimmed();
                }
            }
        } else if (reader.isCharacters() && inValue && !inFault && !answer.ok && !reader.isWhitespace()) {
            // A value without a type is a string.
            answer.ok = true;
            answer.value = reader.text().toString().trimmed();
        } else if (reader.isEndElement() && reader.name() == u"value") {
            inValue = false;
        }
    }
    // A value read before the XML broke off is thrown away, so part of a document never passes for
    // a reading.
    if (reader.hasError()) {
        answer = XmlRpcAnswer();
        answer.fault = QStringLiteral("the answer was not understood");
    } else if (inFault) {
        answer = XmlRpcAnswer();
        answer.fault = faultString.isEmpty() ? QStringLiteral("it answered with a fault") : faultString;
    } else if (!answer.ok) {
        answer.fault = QStringLiteral("the answer held no value");
    }
    return answer;
}

FlrigControl::FlrigControl(const QString& host, quint16 port, QObject* parent)
    : FlrigControl(host, port, RigTiming(), parent) {}

FlrigControl::FlrigControl(const QString& host, quint16 port, RigTiming timing, QObject* parent)
    : RigControl(parent), m_timing(timing) {
    m_url.setScheme(QStringLiteral("http"));
    m_url.setHost(host);
    m_url.setPort(port);
    m_url.setPath(QStringLiteral("/RPC2"));
    m_pollTimer.setInterval(m_timing.pollMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &FlrigControl::poll);
    connect(&m_network, &QNetworkAccessManager::finished, this, &FlrigControl::onFinished);
    m_pollTimer.start();
    // Reads at once, since the timer's first tick comes only after a full poll interval; the
    // connections above must be in place by then.
    poll();
}

FlrigControl::~FlrigControl() {
    // abort() emits finished, which would otherwise run onFinished, and with it a status change,
    // in the middle of destruction.
    if (m_reply) {
        m_reply->disconnect(this);
        m_network.disconnect(this);
        m_reply->abort();
    }
}

void FlrigControl::Tune(const RigTuning& tuning) {
    clearFailure();
    // Drops the calls still waiting; one already on the way runs to its end.
    m_queue.clear();
    // The third field, the text for the status, also marks a call as part of a tune: onFinished
    // looks for it when the connection fails. The readings below leave it empty.
    m_queue.append({QStringLiteral("rig.set_frequency"), QStringLiteral("<double>%1</double>").arg(tuning.frequencyHz),
                    QStringLiteral("the frequency ") + MHzText(tuning.frequencyHz) + QStringLiteral(" MHz")});
    if (!tuning.mode.isEmpty())
        m_queue.append({QStringLiteral("rig.set_mode"),
                        QStringLiteral("<string>%1</string>").arg(tuning.mode.toHtmlEscaped()),
                        QStringLiteral("the mode ") + tuning.mode});
    m_queue.append({GetFrequency, QString(), QString()});
    m_queue.append({GetMode, QString(), QString()});
    // Does nothing while a call is on the way; onFinished goes on with this queue once that call
    // has succeeded.
    sendNext();
}

void FlrigControl::poll() {
    // Skips the tick while calls are under way or waiting, so readings do not pile up behind a
    // slow answer.
    if (m_reply || !m_queue.isEmpty())
        return;
    m_queue.append({GetFrequency, QString(), QString()});
    m_queue.append({GetMode, QString(), QString()});
    sendNext();
}

void FlrigControl::sendNext() {
    if (m_reply || m_queue.isEmpty())
        return;
    m_current = m_queue.takeFirst();
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    // Running out of time ends in finished with an error. Without this limit a silent peer would
    // leave m_reply set and block the queue.
    request.setTransferTimeout(m_timing.answerMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network.post(request, XmlRpcCall(m_current.method, m_current.parameter));
    m_reply->setReadBufferSize(LongestAnswer);
}

void FlrigControl::onFinished(QNetworkReply* reply) {
    reply->deleteLater();
    if (reply != m_reply)
        return;
    // Cleared before anything below reaches sendNext, which sends nothing while m_reply is set.
    m_reply = nullptr;
    const Call call = std::exchange(m_current, Call());
    if (reply->error() != QNetworkReply::NoError) {
        // Worked out before the queue is cleared: a tune is lost when the failed call was setting
        // something, or when a set was still waiting behind a reading.
        const bool tuning = !call.what.isEmpty() || std::any_of(m_queue.begin(), m_queue.end(),
                                                                [](const Call& c) { return !c.what.isEmpty(); });
        m_queue.clear();
        setDisconnected();
        if (tuning)
            setFailure(NoConnectionText() + QStringLiteral(": not tuned"));
        return;
    }
    const XmlRpcAnswer answer = ReadXmlRpcAnswer(reply->read(LongestAnswer));
    if (!answer.ok) {
        // A refused frequency takes the mode and the readings queued after it along; the next poll
        // reads again.
        m_queue.clear();
        // A reading that fails while a failure is shown does not hide it.
        if (call.what.isEmpty() && failureShown())
            return;
        setFailure(QStringLiteral("flrig refused ") + (call.what.isEmpty() ? QStringLiteral("a reading") : call.what) +
                   QStringLiteral(": ") + ShownAnswer(answer.fault));
        return;
    }
    if (call.method == GetFrequency) {
        bool ok = false;
        const double hz = answer.value.toDouble(&ok);
        // The range is checked on the double, before the conversion to an integer: 1e12 passes,
        // while 1e13, a negative number and "nan" do not.
        if (!ok || !std::isfinite(hz) || hz < 0 || hz > double(MaximumTuningHz)) {
            m_queue.clear();
            setFailure(QStringLiteral("The rig's answer was not understood: ") + ShownAnswer(answer.value));
            return;
        }
        m_readFrequency = std::llround(hz);
    } else if (call.method == GetMode && m_readFrequency >= 0) {
        setReading(m_readFrequency, ShownAnswer(answer.value));
    }
    sendNext();
}

} // namespace tarnlight
