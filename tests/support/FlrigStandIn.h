// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestHttpServer.h"

#include <QString>
#include <QStringList>

namespace tarnlight::test {

// A small stand-in for flrig's XML-RPC service on 127.0.0.1: it keeps a frequency and a mode,
// sets them on rig.set_frequency and rig.set_mode, reports them on rig.get_vfo and rig.get_mode,
// and answers a fault for any other method. It records the methods called, in order.
class FlrigStandIn {
public:
    FlrigStandIn();

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_server.port(); }

    // Answers every call with a fault of this text from now on (empty: answers again).
    void setFault(const QString& text) { m_fault = text; }
    // Answers every call this late from now on.
    void setDelayMs(int delayMs) { m_delayMs = delayMs; }
    void close() { m_server.close(); }

    double frequencyHz = 7032000;
    QString mode = QStringLiteral("USB");
    QStringList calls;

private:
    TestHttpServer::Answer answer(const TestHttpServer::Request& request);

    TestHttpServer m_server;
    QString m_fault;
    int m_delayMs = 0;
};

} // namespace tarnlight::test
