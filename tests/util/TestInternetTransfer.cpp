// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"
#include "util/InternetTransfer.h"
#include "util/TransferPolicy.h"
#include "util/Version.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {

// The data in a gzip wrapper, as a server sends a compressed body. The check value at the end
// stays 0: every body made here ends the transfer before its end is reached.
QByteArray GzipOf(const QByteArray& data) {
    const QByteArray zlib = qCompress(data, 9); // its length (4 bytes), header (2), deflate data, check (4)
    // The length is given because the header holds zero bytes, at which a plain C string would
    // end.
    QByteArray gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    // Starts behind the 4 + 2 bytes in front and stops before the 4 at the end, 10 fewer in all,
    // which leaves the bare deflate data that gzip and zlib share.
    gzip += zlib.mid(6, zlib.size() - 10);
    // Fills the place of the gzip trailer, 4 bytes of check value and 4 of length.
    gzip += QByteArray(8, '\0');
    return gzip;
}

// Labels the body as gzip without looking at it, so a test can also send one that does not
// inflate.
Answer Gzipped(const QByteArray& body) {
    Answer answer = Answer::page(body);
    answer.headers.append(QPair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
    return answer;
}

} // namespace

// Lets InternetTransfer fetch from a TestHttpServer on the local machine and checks the returned
// text together with the outcome kept in the transfer. LastStatus is -1 once an answer was taken
// whole, even an error page, and 0 when none was; LastErrorMessage, LastHttpStatus and
// LastTimedOut give the details. The download limit and the callsign are shared by all transfers,
// so a test that sets one also puts it back.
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
        // One byte more than the row before: a body read in blocks would show a lost or doubled
        // byte here.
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
        // An error page counts as an answer too; only LastHttpStatus tells a 404 from a 200.
        QCOMPARE(transfer.LastStatus(), -1);
        QCOMPARE(transfer.LastErrorMessage(), QString());
        QCOMPARE(transfer.LastHttpStatus(), status);
        QCOMPARE(text.size(), body.size());
        // The bodies are plain ASCII, so turning the text back into Latin-1 gives the very bytes
        // sent.
        QCOMPARE(text.toLatin1(), body);
    }

    void decoding_utf8OrElseOneCharacterPerByte_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("G4ABC on G/LD-001") << QStringLiteral("G4ABC on G/LD-001");
        // The literal is split before the "e" because a hex escape takes in every hex digit that
        // follows: \x9Fe would be read as one number.
        QTest::newRow("UTF-8") << QByteArray("Gr\xC3\xBC\xC3\x9F"
                                             "e \xE2\x80\xA0")
                               << QStringLiteral("Grüße †");
        // The mark's three bytes leave no character in the text.
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBFOK") << QStringLiteral("OK");
        // E9 opens a sequence of three bytes in UTF-8 and nothing follows it, so the body is read
        // as Latin-1.
        QTest::newRow("Latin-1 byte above 127") << QByteArray("caf\xE9") << QStringLiteral("café");
        // One invalid byte changes the reading of the whole body: the valid pair C3 A9 also comes
        // out as two characters, not as one é.
        QTest::newRow("invalid UTF-8 in valid UTF-8")
            << QByteArray("\xC3\xA9 \xFF\xFE") << QString::fromLatin1("\xC3\xA9 \xFF\xFE");
        // E2 80 lacks its third byte, so the body becomes four characters, one for each byte.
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
        // This word and the next row's are keywords that the test turns into a server address; the
        // other rows are the URL itself.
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
            // The address is taken while the server still listens; after close() nobody answers on
            // that port.
            url = server.url(QStringLiteral("/feed"));
            server.close();
        } else if (what == u"closeMidBody") {
            url = server.url(QStringLiteral("/feed"));
        }
        InternetTransfer transfer;
        // Nothing of the part that arrived before the connection closed is handed out.
        QCOMPARE(transfer.OpenURL(url), QString());
        QCOMPARE(transfer.LastStatus(), 0);
        QCOMPARE(transfer.LastErrorMessage(), QStringLiteral("Unable to open URL"));
    }

    void url_asTypedIntoABrowser_data() {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<QByteArray>("sent");
        // Each blank goes out as %20, while the colon stays as typed.
        QTest::newRow("blanks in the query")
            << QStringLiteral("/feed?q=from:SOTAwatch OR G4ABC") << QByteArray("/feed?q=from:SOTAwatch%20OR%20G4ABC");
        // Only the bar and the braces are encoded; the signs that divide the query, & and =, stay.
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
        // Fires while the first OpenURL still waits, so the second transfer runs inside the first
        // one's wait. It can only do so if OpenURL keeps handling events.
        QTimer::singleShot(100, [&] {
            timerFired = true;
            InternetTransfer other;
            otherBody = other.OpenURL(server.url(QStringLiteral("/other")));
        });
        // The time-out is given in seconds.
        InternetTransfer transfer(1);
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/hang"))), QString());
        // The bound is well above the one second, so a slow machine does not fail the test.
        QVERIFY2(elapsed.elapsed() < 5000, "the wait was not bounded by the time-out");
        QCOMPARE(transfer.LastStatus(), 0);
        QCOMPARE(transfer.LastErrorMessage(), QStringLiteral("Unable to open URL"));
        // Status and message are the same as for a refused connection; this alone tells that the
        // time ran out.
        QVERIFY(transfer.LastTimedOut());
        QCOMPARE(transfer.LastHttpStatus(), 0);
        QVERIFY(timerFired);
        QCOMPARE(otherBody, QStringLiteral("other"));
    }

    void lateAnswer_withinTheTimeOutIsTaken() {
        TestHttpServer server;
        // The answer comes after 300 milliseconds, well within the 5 seconds.
        server.setAnswer("/late", Answer::late("finally", 300));
        InternetTransfer transfer(5);
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/late"))), QStringLiteral("finally"));
        QCOMPARE(transfer.LastStatus(), -1);
        QVERIFY(!transfer.LastTimedOut());
    }

    // A download may move on the same server; a redirect anywhere else ends it, and the other
    // server hears nothing.
    void redirect_followedOnlyToTheSameOrigin_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("sameOrigin");
        // Five codes with two targets each make ten rows.
        for (const int code : {301, 302, 303, 307, 308}) {
            QTest::addRow("%d same host", code) << code << true;
            QTest::addRow("%d other port", code) << code << false;
        }
    }
    void redirect_followedOnlyToTheSameOrigin() {
        QFETCH(int, code);
        QFETCH(bool, sameOrigin);
        TestHttpServer server;
        // A second server on a port of its own: another port is enough to make another origin.
        TestHttpServer other;
        server.setAnswer("/new", Answer::page("moved here"));
        other.setAnswer("/new", Answer::page("elsewhere"));
        const QString target = (sameOrigin ? server : other).url(QStringLiteral("/new"));
        server.setAnswer("/old", Answer::redirect(target.toUtf8(), code));
        InternetTransfer transfer;
        const QString text = transfer.OpenURL(server.url(QStringLiteral("/old")));
        QCOMPARE(text, sameOrigin ? QStringLiteral("moved here") : QString());
        // A redirect that is not followed counts as no answer, although the first server did
        // reply.
        QCOMPARE(transfer.LastStatus(), sameOrigin ? -1 : 0);
        QVERIFY(other.requests().isEmpty());
    }

    void redirects_atMostFive_data() {
        QTest::addColumn<int>("redirects");
        QTest::newRow("five") << 5;
        QTest::newRow("six") << 6;
    }
    void redirects_atMostFive() {
        QFETCH(int, redirects);
        TestHttpServer server;
        // Each page sends on to the next by a relative name. With five, /0 to /4 redirect and /5
        // holds the page; with six, /5 redirects as well and the page at /6 is one step too far.
        for (int i = 0; i < redirects; ++i)
            server.setAnswer("/" + QByteArray::number(i), Answer::redirect(QByteArray::number(i + 1)));
        server.setAnswer("/" + QByteArray::number(redirects), Answer::page("there"));
        InternetTransfer transfer;
        const QString text = transfer.OpenURL(server.url(QStringLiteral("/0")));
        QCOMPARE(text, redirects <= MaxDownloadRedirects ? QStringLiteral("there") : QString());
    }

    // A body past the limit ends the transfer while it arrives: neither an endless body nor a
    // small gzip of zeros can fill the memory. (The network library may end a gzip of zeros for
    // its ratio before the limit is reached: a failed transfer all the same.)
    void body_pastTheLimit_endsTheTransferWithOneLogLine_data() {
        QTest::addColumn<Answer>("answer");
        // True where the network library itself may end the transfer first, with the general
        // message and not the one about the size.
        QTest::addColumn<bool>("mayEndForItsRatio");
        QTest::newRow("endless body") << Answer::endless(QByteArray(1000, 'x')) << false;
        Answer announced = Answer::endless(QByteArray(1000, 'y'));
        // Announces 2147483648 bytes, 256 times the limit of 8388608.
        announced.headers.append(QPair<QByteArray, QByteArray>("Content-Length", "2147483648"));
        QTest::newRow("Content-Length over the limit") << announced << false;
        // 64 MB of zeros is eight times the limit once inflated, but only a small body on the
        // wire.
        QTest::newRow("gzip of zeros") << Gzipped(GzipOf(QByteArray(64 * 1024 * 1024, '\0'))) << true;
    }
    void body_pastTheLimit_endsTheTransferWithOneLogLine() {
        QFETCH(Answer, answer);
        QFETCH(bool, mayEndForItsRatio);
        // Gives the log line a folder of its own, so that the count below holds this transfer's
        // line only.
        const TempAppFolder folder;
        TestHttpServer server;
        server.setAnswer("/feed", answer);
        InternetTransfer transfer;
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/feed"))), QString());
        QCOMPARE(transfer.LastStatus(), 0);
        // The library ended it, so no line about the size is due and the checks below do not
        // apply.
        if (mayEndForItsRatio && transfer.LastErrorMessage() == u"Unable to open URL")
            return;
        // 8388608 is 8 * 1024 * 1024, the limit in force when none is set.
        QCOMPARE(transfer.LastErrorMessage(), QStringLiteral("the answer is larger than 8388608 bytes"));
        const QStringList log = EventLogMessages(folder);
        QCOMPARE(log.size(), 1);
        // Only the start is compared, because the port that follows differs from run to run.
        QVERIFY2(log.first().startsWith(u"OpenURL - The transfer from http://127.0.0.1:"), qPrintable(log.first()));
        // Ended on the way: at most what was under way when the limit was passed went out.
        QVERIFY(server.endlessBytesSent() < 32 * 1024 * 1024);
    }

    void body_withinALimitFromTheSettings_isTaken() {
        TestHttpServer server;
        server.setAnswer("/feed", Answer::page(QByteArray(2000, 'z')));
        InternetTransfer transfer;
        // Set after the transfer was made, so the limit has to be looked up at each call.
        SetDownloadLimitBytes(2000);
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/feed"))).size(), 2000);
        // One byte less than the body: a body of exactly the limit is taken, one byte more is not.
        SetDownloadLimitBytes(1999);
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/feed"))), QString());
        // Zero brings back the default. Without this the tests that follow would run with 1999
        // bytes.
        SetDownloadLimitBytes(0);
        QCOMPARE(DownloadLimitBytes(), DefaultDownloadLimitBytes);
    }

    void gzip_thatCannotBeInflated_isAFailedTransfer() {
        TestHttpServer server;
        // The header is a good one, so the failure comes from the data behind it.
        server.setAnswer("/feed", Gzipped(QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03") + "not deflate data"));
        InternetTransfer transfer;
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/feed"))), QString());
        QCOMPARE(transfer.LastStatus(), 0);
        // While a good one is read as the page it holds.
        server.setAnswer("/feed", Gzipped(GzipOf("<rss/>").chopped(8) + QByteArray::fromHex("672928bd06000000")));
        // The eight zero bytes were cut off and a true trailer put in their place; its last four
        // bytes give the length 6 of "<rss/>", low byte first.
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/feed"))), QStringLiteral("<rss/>"));
    }

    void redirect_isFollowed() {
        TestHttpServer server;
        server.setAnswer("/old", Answer::redirect(server.url(QStringLiteral("/new")).toUtf8()));
        server.setAnswer("/new", Answer::page("moved here"));
        InternetTransfer transfer;
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/old"))), QStringLiteral("moved here"));
        QCOMPARE(transfer.LastStatus(), -1);
        // One request for the old address and one for the new.
        QCOMPARE(server.requests().size(), 2);
    }

    void request_oneGETWithUserAgentBypassingCaches() {
        TestHttpServer server;
        server.setAnswer("/RssFeed", Answer::page("feed"));
        InternetTransfer transfer;
        // The encoded blank must reach the server as it stands, neither decoded nor encoded once
        // more.
        transfer.OpenURL(server.url(QStringLiteral("/RssFeed?since=1%202")));
        transfer.OpenURL(server.url(QStringLiteral("/RssFeed?since=1%202")));
        QCOMPARE(server.requests().size(), 2); // the second call did not come from a cache
        // The second request is the one looked at, since a cache could have answered it.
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
        // Cleared before the first comparison: a QCOMPARE that fails leaves the function at once
        // and would keep the callsign for later tests.
        SetUserAgentCallsign(QString());
        // A comma in the version text goes out as a point.
        const QString agent =
            QStringLiteral("Tarnlight/") + GetVersionText().replace(u',', u'.') + QStringLiteral(" (G4ABC)");
        QCOMPARE(UserAgent(QStringLiteral("G4ABC")), agent);
        QCOMPARE(server.requests().at(0).header("User-Agent"), agent.toUtf8());
    }

    void requestHeader_replacesOrAdds() {
        TestHttpServer server;
        InternetTransfer transfer;
        // Header names are matched without regard to case, so this replaces the program's own
        // User-Agent.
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
        // Fails first, so the good call after it has a status and a message to clear.
        transfer.OpenURL(QStringLiteral("/relative"));
        QCOMPARE(transfer.LastStatus(), 0);
        QCOMPARE(transfer.OpenURL(server.url(QStringLiteral("/ok"))), QStringLiteral("ok"));
        QCOMPARE(transfer.LastStatus(), -1);
        QCOMPARE(transfer.LastErrorMessage(), QString());
    }
};

// Runs the tests with a QCoreApplication, whose event handling the transfers and timers need, and
// without a display.
QTEST_GUILESS_MAIN(TestInternetTransfer)
#include "TestInternetTransfer.moc"
