// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/LoopbackListener.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace tarnlight;

namespace {
// Sends a raw request to the listener and returns the answer.
QByteArray Visit(const LoopbackListener& listener, const QByteArray& request) {
    QTcpSocket socket;
    // The system picks no fixed port for the test to know, so it is taken from the redirect
    // address.
    socket.connectToHost(QHostAddress::LocalHost, QUrl(listener.RedirectUri()).port());
    // The system completes the connection before the listener has handled it, so blocking here is
    // harmless. If the port is closed, the answer stays empty.
    if (!socket.waitForConnected(5000))
        return QByteArray();
    socket.write(request);
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            // The listener lives in the same thread and answers from the event loop, which
            // qWaitFor keeps running. The answer is complete when the listener closes the
            // connection.
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    // Picks up what came in after the last look.
    return answer + socket.readAll();
}

QByteArray Get(const QByteArray& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: Browser\r\n\r\n";
}
} // namespace

// Plays the browser against a LoopbackListener over a real local connection. The cases separate
// three outcomes: a code is taken, the sign-in fails, or the request is turned away and the
// listener goes on waiting. Signal spies count the first two, and IsListening tells the third.
class TestLoopbackListener : public QObject {
    Q_OBJECT

private slots:
    void redirect_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("code");      // the code taken, if any
        QTest::addColumn<bool>("ends");         // the sign-in ends (with a code or a failure)
        QTest::addColumn<QByteArray>("status"); // of the answer
        // The code arrives percent-decoded, C%2B1 as C+1, and the extra parameter does no harm.
        QTest::newRow("code") << Get("/?state=S1&code=C%2B1&iss=x") << "C+1" << true << QByteArray("200");
        QTest::newRow("wrong state") << Get("/?state=S2&code=C1") << "" << true << QByteArray("400");
        QTest::newRow("no state") << Get("/?code=C1") << "" << true << QByteArray("400");
        // A repeated state fails even though both values are the expected one; a repeated code
        // does too.
        QTest::newRow("two states") << Get("/?state=S1&state=S1&code=C1") << "" << true << QByteArray("400");
        QTest::newRow("two codes") << Get("/?state=S1&code=C1&code=C2") << "" << true << QByteArray("400");
        QTest::newRow("no code") << Get("/?state=S1") << "" << true << QByteArray("400");
        QTest::newRow("refused") << Get("/?state=S1&error=access_denied") << "" << true << QByteArray("400");
        // Browsers ask for such things on their own, so a request for another path must not use up
        // the sign-in.
        QTest::newRow("other path") << Get("/favicon.ico") << "" << false << QByteArray("404");
        QTest::newRow("other path with code") << Get("/cb?state=S1&code=C1") << "" << false << QByteArray("404");
        // State and code are right, but the method is not GET, so the request does not count as
        // the redirect.
        QTest::newRow("post") << QByteArray("POST /?state=S1&code=C1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n") << ""
                              << false << QByteArray("404");
        QTest::newRow("garbage") << QByteArray("\x01\x02\r\n\r\n") << "" << false << QByteArray("404");
    }

    void redirect() {
        QFETCH(QByteArray, request);
        QFETCH(QString, code);
        QFETCH(bool, ends);
        QFETCH(QByteArray, status);
        LoopbackListener listener;
        QSignalSpy codes(&listener, &LoopbackListener::codeReceived);
        QSignalSpy failures(&listener, &LoopbackListener::failed);
        QVERIFY(listener.Listen(QStringLiteral("S1")));
        QVERIFY(listener.RedirectUri().startsWith(QStringLiteral("http://127.0.0.1:")));

        const QByteArray answer = Visit(listener, request);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.constData());
        QCOMPARE(codes.size(), code.isEmpty() ? 0 : 1);
        if (!code.isEmpty()) {
            QCOMPARE(codes.at(0).at(0).toString(), code);
            QVERIFY(answer.contains("return to Tarnlight"));
        }
        // Reads as (ends && code.isEmpty()) ? 1 : 0: a sign-in that ends without a code reports
        // exactly one failure, and one that goes on reports none.
        QCOMPARE(failures.size(), ends && code.isEmpty() ? 1 : 0);
        // One redirect ends it: the port is closed then, and stays open otherwise.
        QCOMPARE(listener.IsListening(), !ends);
        if (!ends) {
            // After a request that was turned away, the proper redirect must still get its code
            // through.
            Visit(listener, Get("/?state=S1&code=C9"));
            QCOMPARE(codes.size(), 1);
        }
    }

    void noRedirect_endsAtTheTimeLimit() {
        LoopbackListener listener;
        QSignalSpy failures(&listener, &LoopbackListener::failed);
        // The limit of 200 ms is far below the 5 seconds the spy waits, so a slow machine does not
        // upset the test.
        QVERIFY(listener.Listen(QStringLiteral("S1"), 200));
        QVERIFY(failures.wait(5000));
        QVERIFY(failures.at(0).at(0).toString().contains(QStringLiteral("in time")));
        QVERIFY(!listener.IsListening());
    }

    void longRequest_isRefusedWithoutEndingTheSignIn() {
        LoopbackListener listener;
        QSignalSpy failures(&listener, &LoopbackListener::failed);
        QVERIFY(listener.Listen(QStringLiteral("S1")));
        // The request has no blank line to end its headers, so the refusal must come from its
        // length. Unlike the 400 answers in the table above, this one leaves the sign-in open.
        QVERIFY(Visit(listener, "GET /?" + QByteArray(20000, 'a')).startsWith("HTTP/1.1 400"));
        QCOMPARE(failures.size(), 0);
        QVERIFY(listener.IsListening());
    }
};

QTEST_GUILESS_MAIN(TestLoopbackListener)
#include "TestLoopbackListener.moc"
