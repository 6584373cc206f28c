// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/SpotliteSubmitter.h"
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "support/SpotFixtures.h"
#include "support/SpotliteAnswers.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"
#include "util/DateHelpers.h"
#include "util/Version.h"
#include "util/Wait.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;
using Request = TestHttpServer::Request;

// Lets a whole Answer travel in a test data column and come back through QFETCH. The macro has to
// stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(Answer)

namespace {

const QString Login = QStringLiteral("G4XYZ");
// The & would end the form field early if it were posted without encoding.
const QString Password = QStringLiteral("s3cret&pw");

// An alert-matched RBN CQ spot as the parser gives it.
SpotPtr RBNSpot() {
    // Valid in every field that a submission checks, so a test can spoil one field and know what
    // caused the refusal. The comment is left unset and is therefore posted empty.
    return MakeSpot({.FrequencyInMhz = 14.062f,
                     .IsMatchedToAlert = true,
                     .Origin = SpotOrigin::RBN,
                     .ModeString = QStringLiteral("CW"),
                     .SignalToNoiseRatio = 12,
                     .Speed = 22,
                     .Spotter = QStringLiteral("DL8LAS"),
                     .SpotTypeString = QStringLiteral("CQ"),
                     .Station = QStringLiteral("G4ABC"),
                     .SummitDesignator = QStringLiteral("G/LD-001")});
}

// Empty parts are dropped, so the line break at the end of a file does not count as a line, and an
// empty file gives an empty list.
QStringList LinesOf(const QByteArray& file) {
    return QString::fromUtf8(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A Spotlite server on 127.0.0.1, the submitter posting to it, and a fresh application folder.
struct Fixture {
    TempAppFolder folder;
    TestHttpServer server;
    HiddenSettings settings;
    // Must stay below settings: members are built in the order of their declaration, and the
    // submitter is given the settings when it is built.
    SpotliteSubmitter submitter{settings};

    // The settings are filled in after the submitter was built on them, and some tests change them
    // later still, so the fixture counts on the submitter reading them when it posts. Tests that
    // have to run into the timeout pass 1 to keep the wait short.
    explicit Fixture(int timeoutSeconds = 2) {
        settings.prvURLSpotliteSubmit = server.url(QString::fromLatin1(spotlite::Path));
        settings.prvRBNConnectionTimeout = timeoutSeconds;
        server.setHandler(spotlite::Accepted);
    }

    int send(const SpotPtr& spot, QString& errString, const QString& password = Password) {
        return submitter.SendSpotToSotawatch(Login, password, spot, errString);
    }

    // The logs are read from disk at each call, so a test sees what has been written up to that
    // moment.
    QStringList gatewayLog() const { return LinesOf(folder.read(QStringLiteral("GatewaySpotLog.txt"))); }
    QByteArray responseLog() const { return folder.read(QStringLiteral("GatewayServerResponseLog.txt")); }
    QStringList eventLog() const { return LinesOf(folder.read(QStringLiteral("TarnlightEventLog.txt"))); }
};

} // namespace

// Each test builds its own Fixture, sends one or more spots to the local server and then compares
// what can be seen from outside: the returned status, the error text, the requests the server
// received and the log files in the temporary folder. A slot ending in _data supplies the rows for
// the slot of the same name, which runs once for each row with a fresh folder and server.
class TestSpotliteSubmitter : public QObject {
    Q_OBJECT

private slots:
    void post_sendsEveryFieldEncodedInTheFormsOrder() {
        Fixture f;
        SpotPtr spot = RBNSpot();
        // The outer blanks must be gone from the posted callsign, while the slash, the signs that
        // have a meaning in a form and the non-ASCII letter must arrive encoded, the letter as its
        // two UTF-8 bytes.
        spot->Station = QStringLiteral(" F/G4\u00C4B&=.{} ");
        // This value is 14 + 1/16, which a float holds exactly, so the expected digits do not
        // depend on rounding.
        spot->FrequencyInMhz = 14.0625f;
        spot->Comment = QStringLiteral("{Via Cairnlink} 5&9=ok/\u00C4.");
        QString errString;
        QCOMPARE(f.send(spot, errString, QStringLiteral("p/a&s=s{w}.\u00F6")), int(SubmissionAccepted));

        QCOMPARE(f.server.requests().size(), 1);
        const Request& request = f.server.requests().at(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, spotlite::Path);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.header("User-Agent"), ProgramUserAgent().toUtf8());
        // Compared as one string, so the order of the fields counts too. The summit G/LD-001 is
        // split at its slash into assoc and summit, and the mode goes out in lower case. Dots and
        // hyphens are encoded as well, which standard percent-encoding would leave alone, and a
        // blank becomes %20, not a plus sign.
        QCOMPARE(request.body, QByteArray("actCallsign=F%2FG4%C3%84B%26%3D%2E%7B%7D&assoc=G&summit=LD%2D001"
                                          "&freq=14%2E0625&mode=cw&callsign=G4XYZ"
                                          "&password=p%2Fa%26s%3Ds%7Bw%7D%2E%C3%B6&submit=SPOT!"
                                          "&comments=%7BVia%20Cairnlink%7D%205%269%3Dok%2F%C3%84%2E"));
    }

    // The rows follow the order of the decision. An HTTP error gives -1000 whatever the page says;
    // a page with the failure text gives -300, or -600 to -602 when it names a known reason; any
    // other page is searched for the spot's data and gives -1 or -400. The spot's comment is CQ
    // CQ, set in the test itself.
    void answer_givesItsStatus_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("errString");
        QTest::addColumn<QString>("outcome");
        const Answer accepted = Answer::page("<p>G4ABC G LD-001 14.062 cw CQ CQ</p>");
        QTest::newRow("echo of station, frequency, mode and comment")
            << accepted << -1 << QString() << QStringLiteral("Spot submission succeeded.");
        // Station, frequency and mode are there but the comment is not, which is enough for -400.
        // The error text stays empty, so a caller has to look at the status.
        QTest::newRow("comment not repeated")
            << Answer::page("<p>G4ABC 14.062 cw</p>") << -400 << QString()
            << QStringLiteral("Spot submission finished but not all expected data in server response");
        QTest::newRow("empty page") << Answer::page(QByteArray()) << -400 << QString()
                                    << QStringLiteral("Spot submission finished but not all expected data in server "
                                                      "response");
        // The length is given because the data starts with a zero byte. Without it the QByteArray
        // would end there, and this row would only repeat the empty page.
        QTest::newRow("not HTML") << Answer::page(QByteArray("\x00\xFF\x01\x89PNG", 8), "image/png") << -400
                                  << QString()
                                  << QStringLiteral("Spot submission finished but not all expected data in server "
                                                    "response");
        // The echo follows a million other bytes, so the page must be read and searched to its
        // end. A page of this size must also stay under the default limit for answers.
        QTest::newRow("huge page, echo at its end")
            << Answer::page(QByteArray(1000 * 1000, 'x') + "G4ABC 14.062 cw CQ CQ") << -1 << QString()
            << QStringLiteral("Spot submission succeeded.");
        // The search for the failure text heeds upper and lower case. This page therefore falls
        // through to the echo check, which finds none of the spot's data.
        QTest::newRow("failure in capitals is no failure text")
            << Answer::page("<p>SUBMISSION FAILED</p>") << -400 << QString()
            << QStringLiteral("Spot submission finished but not all expected data in server response");
        QTest::newRow("submission failed")
            << spotlite::Failed("try again later") << -300 << QStringLiteral("Spot sumission failed")
            << QStringLiteral("Spot sumission failed");
        QTest::newRow("bad password") << spotlite::Failed(spotlite::BadPassword) << -600
                                      << QStringLiteral("Spot sumission failed, bad login info")
                                      << QStringLiteral("Spot sumission failed, bad login info");
        QTest::newRow("bad association") << spotlite::Failed(spotlite::BadAssociation) << -601
                                         << QStringLiteral("Spot sumission failed, association not valid")
                                         << QStringLiteral("Spot sumission failed, association not valid");
        QTest::newRow("bad frequency") << spotlite::Failed(spotlite::BadFrequency) << -602
                                       << QStringLiteral("Spot sumission failed, frequency not valid")
                                       << QStringLiteral("Spot sumission failed, frequency not valid");
        // The page names the association first, yet the password's status is expected: the order
        // in which the reasons are tested decides, not their order on the page.
        QTest::newRow("two failures at once: the password first")
            << spotlite::Failed(spotlite::BadAssociation + ", " + spotlite::BadPassword) << -600
            << QStringLiteral("Spot sumission failed, bad login info")
            << QStringLiteral("Spot sumission failed, bad login info");
        // A known reason counts only on a page that also holds the general failure text. Here that
        // text is missing and the echo is complete, so the post has succeeded.
        QTest::newRow("a failure text without submission failed is an echo check")
            << Answer::page("<p>G4ABC 14.062 cw CQ CQ " + spotlite::BadPassword + "</p>") << -1 << QString()
            << QStringLiteral("Spot submission succeeded.");
        // The page holds a complete echo, so this row fails if the page is searched before the
        // HTTP status has been looked at.
        QTest::newRow("server error") << Answer::withStatus(500, "<p>G4ABC 14.062 cw CQ CQ</p>") << -1000 << QString()
                                      << QStringLiteral("Submission failed, protocol error. ResponseCode=500 "
                                                        "ResponseInfo=Internal Server Error");
    }
    // The form holds the password: a redirect is never followed, to another server or to this
    // one, and the post fails with the code and the Location in its outcome.
    void redirect_isAFailedPostThatGoesNowhere_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("sameHost");
        // Five codes with two targets each give ten rows. 307 and 308 matter most, since a client
        // that follows them sends the same form, password included, a second time.
        for (const int code : {301, 302, 303, 307, 308}) {
            QTest::addRow("%d to another host", code) << code << false;
            QTest::addRow("%d to the same host", code) << code << true;
        }
    }
    void redirect_isAFailedPostThatGoesNowhere() {
        QFETCH(int, code);
        QFETCH(bool, sameHost);
        Fixture f;
        TestHttpServer other;
        other.setHandler(spotlite::Accepted);
        const QString target = (sameHost ? f.server : other).url(QStringLiteral("/elsewhere"));
        // The target would accept the spot on either server, so a redirect that was followed would
        // show up as a success instead of going unnoticed.
        f.server.setHandler([&](const Request& request) {
            return request.pathOnly() == "/elsewhere" ? spotlite::Accepted(request)
                                                      : Answer::redirect(target.toUtf8(), code);
        });
        QString error;
        QCOMPARE(f.send(RBNSpot(), error), -1000);
        // The two counts cover the two kinds of row: a followed redirect would reach the other
        // server, or would be a second request at this one.
        QVERIFY(other.requests().isEmpty());
        QCOMPARE(f.server.requests().size(), 1);
        // The outcome is the third line of the log. With value() a shorter log gives an empty
        // string and a failed check, where at() would abort the run.
        const QString outcome = f.gatewayLog().value(2);
        QVERIFY2(outcome.startsWith(QStringLiteral("Submission failed, protocol error. ResponseCode=%1 ").arg(code)) &&
                     outcome.endsWith(QStringLiteral("Location: ") + target),
                 qPrintable(outcome));
    }

    void answerPage_overTheLimit_isAFailedPost() {
        Fixture f;
        // Without a limit this answer would never be complete. It begins with a full echo, so the
        // test also shows that the part already received is not taken for a success.
        f.settings.prvMaxGatewayAnswerBytes = 4096;
        f.server.setHandler([](const Request&) { return Answer::endless("<p>G4ABC 14.062 cw CQ CQ</p>"); });
        QString error;
        QCOMPARE(f.send(RBNSpot(), error), -1000);
        // The response code is 200 because the server did answer properly; it is the size that
        // makes the post fail. The cut page must not appear in the response log, and the event log
        // gets one line about the transfer.
        QCOMPARE(f.gatewayLog().value(2), QStringLiteral("Submission failed, protocol error. ResponseCode=200 "
                                                          "ResponseInfo=the answer is larger than 4096 bytes"));
        QVERIFY(f.responseLog().isEmpty());
        const QStringList log = f.eventLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().contains(u"TransferControl - The transfer from http://127.0.0.1:"), qPrintable(log.first()));
    }

    void answer_givesItsStatus() {
        QFETCH(Answer, answer);
        QFETCH(int, status);
        QFETCH(QString, errString);
        QFETCH(QString, outcome);
        Fixture f;
        f.server.setHandler([answer](const Request&) { return answer; });
        SpotPtr spot = RBNSpot();
        spot->Comment = QStringLiteral("CQ CQ");
        // Filled beforehand to show that a send replaces the old text: in the rows that expect no
        // error text, this one must have been cleared.
        QString error = QStringLiteral("left from before");
        QCOMPARE(f.send(spot, error), status);
        QCOMPARE(error, errString);
        QCOMPARE(f.submitter.TransferInProgress(), false);
        // The attempt is in the gateway spot log: the separator, the spot, the outcome.
        const QStringList log = f.gatewayLog();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(0), QStringLiteral(" - - - - - - - - - - - - - - - - - - - - - - - - - -"));
        QVERIFY(log.at(1).contains(QStringLiteral("G4ABC")));
        QCOMPARE(log.at(2), outcome);
        // The outcome is also left on the spot object itself, in the same words as in the log.
        QCOMPARE(spot->LogLineFollowing, outcome);
        // A complete answer is kept in the server response log, an error status is not.
        QCOMPARE(f.responseLog().isEmpty(), status == -1000);
    }

    // Each row spoils one value and keeps the others valid. A value of blanks counts as missing,
    // and a summit needs exactly one slash with something other than blanks on both sides of it.
    void invalidSpot_isNeitherSentNorLogged_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("summit");
        QTest::addColumn<float>("frequency");
        QTest::addColumn<QString>("mode");
        const QString s = QStringLiteral("G4ABC"), g = QStringLiteral("G/LD-001"), cw = QStringLiteral("CW");
        QTest::newRow("login of blanks") << QStringLiteral("  ") << Password << s << g << 14.062f << cw;
        QTest::newRow("password of blanks") << Login << QStringLiteral("   ") << s << g << 14.062f << cw;
        QTest::newRow("no station") << Login << Password << QStringLiteral(" ") << g << 14.062f << cw;
        QTest::newRow("blank summit") << Login << Password << s << QStringLiteral("  ") << 14.062f << cw;
        QTest::newRow("summit without /") << Login << Password << s << QStringLiteral("GLD-001") << 14.062f << cw;
        QTest::newRow("summit with two /") << Login << Password << s << QStringLiteral("G/LD/001") << 14.062f << cw;
        QTest::newRow("no association") << Login << Password << s << QStringLiteral(" /LD-001") << 14.062f << cw;
        QTest::newRow("no summit part") << Login << Password << s << QStringLiteral("G/ ") << 14.062f << cw;
        QTest::newRow("frequency 0") << Login << Password << s << g << 0.0f << cw;
        QTest::newRow("no mode") << Login << Password << s << g << 14.062f << QString();
    }
    void invalidSpot_isNeitherSentNorLogged() {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, station);
        QFETCH(QString, summit);
        QFETCH(float, frequency);
        QFETCH(QString, mode);
        Fixture f;
        SpotPtr spot = RBNSpot();
        spot->Station = station;
        spot->SummitDesignator = summit;
        spot->FrequencyInMhz = frequency;
        spot->ModeString = mode;
        QString errString;
        QCOMPARE(f.submitter.SendSpotToSotawatch(login, password, spot, errString), int(SubmissionInvalidSpot));
        // Counts connections and not requests, so the refusal must come before the server is even
        // contacted. The empty folder below shows that it also comes before the first log line.
        QCOMPARE(f.server.connections(), 0);
        QCOMPARE(f.folder.files(), QStringList());
        QCOMPARE(f.submitter.TransferInProgress(), false);
    }

    void noSpot_returnsZero() {
        Fixture f;
        QString errString;
        // A null spot gives 0, which differs from the negative statuses of the other outcomes.
        // Both ways into the submitter must test for it before they use the spot.
        QCOMPARE(f.send(SpotPtr(), errString), 0);
        QCOMPARE(SendRBNSpotToSotawatch(f.submitter, Login, Password, QStringLiteral("x"), SpotPtr(), errString), 0);
        QCOMPARE(f.server.connections(), 0);
    }

    void noAnswerInTime_timesOut_andALateAnswerOnlyUpdatesTheTransferState() {
        // The wait ends after one second and the answer comes after two and a half, so it arrives
        // when the send has long returned.
        Fixture f(1);
        f.server.setHandler([](const Request& request) {
            Answer answer = spotlite::Accepted(request);
            answer.delayMs = 2500;
            return answer;
        });
        SpotPtr spot = RBNSpot();
        spot->Comment = QStringLiteral("CQ");
        QString errString;
        QCOMPARE(f.send(spot, errString), int(SubmissionTimedOut));
        QCOMPARE(errString, QStringLiteral("Spot sumission failed, timeout."));
        // After the timeout the transfer state says -200, but the submitter is free again. The
        // answer still on its way does not keep it busy.
        QCOMPARE(f.submitter.transfer().prvTransferStatus, -200);
        QCOMPARE(f.submitter.TransferInProgress(), false);
        QCOMPARE(f.gatewayLog().last(), QStringLiteral("Spot sumission failed, timeout."));

        // The answer is due about a second and a half from here. Waiting lets it come in and turn
        // the transfer state from -200 to -1.
        QVERIFY(WaitUntil([&f] { return f.submitter.transfer().prvTransferStatus == -1; }, 5));
        QCOMPARE(f.submitter.transfer().prvTransferLastState, qint16(12));
        QCOMPARE(f.submitter.transfer().prvTransferResponseCode, 200);
        QVERIFY(f.submitter.transfer().prvTransferResponseText.contains(QStringLiteral("Spot posted")));
        // The log still has its three lines of separator, spot and timeout, and the answer is not
        // logged. What was reported to the caller is not changed afterwards.
        QCOMPARE(f.gatewayLog().size(), 3);
        QVERIFY(f.responseLog().isEmpty());
    }

    void aNewPostAbandonsTheAnswerStillAwaited() {
        Fixture f(1);
        int posts = 0;
        f.server.setHandler([&posts](const Request& request) {
            // The first post is answered far too late; every later one at once.
            Answer answer = spotlite::Accepted(request);
            // The counter is raised after the comparison, so it is 0 for the first post alone.
            answer.delayMs = posts++ == 0 ? 2500 : 0;
            return answer;
        });
        QString errString;
        QCOMPARE(f.send(RBNSpot(), errString), int(SubmissionTimedOut));
        SpotPtr second = RBNSpot();
        // Another station than in the first post, so the page kept in the transfer state tells
        // which of the two answers it came from.
        second->Station = QStringLiteral("M0XYZ");
        QCOMPARE(f.send(second, errString), int(SubmissionAccepted));
        // The first answer is due about a second and a half after the timeout. Waiting two seconds
        // goes past that moment, so an answer that was not abandoned would have overwritten the
        // second one by then.
        QTest::qWait(2000);
        QVERIFY(f.submitter.transfer().prvTransferResponseText.contains(QStringLiteral("M0XYZ")));
        QCOMPARE(f.submitter.transfer().prvTransferStatus, -1);
    }

    void aPostFromInsideTheWaitOfAnother_isRefused() {
        Fixture f;
        int nestedStatus = 0;
        QString nestedError;
        bool nested = false;
        // The signal comes while the outer send is still waiting for its answer, so the slot runs
        // inside that wait and its own send is a nested one.
        connect(&f.server, &TestHttpServer::requestReceived, this, [&] {
            // Marks the nested send as done before it starts. If it did reach the server, the
            // signal would come again and the test would call itself over and over.
            if (std::exchange(nested, true))
                return;
            nestedStatus = f.send(RBNSpot(), nestedError);
        });
        SpotPtr spot = RBNSpot();
        QString errString;
        QCOMPARE(f.send(spot, errString), int(SubmissionAccepted));
        // The refusal shares its status with a real timeout, so only the error text tells the two
        // apart. The single request shows that the refused spot was not queued for later either.
        QCOMPARE(nestedStatus, int(SubmissionTimedOut));
        QCOMPARE(nestedError, QStringLiteral("Spot sumission failed, another submission is still in progress."));
        QCOMPARE(f.server.requests().size(), 1);
    }

    void noServer_isATransferError() {
        Fixture f;
        // Closed after the fixture took the address, so the post goes to a port where this server
        // no longer listens. No HTTP answer exists, hence the code 0; the text after ResponseInfo
        // comes from the network layer and is left out of the comparison.
        f.server.close();
        QString errString;
        QCOMPARE(f.send(RBNSpot(), errString), int(SubmissionTransferError));
        QVERIFY(f.gatewayLog().last().startsWith(
            QStringLiteral("Submission failed, protocol error. ResponseCode=0 ResponseInfo=")));
    }

    void serverResponseLog_holdsEachAnswerWithThePasswordMasked() {
        Fixture f;
        QString errString;
        f.send(RBNSpot(), errString);
        f.server.setHandler([](const Request&) { return spotlite::Failed(spotlite::BadFrequency); });
        f.send(RBNSpot(), errString);

        // Split without dropping empty parts, so a stray blank line would change the count. The
        // seven lines are date, form and page of the first answer, a separator, and the same three
        // for the second. The separator stands between entries only, and no line break follows the
        // last page.
        const QStringList lines = QString::fromUtf8(f.responseLog()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7);
        QVERIFY(IsValidDate(lines.at(0)));
        QCOMPARE(lines.at(1), QStringLiteral("actCallsign=G4ABC&assoc=G&summit=LD%2D001&freq=14%2E062&mode=cw"
                                             "&callsign=G4XYZ&password=********&submit=SPOT!&comments="));
        QVERIFY(lines.at(2).contains(QStringLiteral("Spot posted")));
        QCOMPARE(lines.at(3), QString(44, u'='));
        QVERIFY(IsValidDate(lines.at(4)));
        // The same spot was posted twice, so both entries show the same form with the same masked
        // password.
        QCOMPARE(lines.at(5), lines.at(1));
        QCOMPARE(lines.at(6), QString::fromUtf8(spotlite::Failed(spotlite::BadFrequency).body));
    }

    void password_neverReachesAFile() {
        Fixture f(1);
        // Made of signs that percent-encoding and HTML escaping write in different ways, so the
        // forms searched for at the end really differ from each other.
        const QString password = QStringLiteral("Pw&<x>='\u00E9");
        // The password as a page escapes it that writes the apostrophe as a character reference.
        const QString escaped = password.toHtmlEscaped().replace(u'\'', QStringLiteral("&#039;"));
        // One answer for each way a post can fail: a refusal, an HTTP error and no answer at all.
        // The last one is the reason for the short timeout above.
        QList<Answer> answers{spotlite::Failed(spotlite::BadPassword), Answer::withStatus(503, "busy"), Answer::hang()};
        // A page that fills the form in again, with the password as typed, encoded and escaped.
        answers.prepend(spotlite::Failed("<input name=password value=\"" + password.toUtf8() + "\"> " +
                                         QUrl::toPercentEncoding(password) + " " + password.toHtmlEscaped().toUtf8() +
                                         " " + escaped.toUtf8()));
        QString errString;
        // With the page put in front these are four posts that fail, and a fifth that succeeds
        // follows, so the files hold the traces of each kind of outcome.
        for (const Answer& answer : answers) {
            f.server.setHandler([answer](const Request&) { return answer; });
            f.send(RBNSpot(), errString, password);
        }
        f.server.setHandler(spotlite::Accepted);
        f.send(RBNSpot(), errString, password);

        const QStringList files = f.folder.files();
        // Makes sure that the log most likely to show the password was written; without it the
        // loop could pass for lack of files.
        QVERIFY(files.contains(QStringLiteral("GatewayServerResponseLog.txt")));
        for (const QString& name : files) {
            const QString text = QString::fromUtf8(f.folder.read(name));
            for (const QString& form :
                 {password, QString::fromLatin1(QUrl::toPercentEncoding(password)), password.toHtmlEscaped(), escaped})
                QVERIFY2(!text.contains(form), qPrintable(name));
        }
    }

    // The same password in different spellings. The sign & is 38 in decimal and 26 in hex, and =
    // is 61 or 3D. Leading zeros, the case of the hex digits and the kind of notation must not
    // matter, and one password may mix several of them.
    void password_maskedInEveryWayAPageWritesIt_data() {
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("decimal reference, a leading zero") << QByteArray("S3cret&#038;Pw=1");
        QTest::newRow("two decimal references") << QByteArray("S3cret&#38;Pw&#61;1");
        QTest::newRow("hex reference") << QByteArray("S3cret&#x26;Pw=1");
        QTest::newRow("upper-case hex, many zeros") << QByteArray("S3cret&#X000026;Pw&#x3d;1");
        // Letters and digits can be written as references too: 83 is S, 80 is P and 49 is 1.
        // Looking for the special signs alone would miss this one.
        QTest::newRow("references of letters too") << QByteArray("&#83;3cret&#x26;&#80;w=&#49;");
        QTest::newRow("named reference and percent-encoding") << QByteArray("S3cret&amp;Pw%3D1");
        // Here the P ends the number, and it still belongs to the password.
        QTest::newRow("reference without its semicolon") << QByteArray("S3cret&#38Pw=1");
    }
    void password_maskedInEveryWayAPageWritesIt() {
        QFETCH(QByteArray, shown);
        Fixture f;
        f.server.setHandler([shown](const Request&) {
            // Shown twice, so a mask that stops after the first hit fails. The signs around it
            // must survive, which shows that the mask covers the password and nothing next to it.
            return spotlite::Failed("<input name=password value=\"" + shown + "\"> and again: " + shown + ".");
        });
        QString errString;
        f.send(RBNSpot(), errString, QStringLiteral("S3cret&Pw=1"));
        const QString log = QString::fromUtf8(f.responseLog());
        QVERIFY2(log.contains(QStringLiteral("value=\"********\"> and again: ********.")), qPrintable(log));
        // These four letters stand in plain form in every row, so finding them would mean that
        // part of the password was left over.
        QVERIFY(!log.contains(QStringLiteral("cret")));
    }

    // XXX stands for the speed, YYY for the signal, ZZZ for the spotter and MMM for the mode.
    void rbnSpot_commentFromTheTemplate_data() {
        QTest::addColumn<QString>("commentTemplate");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<float>("speed");
        QTest::addColumn<float>("signal");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QByteArray>("postedMode");
        const QString cw = QStringLiteral("CW");
        QTest::newRow("default template")
            << DefaultSpotCommentTemplate << cw << 22.0f << 12.0f
            << QStringLiteral("CQ CQ at 22 wpm. S/N=12 dB at DL8LAS {Via Cairnlink}") << QByteArray("cw");
        // Every occurrence of a token is replaced. Both numbers are exact as floats, so they print
        // without a tail of digits.
        QTest::newRow("tokens twice, fractions in their shortest form")
            << QStringLiteral("XXX/XXX YYY/YYY ZZZ ZZZ") << cw << 17.5f << 3.25f
            << QStringLiteral("17.5/17.5 3.25/3.25 DL8LAS DL8LAS") << QByteArray("cw");
        // For a CW spot a 0 means that the value is not known, and a question mark takes its
        // place.
        QTest::newRow("no speed or S/N") << QStringLiteral("XXX wpm YYY dB") << cw << 0.0f << 0.0f
                                         << QStringLiteral("? wpm ? dB") << QByteArray("cw");
        QTest::newRow("tokens in lower case stay") << QStringLiteral("xxx yyy zzz mmm") << cw << 22.0f << 12.0f
                                                   << QStringLiteral("xxx yyy zzz mmm") << QByteArray("cw");
        // The cut comes after the tokens have been replaced: the text up to the blank behind
        // DL8LAS has 58 characters, so two more are kept from the brace on.
        QTest::newRow("cut to 60 characters")
            << QStringLiteral("CQ CQ CQ at XXX wpm heard with S/N=YYY dB by skimmer ZZZ {Via Cairnlink}") << cw << 22.0f
            << 12.0f << QStringLiteral("CQ CQ CQ at 22 wpm heard with S/N=12 dB by skimmer DL8LAS {V")
            << QByteArray("cw");
        // The comment names the real mode while the form posts data. A negative signal is a normal
        // value here and is printed with its sign.
        QTest::newRow("FT8: the digital template, an S/N below the noise, posted as data")
            << DefaultDigitalSpotCommentTemplate << QStringLiteral("FT8") << 0.0f << -12.0f
            << QStringLiteral("FT8 at -12 dB {Via Cairnlink}") << QByteArray("data");
        // Unlike in the CW row, a signal of 0 is a real reading for FT4 and is printed as 0. The
        // speed of 0 still becomes a question mark.
        QTest::newRow("FT4 at 0 dB, the mode in the CW template")
            << QStringLiteral("MMM XXX wpm YYY dB") << QStringLiteral("FT4") << 0.0f << 0.0f
            << QStringLiteral("FT4 ? wpm 0 dB") << QByteArray("data");
    }
    void rbnSpot_commentFromTheTemplate() {
        QFETCH(QString, commentTemplate);
        QFETCH(QString, mode);
        QFETCH(float, speed);
        QFETCH(float, signal);
        QFETCH(QString, comment);
        QFETCH(QByteArray, postedMode);
        Fixture f;
        SpotPtr spot = RBNSpot();
        spot->ModeString = mode;
        spot->Speed = speed;
        spot->SignalToNoiseRatio = signal;
        // The blanks must not reach the comment, as the expected texts above have none around the
        // spotter.
        spot->Spotter = QStringLiteral(" DL8LAS ");
        QString errString;
        QCOMPARE(SendRBNSpotToSotawatch(f.submitter, Login, Password, commentTemplate, spot, errString),
                 int(SubmissionAccepted));
        // The finished comment is stored in the spot, in place of whatever was there, and the form
        // then carries it without outer blanks.
        QCOMPARE(spot->Comment, comment);
        const QByteArray body = f.server.requests().at(0).body;
        QCOMPARE(spotlite::FormValue(body, "comments"), comment.trimmed());
        QCOMPARE(spotlite::FormValue(body, "mode"), QString::fromLatin1(postedMode));
    }

    void rbnSpot_otherThanAnAlertMatchedCQSpot_isRefusedWithALogLine_data() {
        QTest::addColumn<bool>("rbn");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("line");
        // The log line writes true as -1 and false as 0. Each row fails one of the three
        // conditions and meets the other two.
        QTest::newRow("not from RBN") << false << true << QStringLiteral("CQ")
                                      << QStringLiteral("isRBN%=0, isMatched%=-1, theSpotTypeString$=CQ");
        // The type is trimmed and put in capitals before it is compared and logged, so this spot
        // is refused only for its missing alert.
        QTest::newRow("no alert") << true << false << QStringLiteral(" cq ")
                                  << QStringLiteral("isRBN%=-1, isMatched%=0, theSpotTypeString$=CQ");
        QTest::newRow("a beacon") << true << true << QStringLiteral("BEACON")
                                  << QStringLiteral("isRBN%=-1, isMatched%=-1, theSpotTypeString$=BEACON");
    }
    void rbnSpot_otherThanAnAlertMatchedCQSpot_isRefusedWithALogLine() {
        QFETCH(bool, rbn);
        QFETCH(bool, matched);
        QFETCH(QString, type);
        QFETCH(QString, line);
        Fixture f;
        SpotPtr spot = RBNSpot();
        spot->Origin = rbn ? SpotOrigin::RBN : SpotOrigin::Sotawatch;
        spot->IsMatchedToAlert = matched;
        spot->SpotTypeString = type;
        QString errString;
        QCOMPARE(SendRBNSpotToSotawatch(f.submitter, Login, Password, QStringLiteral("XXX"), spot, errString),
                 int(SubmissionInvalidSpot));
        QCOMPARE(f.server.connections(), 0);
        // Unlike the plain send, which leaves no file for an invalid spot, this refusal writes one
        // line to the event log. The gateway spot log is not touched, as no attempt to send was
        // made.
        QCOMPARE(f.eventLog().size(), 1);
        QVERIFY(f.eventLog().at(0).endsWith(QStringLiteral("SendRBNSpotToSotawatch - Input data validation failed: ") +
                                            line));
        QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("GatewaySpotLog.txt"))));
    }
};

// A separate test program with its own main function, so it can be run without the other tests.
QTEST_GUILESS_MAIN(TestSpotliteSubmitter)
#include "TestSpotliteSubmitter.moc"
