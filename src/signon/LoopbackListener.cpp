// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/LoopbackListener.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace tarnlight {

namespace {
// A request line and its headers; a browser's redirect is far smaller.
constexpr qsizetype MaxRequestBytes = 16 * 1024;

// Builds the whole HTTP answer, headers and page. Content-Length counts the UTF-8 bytes of the
// page, not its characters, or the browser would cut off text with accents. Heading and text are
// escaped because a failure reason can quote the redirect's query.
QByteArray Page(int status, const QString& heading, const QString& text) {
    const QByteArray html =
        (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tarnlight</title>"
                        "</head><body><h1>") +
         heading.toHtmlEscaped() + QStringLiteral("</h1><p>") + text.toHtmlEscaped() +
         QStringLiteral("</p></body></html>"))
            .toUtf8();
    return "HTTP/1.1 " + QByteArray::number(status) +
           (status == 200   ? " OK"
            : status == 404 ? " Not Found"
                            : " Bad Request") +
           "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
           "Content-Length: " +
           QByteArray::number(html.size()) + "\r\n\r\n" + html;
}

// Sends the answer and closes the connection. The socket outlives the listener until the answer
// is out (the listener may go as soon as it has told its outcome), but not for long.
void Answer(QTcpSocket* socket, const QByteArray& answer) {
    // The server is the parent of the sockets it hands out and would delete this one along with
    // itself, perhaps before the answer is sent.
    socket->setParent(nullptr);
    // Covers a browser that never closes its side. The socket is the timer's context, so nothing
    // is called if it has gone before the 10 seconds are up.
    QTimer::singleShot(10000, socket, &QObject::deleteLater);
    socket->write(answer);
    socket->disconnectFromHost();
}
} // namespace

LoopbackListener::LoopbackListener(QObject* parent) : QObject(parent) {
    m_timeLimit.setSingleShot(true);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] {
        stop();
        emit failed(QStringLiteral("the sign-in was not finished in the browser in time"));
    });
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackListener::acceptConnection);
}

LoopbackListener::~LoopbackListener() = default;

// Drops a sign-in still under way without a signal, then starts afresh. Port 0 lets the system
// pick a free port, so RedirectUri has a usable address only after this has returned true.
bool LoopbackListener::Listen(const QString& expectedState, int timeLimitMs) {
    stop();
    m_expectedState = expectedState;
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        return false;
    m_timeLimit.start(timeLimitMs);
    return true;
}

QString LoopbackListener::RedirectUri() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()) + u'/';
}

void LoopbackListener::acceptConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The deletion is tied to the socket alone and still works once the listener has gone; the
        // reading is tied to the listener and ends with it.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
    }
}

// Gathers a request that may arrive in several pieces. The bytes so far and the "answered" mark
// are properties of the socket, so connections open at the same time do not mix. No answer goes
// out until the blank line after the headers has come or the size limit is passed.
void LoopbackListener::readRequest(QTcpSocket* socket) {
    if (socket->property("answered").toBool())
        return;
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    if (request.size() > MaxRequestBytes) {
        socket->setProperty("answered", true);
        Answer(socket, Page(400, QStringLiteral("Tarnlight"), QStringLiteral("This request is too long.")));
        return;
    }
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    // Set before answering, so bytes that arrive later on this connection cannot set off a second
    // answer.
    socket->setProperty("answered", true);
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    // "GET /?state=a&code=b HTTP/1.1" splits into three parts, the second being the target. With
    // another number of parts the address stays empty, its path is not "/", and the answer is 404.
    const QUrl target = requestLine.size() == 3 ? QUrl(QString::fromLatin1(requestLine.at(1))) : QUrl();
    if (requestLine.value(0) != "GET" || target.path() != u"/") {
        Answer(socket, Page(404, QStringLiteral("Tarnlight"), QStringLiteral("There is nothing here.")));
        return;
    }
    const QUrlQuery query(target);
    // All values are fetched, not just the first, so that a repeated state or code is noticed and
    // refused.
    const QStringList states = query.allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded);
    const QStringList codes = query.allQueryItemValues(QStringLiteral("code"), QUrl::FullyDecoded);
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    // The state is tested first: a redirect that belongs to another sign-in is reported as such,
    // even when it carries an error or a code.
    if (states.size() != 1 || states.first() != m_expectedState)
        finish(socket, false, QStringLiteral("the browser came back from another sign-in (its state does not match)"),
               QString());
    else if (!error.isEmpty())
        finish(socket, false, QStringLiteral("the sign-on provider refused the sign-in (") + error.left(100) + u')',
               QString());
    else if (codes.size() != 1 || codes.first().isEmpty())
        finish(socket, false, QStringLiteral("the browser came back without exactly one code"), QString());
    else
        finish(socket, true, QString(), codes.first());
}

void LoopbackListener::finish(QTcpSocket* socket, bool signedIn, const QString& reason, const QString& code) {
    Answer(socket, signedIn ? Page(200, QStringLiteral("Signed in"),
                                   QStringLiteral("Tarnlight has your sign-in. You can close this page and return to "
                                                  "Tarnlight."))
                            : Page(400, QStringLiteral("Sign-in failed"),
                                   QStringLiteral("Tarnlight could not complete the sign-in: ") + reason +
                                       QStringLiteral(". Return to Tarnlight and try again.")));
    // Listening ends before the signal goes out. A receiver that calls Listen again from its slot
    // would otherwise have its new sign-in closed here.
    stop();
    if (signedIn)
        emit codeReceived(code);
    else
        emit failed(reason);
}

// Has no effect when nothing is running, which Listen relies on at its first call.
void LoopbackListener::stop() {
    m_timeLimit.stop();
    m_server.close();
}

} // namespace tarnlight
