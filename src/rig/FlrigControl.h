// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rig/RigControl.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTimer>
#include <QUrl>

class QNetworkReply;

namespace tarnlight {

// The radio behind flrig, over its XML-RPC service: rig.set_frequency and rig.set_mode set,
// rig.get_vfo and rig.get_mode read. One call is on the way at a time, each bounded; the frequency
// and mode are read every few seconds, and the rig counts as connected while those readings come.
class FlrigControl : public RigControl {
    Q_OBJECT

public:
    FlrigControl(const QString& host, quint16 port, QObject* parent = nullptr);
    FlrigControl(const QString& host, quint16 port, RigTiming timing, QObject* parent = nullptr);
    ~FlrigControl() override;

    void Tune(const RigTuning& tuning) override;

private:
    struct Call {
        QString method;
        QString parameter; // the XML of its one parameter; empty for none
        QString what;      // for the status when it fails; empty for a reading
    };

    void poll();
    void sendNext();
    void onFinished(QNetworkReply* reply);

    QUrl m_url;
    RigTiming m_timing;
    QNetworkAccessManager m_network;
    QTimer m_pollTimer;
    QList<Call> m_queue;
    // The call on the way, and its reply.
    Call m_current;
    QNetworkReply* m_reply = nullptr;
    qint64 m_readFrequency = -1;
};

// The XML of an XML-RPC call with at most one parameter (given as its XML, e.g.
// "<double>14062000</double>").
QByteArray XmlRpcCall(const QString& method, const QString& parameterXml);

// What an XML-RPC answer holds: its first value as text, or the fault's text.
struct XmlRpcAnswer {
    bool ok = false;
    QString value;
    QString fault;
};
XmlRpcAnswer ReadXmlRpcAnswer(const QByteArray& body);

} // namespace tarnlight
