#include "support/TestHttpServer.h"
#include "util/InternetTransfer.h"
#include "util/Version.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

class TestInternetTransfer : public QObject {
    Q_OBJECT

private slots:
    void beforeTheFirstCall_statusIsZeroAndMessageEmpty() {
        const InternetTransfer transfer;
        QCOMPARE(transfer.LastStatus(), 0);
        QCOMPARE(transfer.LastErrorMessage(), QString());
    }

    void answer_bodyReturnedWholeWhateverTheStatus_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("empty body") << QByteArray() << 200;
        QTest::newRow("one byte") << QByteArray("x") << 200;
        QTest::newRow("exactly 2048 bytes") << QByteArray(2048, 'a') << 200;
        QTest::newRow("2049 bytes") << QByteArray(2049, 'b') << 200;
        QTest::newRow("2 MB") << QByteArray(2 * 1024 * 1024, 'c') << 200;
        QTest::newRow("error page 404") << QByteArray("<html>Not here</html>") << 404;
        QTest::newRow("error page 500") << QByteArray("<html>Broken</html>") << 500;
        QTest::newRow("error page 503") << QByteArray("<html>Busy</html>") << 503;
    }
    void answer_bodyReturnedWholeWhateverTheStatus() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        TestHttpServer server;
        Answer answer = Answer::withStatus(status, body);
        server.setAnswer("/page", answer);
        InternetTransfer transfer;
        const QString text = transfer.OpenURL(server.url(QStringLiteral("/page")));
        QCOMPARE(transfer.LastStatus(), -1);
        QCOMPARE(transfer.LastErrorMessage(), QString());
        QCOMPARE(transfer.LastHttpStatus(), status);
        QCOMPARE(text.size(), body.size());
        QCOMPARE(text.toLatin1(), body);
    }

    void decoding_utf8OrElseOneCharacterPerByte_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("G4ABC on G/LD-001") << QStringLiteral("G4ABC on G/LD-001");
        QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                             "e \xE2\x80\xA0")
                               << QStringLiteral("Grüße †");
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBFOK") << QStringLiteral("OK");
        QTest::newRow("Latin-1 byte above 127") << QByteArray("caf\xE9") << QStringLiteral("café");
        QTest::newRow("invalid UTF-8 in valid UTF-8")
            << QByteArray("\xC3\xA9 \xFF\xFE") << QString::fromLatin1("\xC3\xA9 \xFF\xFE");
        QTest::newRow("UTF-8 cut inside a character") << QByteArray("ab\xE2\x80") << QString::fromLatin1("ab\xE2\x80");
    }
    void decoding_utf8OrElseOneCharacterPerByte() {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        TestHttpServer server;
        server.setAnswer("/text", Answer::page(body));
        InternetTransfer transfer;
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/text"))), text);
        QCOMPARE(transfer.LastStatus(), -1);
    }

    void noAnswer_statusZeroAndUnableToOpenURL_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("refused") << QStringLiteral("refused");
        QTest::newRow("closed mid-body") << QStringLiteral("closeMidBody");
        QTest::newRow("empty URL") << QString();
        QTest::newRow("relative URL") << QStringLiteral("/RssFeed");
        QTest::newRow("not a URL") << QStringLiteral("http://[::1");
        QTest::newRow("unknown scheme") << QStringLiteral("nosuch://127.0.0.1/");
    }
    void noAnswer_statusZeroAndUnableToOpenURL() {
        QFETCH(QString, what);
        TestHttpServer server;
        server.setAnswer("/feed", Answer::closeMidBody(QByteArray(10000, 'x')));
        QString url = what;
        if (what == u"refused") {
            url = server.url(QStringLiteral("/feed"));
            server.close();
        } else if (what == u"closeMidBody") {
            url = server.url(QStringLiteral("/feed"));
        }
        InternetTransfer transfer;
        QCOMPARE(transfer.OpenURL(url), QString());
        QCOMPARE(transfer.LastStatus(), 0);
        QCOMPARE(transfer.LastErrorMessage(), QStringLiteral("Unable to open URL"));
    }

    void url_asTypedIntoABrowser_data() {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("blanks in the query")
            << QStringLiteral("/feed?q=from:SOTAwatch OR G4ABC") << QByteArray("/feed?q=from:SOTAwatch%20OR%20G4ABC");
        QTest::newRow("a bar and braces")
            << QStringLiteral("/feed?call=G4ABC|G4XYZ&x={1}") << QByteArray("/feed?call=G4ABC%7CG4XYZ&x=%7B1%7D");
    }
    void url_asTypedIntoABrowser() {
        QFETCH(QString, pathAndQuery);
        QFETCH(QByteArray, sent);
        TestHttpServer server;
        server.setAnswer("/feed", Answer::page("feed"));
        InternetTransfer transfer;
        QCOMPARE(transfer.OpenURL(server.url(pathAndQuery)), QStringLiteral("feed"));
        QCOMPARE(transfer.LastStatus(), -1);
        QCOMPARE(server.requests().at(0).path, sent);
    }

    void hangingServer_givesUpAtTheTimeOutWhileTimersAndSocketsRun() {
        TestHttpServer server;
        server.setAnswer("/hang", Answer::hang());
        server.setAnswer("/other", Answer::page("other"));
        // Meanwhile a timer fires, and a second transfer is served on another socket.
        bool timerFired = false;
        QString otherBody;
        QTimer::singleShot(100, [&] {
            timerFired = true;
            InternetTransfer other;
            otherBody = other.OpenURL(server.url(QStringLiteral("/other")));
        });
        InternetTransfer transfer(1);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/hang"))), QString());
        QVERIFY2(elapsed.elapsed() < 5000, "the wait was not bounded by the time-out");
        QCOMPARE(transfer.LastStatus(), 0);
        QCOMPARE(transfer.LastErrorMessage(), QStringLiteral("Unable to open URL"));
        QVERIFY(transfer.LastTimedOut());
        QCOMPARE(transfer.LastHttpStatus(), 0);
        QVERIFY(timerFired);
        QCOMPARE(otherBody, QStringLiteral("other"));
    }

    void lateAnswer_withinTheTimeOutIsTaken() {
        TestHttpServer server;
        server.setAnswer("/late", Answer::late("finally", 300));
        InternetTransfer transfer(5);
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/late"))), QStringLiteral("finally"));
        QCOMPARE(transfer.LastStatus(), -1);
        QVERIFY(!transfer.LastTimedOut());
    }

    void redirect_isFollowed() {
        TestHttpServer server;
        server.setAnswer("/old", Answer::redirect(server.url(QStringLiteral("/new")).toUtf8()));
        server.setAnswer("/new", Answer::page("moved here"));
        InternetTransfer transfer;
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/old"))), QStringLiteral("moved here"));
        QCOMPARE(transfer.LastStatus(), -1);
        QCOMPARE(server.requests().size(), 2);
    }

    void request_oneGETWithUserAgentBypassingCaches() {
        TestHttpServer server;
        server.setAnswer("/RssFeed", Answer::page("feed"));
        InternetTransfer transfer;
        transfer.OpenURL(server.url(QStringLiteral("/RssFeed?since=1%202")));
        transfer.OpenURL(server.url(QStringLiteral("/RssFeed?since=1%202")));
        QCOMPARE(server.requests().size(), 2); // the second call did not come from a cache
        const TestHttpServer::Request& request = server.requests().at(1);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QByteArray("/RssFeed?since=1%202"));
        QVERIFY(request.header("User-Agent").startsWith("Tarnlight/"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache"));
    }

    // Every request names the program, its version as the window shows it and the station.
    void userAgent_isTheProgramsOneForEveryRequest() {
        TestHttpServer server;
        server.setAnswer("/RssFeed", Answer::page("feed"));
        SetUserAgentCallsign(QStringLiteral("G4ABC"));
        InternetTransfer transfer;
        transfer.OpenURL(server.url(QStringLiteral("/RssFeed")));
        SetUserAgentCallsign(QString());
        const QString agent =
            QStringLiteral("Tarnlight/") + GetVersionText().replace(u',', u'.') + QStringLiteral(" (G4ABC)");
        QCOMPARE(UserAgent(QStringLiteral("G4ABC")), agent);
        QCOMPARE(server.requests().at(0).header("User-Agent"), agent.toUtf8());
    }

    void requestHeader_replacesOrAdds() {
        TestHttpServer server;
        InternetTransfer transfer;
        transfer.SetRequestHeader("user-agent", "Tarnlight-test/1.0 (operator@example.org)");
        transfer.SetRequestHeader("Accept", "application/json");
        transfer.OpenURL(server.url(QStringLiteral("/api")));
        QCOMPARE(transfer.LastStatus(), -1); // a 404 page is a body too
        const TestHttpServer::Request& request = server.requests().at(0);
        QCOMPARE(request.header("User-Agent"), QByteArray("Tarnlight-test/1.0 (operator@example.org)"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    }

    void outcome_isThatOfTheLastCall() {
        TestHttpServer server;
        server.setAnswer("/ok", Answer::page("ok"));
        InternetTransfer transfer;
        transfer.OpenURL(QStringLiteral("/relative"));
        QCOMPARE(transfer.LastStatus(), 0);
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/ok"))), QStringLiteral("ok"));
        QCOMPARE(transfer.LastStatus(), -1);
        QCOMPARE(transfer.LastErrorMessage(), QString());
    }
};

QTEST_GUILESS_MAIN(TestInternetTransfer)
#include "TestInternetTransfer.moc"
