// SPDX-License-Identifier: GPL-3.0-or-later
#include "FlrigStandIn.h"

#include <QXmlStreamReader>

namespace tarnlight::test {

namespace {
// Answers XML-RPC calls from a kept frequency and mode, so a client can set a value and read it
// back. The constructor hands each HTTP request to answer(), which parses the body, records the
// method name and builds the reply with Response or Fault. Response puts its argument in as
// markup, so callers escape text first, while Fault escapes its own.
QByteArray Response(const QString& valueXml) {
    return "<?xml version=\"1.0\"?><methodResponse><params><param><value>" + valueXml.toUtf8() +
           "</value></param></params></methodResponse>";
}

QByteArray Fault(const QString& text) {
    return "<?xml version=\"1.0\"?><methodResponse><fault><value><struct>"
           "<member><name>faultCode</name><value><int>1</int></value></member>"
           "<member><name>faultString</name><value><string>" +
           text.toHtmlEscaped().toUtf8() + "</string></value></member></struct></value></fault></methodResponse>";
}
} // namespace

FlrigStandIn::FlrigStandIn() {
    m_server.setHandler([this](const TestHttpServer::Request& request) { return answer(request); });
}

TestHttpServer::Answer FlrigStandIn::answer(const TestHttpServer::Request& request) {
    QXmlStreamReader reader(request.body);
    QString method;
    QString parameter;
    // readNextStartElement() also returns false at an end tag, so only atEnd() ends the walk; it
    // is also true after a parse error, which keeps malformed XML from looping.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"methodName")
            method = reader.readElementText();
        else if (reader.name() == u"double" || reader.name() == u"string" || reader.name() == u"i4" ||
                 reader.name() == u"int")
            parameter = reader.readElementText();
    }
    // Recorded before the fault check, so refused calls are listed too.
    calls.append(method);
    QByteArray body;
    // A set fault comes before every method, so a set call refused this way leaves frequencyHz and
    // mode as they were.
    if (!m_fault.isEmpty()) {
        body = Fault(m_fault);
    } else if (method == u"rig.set_frequency") {
        frequencyHz = parameter.toDouble();
        body = Response(QStringLiteral("<i4>0</i4>"));
    } else if (method == u"rig.set_mode") {
        mode = parameter;
        body = Response(QStringLiteral("<i4>0</i4>"));
    } else if (method == u"rig.get_vfo") {
        // The cast to an integer gives plain digits: 7032000.0 is sent as 7032000, where
        // formatting the double would give 7.032e+06.
        body = Response(QStringLiteral("<string>%1</string>").arg(qint64(frequencyHz)));
    } else if (method == u"rig.get_mode") {
        body = Response(QStringLiteral("<string>%1</string>").arg(mode.toHtmlEscaped()));
    } else {
        body = Fault(QStringLiteral("unknown method ") + method);
    }
    TestHttpServer::Answer a = TestHttpServer::Answer::late(body, m_delayMs);
    a.contentType = "text/xml";
    return a;
}

} // namespace tarnlight::test
