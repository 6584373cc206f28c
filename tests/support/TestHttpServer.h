// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

namespace tarnlight::test {

// A small HTTP/1.1 server on 127.0.0.1 and a free port, for tests of the real network code. It
// answers any method from canned answers per path, or from a callback that decides per request,
// and records every request it receives. An answer can also hang (never come), break off halfway
// through its body, or come late. Each connection carries one request (its body read by its
// Content-Length) and is closed after the answer.
class TestHttpServer : public QObject {
    Q_OBJECT

public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request {
        QByteArray method;
        QByteArray path; // as on the request line: the path with its query, still percent-encoded
        Headers headers;
        QByteArray body;

        // The path without its query.
        QByteArray pathOnly() const { return path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?')); }
        // The value of a header, by its name in any case; empty when absent.
        QByteArray header(const QByteArray& name) const;
    };

    struct Answer {
        enum class Mode {
            Whole,        // the whole answer at once
            Hang,         // read the request, never answer
            CloseMidBody, // the headers (with the full Content-Length) and half the body, then close
            Endless,      // the headers (a Content-Length only among the extra ones), then the body
                          // over and over until the client goes
        };
        int status = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
        Headers headers; // extra header lines (Location, Set-Cookie...)
        Mode mode = Mode::Whole;
        int delayMs = 0; // the answer leaves this long after the request arrived

        static Answer page(const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8");
        static Answer withStatus(int status, const QByteArray& body = QByteArray());
        static Answer redirect(const QByteArray& location, int status = 302);
        static Answer hang();
        static Answer closeMidBody(const QByteArray& body);
        static Answer late(const QByteArray& body, int delayMs);
        // The piece sent over and over, for ever.
        static Answer endless(const QByteArray& piece);
    };
    using Handler = std::function<Answer(const Request&)>;

    explicit TestHttpServer(QObject* parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>" followed by the path ("/RssFeed", "/search.json?q=1").
    QString url(const QString& path) const;

    // The answer for a path; a path with a query is matched first with its query, then without.
    // Paths without an answer get 404.
    void setAnswer(const QByteArray& path, const Answer& answer);
    // Decides every answer (canned answers are then not used).
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    const QList<Request>& requests() const { return m_requests; }
    // The requests for a path (without its query).
    QList<Request> requestsFor(const QByteArray& path) const;
    // Connections accepted so far, answered or not.
    int connections() const { return m_connections; }
    // The bytes of endless bodies sent so far.
    qint64 endlessBytesSent() const { return m_endlessBytesSent; }

    // Stops listening and drops every open connection; a later connection is refused.
    void close();

signals:
    void requestReceived(const tarnlight::test::TestHttpServer::Request& request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    Answer answerFor(const Request& request) const;
    void send(QTcpSocket* socket, const Answer& answer);
    void stream(QTcpSocket* socket, const QByteArray& piece);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    Handler m_handler;
    QHash<QTcpSocket*, QByteArray> m_received; // what came on each open connection so far
    QList<Request> m_requests;
    int m_connections = 0;
    qint64 m_endlessBytesSent = 0;
};

} // namespace tarnlight::test
