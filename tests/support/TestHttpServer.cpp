// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace tarnlight::test {

namespace {

// Runs a scripted HTTP server on the test's own event loop. Bytes gather per socket in m_received
// until parseRequest finds a whole request; the request is then recorded and announced, answerFor
// picks its answer, and send writes it at once or from a timer. An entry in m_received means that
// the connection still waits for its request, and once it is erased later bytes are ignored.
// Sockets become children of the server object, which is how close() finds them. Because sockets
// and timers work through events, a test must keep the event loop turning while its client waits.
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Parses a whole request from the bytes received; false while it is still incomplete.
bool parseRequest(const QByteArray& received, TestHttpServer::Request& request) {
    // Each call parses from the first byte again, so a request that arrives in several parts needs
    // no state beyond the bytes kept by the caller.
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off
    // below.
    const QList<QByteArray> lines = received.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    request.headers.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // A missing Content-Length reads as 0, meaning no body. With the blank line found at 60 and a
    // length of 5, the body starts at 64 and the request is whole at 69 bytes.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (received.size() - (headEnd + 4) < length)
        return false;
    request.body = received.mid(headEnd + 4, length);
    return true;
}

} // namespace

// When a header is repeated, the first one wins.
QByteArray TestHttpServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

TestHttpServer::Answer TestHttpServer::Answer::page(const QByteArray& body, const QByteArray& contentType) {
    Answer answer;
    answer.body = body;
    answer.contentType = contentType;
    return answer;
}

TestHttpServer::Answer TestHttpServer::Answer::withStatus(int status, const QByteArray& body) {
    Answer answer = page(body);
    answer.status = status;
    return answer;
}

TestHttpServer::Answer TestHttpServer::Answer::redirect(const QByteArray& location, int status) {
    Answer answer = withStatus(status);
    answer.headers.append({"Location", location});
    return answer;
}

// The other fields do not matter in this mode: onReadyRead returns before it looks at the delay or
// calls send.
TestHttpServer::Answer TestHttpServer::Answer::hang() {
    Answer answer;
    answer.mode = Mode::Hang;
    return answer;
}

TestHttpServer::Answer TestHttpServer::Answer::closeMidBody(const QByteArray& body) {
    Answer answer = page(body);
    answer.mode = Mode::CloseMidBody;
    return answer;
}

TestHttpServer::Answer TestHttpServer::Answer::endless(const QByteArray& piece) {
    Answer answer = page(piece);
    answer.mode = Mode::Endless;
    return answer;
}

TestHttpServer::Answer TestHttpServer::Answer::late(const QByteArray& body, int delayMs) {
    Answer answer = page(body);
    answer.delayMs = delayMs;
    return answer;
}

TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, so several servers can run side by side.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("The test HTTP server could not listen on 127.0.0.1");
}

// Take the address before close(): a QTcpServer that is not listening reports port 0.
QString TestHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(port()) + path;
}

void TestHttpServer::setAnswer(const QByteArray& path, const Answer& answer) {
    m_answers.insert(path, answer);
}

// The recorded paths are compared without their query, so a path passed in with a "?" finds
// nothing.
QList<TestHttpServer::Request> TestHttpServer::requestsFor(const QByteArray& path) const {
    QList<Request> found;
    for (const Request& request : m_requests)
        if (request.pathOnly() == path)
            found.append(request);
    return found;
}

void TestHttpServer::close() {
    m_server.close();
    // abort() emits disconnected right away, and the handler set in onNewConnection drops the
    // socket's entry. It deletes the socket later, not at once, so the socket is still valid when
    // abort() returns.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
        socket->abort();
}

void TestHttpServer::onNewConnection() {
    // One signal may stand for several waiting connections, so the loop takes them until none is
    // left.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        m_received.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_received.remove(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket) {
    auto received = m_received.find(socket);
    if (received == m_received.end())
        return; // answered already: a connection carries one request
    received->append(socket->readAll());
    Request request;
    if (!parseRequest(*received, request))
        return;
    // Erased before the signal and the handler run outside code: the iterator is not needed after
    // this, and the connection already counts as served.
    m_received.erase(received);
    m_requests.append(request);
    // A directly connected slot can still call setAnswer for this very request, because the answer
    // is chosen afterwards.
    emit requestReceived(request);

    const Answer answer = answerFor(request);
    if (answer.mode == Answer::Mode::Hang)
        return;
    if (answer.delayMs <= 0) {
        send(socket, answer);
        return;
    }
    // With the socket as context, the timer's call is dropped if the socket is deleted first. The
    // answer is captured by value because the local one is gone by then.
    QTimer::singleShot(answer.delayMs, socket, [this, socket, answer] { send(socket, answer); });
}

// With answers set for "/a?x=1" and "/a", a request for "/a?x=2" misses the first lookup and gets
// the answer of "/a".
TestHttpServer::Answer TestHttpServer::answerFor(const Request& request) const {
    if (m_handler)
        return m_handler(request);
    if (const auto exact = m_answers.constFind(request.path); exact != m_answers.cend())
        return *exact;
    if (const auto byPath = m_answers.constFind(request.pathOnly()); byPath != m_answers.cend())
        return *byPath;
    return Answer::withStatus(404, "Not Found");
}

void TestHttpServer::send(QTcpSocket* socket, const Answer& answer) {
    // The client may have gone while a late answer was waiting.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    if (answer.mode != Answer::Mode::Endless)
        head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (answer.mode == Answer::Mode::Endless) {
        stream(socket, answer.body);
        return;
    }
    if (answer.mode == Answer::Mode::CloseMidBody) {
        // A body of 5 bytes is announced as 5 but 2 are sent, so the client sees the connection
        // end too early.
        socket->write(answer.body.left(answer.body.size() / 2));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    socket->write(answer.body);
    // Closes after the pending bytes are written, so the body is not cut.
    socket->disconnectFromHost();
}

void TestHttpServer::stream(QTcpSocket* socket, const QByteArray& piece) {
    // This also keeps the division below from dividing by zero; the client then gets the headers
    // and an open connection.
    if (piece.isEmpty())
        return;
    // A few pieces at a time, more whenever the client has taken them: the body never ends, and
    // never piles up in this server either.
    const QByteArray block = piece.repeated(std::max<qsizetype>(1, 64 * 1024 / piece.size()));
    // A piece of 100 bytes makes a block of 655 copies, 65,500 bytes, and the loop tops up until
    // at least four blocks wait in the socket. bytesWritten runs it again as they drain. The
    // counter holds bytes handed to the socket, not bytes the client has read.
    const auto more = [this, socket, block] {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * block.size()) {
            socket->write(block);
            m_endlessBytesSent += block.size();
        }
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

} // namespace tarnlight::test
