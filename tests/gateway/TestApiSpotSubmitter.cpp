// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/ApiSpotSubmitter.h"
#include "settings/HiddenSettings.h"
#include "signon/SotaSignOn.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/OidcTestProvider.h"
#include "support/RecordingMonitorView.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// The usual good spot of these tests. The comment has braces to show that they reach the API
// unchanged. Designated initializers must keep the order in which the fields are declared.
SpotPtr Spot40m() {
    return MakeSpot({.Comment = QStringLiteral("CQ at 22 wpm {Via Cairnlink}"),
                     .FrequencyInMhz = 7.032f,
                     .ModeString = QStringLiteral("CW"),
                     .Station = QStringLiteral("G4ABC/P"),
                     .SummitDesignator = QStringLiteral("G/LD-003")});
}

// The logs end their lines with CR LF. Skipping empty parts drops the piece after the final line
// end, so last() is the last line written.
QStringList LinesOf(const QByteArray& file) {
    return QString::fromUtf8(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A folder, a sign-on signed in at the provider, and the submitter posting to the provider's
// stand-in of the SOTA API.
struct Fixture {
    // The order of these members matters. They are built from top to bottom, so the password store
    // exists before the sign-on, and settings and sign-on before the submitter that is given both.
    // They are destroyed in reverse, so the folder outlives the rest.
    TempAppFolder folder;
    InMemoryPasswordStore passwords;
    RecordingMonitorView view;
    HiddenSettings settings;
    SotaSignOn signOn{passwords};
    ApiSpotSubmitter submitter{settings, signOn};
    // How many posts the provider, shared by all tests, had already received when this fixture was
    // ready; newPosts skips that many.
    int postsBefore = 0;

    // Points both the sign-in and the SOTA API at the one provider. The client can be changed to
    // sign in as one that may not post.
    Fixture(OidcTestProvider& provider, const QString& client = OidcTestProvider::ClientId) {
        settings.prvURLSOTAAPI = provider.issuer();
        settings.prvRBNConnectionTimeout = 5;
        QString error;
        // The sign-on must know issuer, client and file before the provider can sign it in.
        signOn.Configure(provider.issuer(), client, folder.file(QStringLiteral("Tarnlight.INI")), 5, error);
        const QString failure = provider.signIn(signOn, view);
        // A failed sign-in only prints its reason here and the test goes on, so look for this
        // warning first when a submission check fails.
        if (!failure.isEmpty())
            qWarning("sign-in failed: %s", qPrintable(failure));
        // Counted last, when the sign-in is over, so that just the test's own posts count as new.
        postsBefore = provider.posts().size();
    }

    int send(const SpotPtr& spot, QString& errString) {
        // The login boxes play no part here.
        return submitter.SendSpotToSotawatch(QString(), QString(), spot, errString);
    }
};

} // namespace

// Lets an answer be the type of a test column and be fetched with QFETCH. The macro must stand
// outside any namespace.
Q_DECLARE_METATYPE(TestHttpServer::Answer)

class TestApiSpotSubmitter : public QObject {
    Q_OBJECT

    std::unique_ptr<OidcTestProvider> m_provider;
    // Valid only from initTestCase to cleanupTestCase; outside that span the pointer is empty.
    OidcTestProvider& provider() { return *m_provider; }

    // The posts the stand-in received since the fixture was made.
    QJsonArray newPosts(const Fixture& f) {
        // This is a copy, so removing from it leaves the provider's own record whole. With 3 posts
        // before the fixture and 5 now, the last 2 are returned.
        QJsonArray posts = provider().posts();
        for (int n = 0; n < f.postsBefore; ++n)
            posts.removeFirst();
        return posts;
    }

private slots:
    // Runs once before the tests. If the provider can't start, this check fails and Qt Test skips
    // the tests, which all need it.
    void initTestCase() {
        m_provider = std::make_unique<OidcTestProvider>();
        QVERIFY2(m_provider->started(), qPrintable(m_provider->startError()));
    }
    void cleanupTestCase() { m_provider.reset(); }

    void post_sendsTheSpotValuesAsJsonWithBothTokens() {
        Fixture f(provider());
        QCOMPARE(f.signOn.state(), SotaSignOn::State::SignedIn);
        QString error;
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionAccepted));
        QCOMPARE(error, QString());

        const QJsonArray posts = newPosts(f);
        QCOMPARE(posts.size(), 1);
        const QJsonObject post = posts.at(0).toObject();
        QVERIFY(post.value(QLatin1String("tokenValid")).toBool());
        QCOMPARE(post.value(QLatin1String("contentType")).toString(), QStringLiteral("application/json"));
        TokenSet tokens;
        // Asked for after the post, yet these are the tokens the post used: they were new at
        // sign-in and there was no reason to refresh them in between.
        QVERIFY(f.signOn.CurrentTokens(tokens, error));
        // The two tokens travel separately: the access token as the bearer of the authorization
        // header, the id token in a place of its own.
        QCOMPARE(post.value(QLatin1String("authorization")).toString(), QStringLiteral("Bearer ") + tokens.accessToken);
        QCOMPARE(post.value(QLatin1String("idToken")).toString(), tokens.idToken);
        QCOMPARE(OidcTestProvider::BodyOf(post),
                 OidcTestProvider::ExpectedSpotBody(QStringLiteral("CQ at 22 wpm {Via Cairnlink}")));

        // The gateway logs tell the outcome; no file holds a token.
        const QStringList spotLog = LinesOf(f.folder.read(QStringLiteral("GatewaySpotLog.txt")));
        QCOMPARE(spotLog.last(), QStringLiteral("Spot submission succeeded."));
        const QByteArray responses = f.folder.read(QStringLiteral("GatewayServerResponseLog.txt"));
        // Matches compact JSON, with no blank after the colon, so a change to indented output in
        // the log would fail here.
        QVERIFY(responses.contains("\"activatorCallsign\":\"G4ABC/P\""));
        QVERIFY(responses.contains("HTTP 201"));
        // Looks through every file in the folder for all three tokens, so a new log or settings
        // file is covered without a change here. On failure the file's name is printed.
        for (const QString& name : f.folder.files())
            for (const QString& token : {tokens.accessToken, tokens.idToken, tokens.refreshToken})
                QVERIFY2(!f.folder.read(name).contains(token.toUtf8()), qPrintable(name));
    }

    // FT8 and FT4 spots go to the API with the mode it gives all data modes.
    void post_ofAnFT8Spot_givesTheDataMode() {
        Fixture f(provider());
        SpotPtr spot = Spot40m();
        spot->ModeString = QStringLiteral("FT8");
        QString error;
        QCOMPARE(f.send(spot, error), int(SubmissionAccepted));
        const QJsonArray posts = newPosts(f);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(OidcTestProvider::BodyOf(posts.at(0).toObject()).value(QLatin1String("mode")).toString(),
                 QStringLiteral("data"));
    }

    void post_afterTheAccessTokenRanOut_refreshesFirst() {
        // Has to exist before the fixture, so that the sign-in already dates its tokens by this
        // clock. It is handed to nobody and works by being there.
        FixedClock clock{QDateTime::currentDateTime()};
        Fixture f(provider());
        QString error;
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionAccepted));
        // Taken after the first post, so the requests made for signing in don't count; only the
        // difference matters.
        const int tokenRequests = provider().tokenRequests();
        // An hour later the access token (good for 300 s) has run out.
        clock.advanceSeconds(3600);
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionAccepted));
        // Just one more token request: the token is renewed before the post, not after a refusal.
        // The two posts below confirm it, as a refusal would have added a third.
        QCOMPARE(provider().tokenRequests(), tokenRequests + 1);
        const QJsonArray posts = newPosts(f);
        QCOMPARE(posts.size(), 2);
        QVERIFY(posts.at(0).toObject().value(QLatin1String("authorization")) !=
                posts.at(1).toObject().value(QLatin1String("authorization")));
        QVERIFY(posts.at(1).toObject().value(QLatin1String("tokenValid")).toBool());
    }

    void post_refusedWithUnauthorized_refreshesAndTriesOnceMore() {
        Fixture f(provider());
        const int tokenRequests = provider().tokenRequests();
        // The next post is answered with 401, and the one after it in the usual way with 201.
        provider().script({401});
        QString error;
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionAccepted));
        const QJsonArray posts = newPosts(f);
        QCOMPARE(posts.size(), 2);
        QCOMPARE(posts.at(0).toObject().value(QLatin1String("status")).toInt(), 401);
        QCOMPARE(posts.at(1).toObject().value(QLatin1String("status")).toInt(), 201);
        // The second try must carry a new token, although the first one had not run out by the
        // clock.
        QVERIFY(posts.at(0).toObject().value(QLatin1String("authorization")) !=
                posts.at(1).toObject().value(QLatin1String("authorization")));
        QCOMPARE(provider().tokenRequests(), tokenRequests + 1);

        // Refused again after the refresh: no third try.
        provider().script({401, 401});
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionNotSignedIn));
        // Two posts from the first send and two from this one: the first try and the one after the
        // refresh.
        QCOMPARE(newPosts(f).size(), 4);
        QVERIFY2(error.contains(QStringLiteral("HTTP 401")), qPrintable(error));
        // The provider is shared, so an answer left in the script would go to the next test's
        // post.
        provider().script({});
    }

    // Here the refresh itself fails. The post gets 401, the refresh token is no longer accepted,
    // and so there is no second post, unlike in the test before.
    void post_refusedAfterTheSignInWasRevoked_failsClearlyWithoutRetrying() {
        Fixture f(provider());
        TokenSet tokens;
        QString error;
        QVERIFY(f.signOn.CurrentTokens(tokens, error));
        provider().revoke(tokens.refreshToken);
        provider().script({401});
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionNotSignedIn));
        QVERIFY2(error.contains(QStringLiteral("sign in again")), qPrintable(error));
        QCOMPARE(f.signOn.state(), SotaSignOn::State::SignInAgain);
        // The submitter keeps the text of its last failure, so asking by status gives the same
        // words as the send did.
        QCOMPARE(f.submitter.DescribeStatus(SubmissionNotSignedIn), error);

        // Later posts fail at once, with the same text, and ask nobody.
        const int tokenRequests = provider().tokenRequests();
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionNotSignedIn));
        QVERIFY(error.contains(QStringLiteral("sign in again")));
        // Still the one post from the first send; the second one never left the program.
        QCOMPARE(newPosts(f).size(), 1);
        QCOMPARE(provider().tokenRequests(), tokenRequests);
        // A post that fails without being sent is logged all the same.
        QCOMPARE(LinesOf(f.folder.read(QStringLiteral("GatewaySpotLog.txt"))).last(), error);
    }

    // The sign-in works but the client lacks the right to post. A new token would not change that,
    // so there is one post, no second try, and a status of its own.
    void post_ofAClientThatMayNotPost_saysSo() {
        Fixture f(provider(), OidcTestProvider::ReadOnlyClientId);
        QString error;
        QCOMPARE(f.send(Spot40m(), error), int(SubmissionNotPermitted));
        QVERIFY2(error.contains(QStringLiteral("client id or the SOTA account may not post")), qPrintable(error));
        QCOMPARE(f.submitter.DescribeStatus(SubmissionNotPermitted), error);
        QCOMPARE(newPosts(f).size(), 1);
    }

    void post_answeredOtherwise_data() {
        QTest::addColumn<TestHttpServer::Answer>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The reason in the answer's body is added after the HTTP status, which tells the user
        // more than the number could.
        QTest::newRow("refused with a reason")
            << TestHttpServer::Answer::withStatus(400, "Frequency out of band\nat line 3") << int(SubmissionFailed)
            << "Spot sumission failed (HTTP 400): Frequency out of band";
        QTest::newRow("server error") << TestHttpServer::Answer::withStatus(500) << int(SubmissionFailed)
                                      << "Spot sumission failed (HTTP 500)";
        // A 307 asks for the same POST at the new address, so following it would send the spot and
        // its tokens there. The status must be reported as it is; nothing useful answers at the
        // target, so following would give another result.
        QTest::newRow("redirect not followed") << TestHttpServer::Answer::redirect("http://127.0.0.1:1/api/spots", 307)
                                               << int(SubmissionFailed) << "Spot sumission failed (HTTP 307)";
        // The only row that has to wait for the timeout set in the test below.
        QTest::newRow("no answer") << TestHttpServer::Answer::hang() << int(SubmissionTimedOut)
                                   << "Spot sumission failed, timeout.";
        // The connection closes partway through the body. That must not pass for an accepted spot,
        // and it has a status apart from a plain refusal.
        QTest::newRow("broken off") << TestHttpServer::Answer::closeMidBody("{\"id\":1234567890}")
                                    << int(SubmissionTransferError) << "Submission failed, protocol error.";
    }

    void post_answeredOtherwise() {
        QFETCH(TestHttpServer::Answer, answer);
        QFETCH(int, status);
        QFETCH(QString, text);
        Fixture f(provider());
        TestHttpServer api;
        api.setAnswer("/api/spots", answer);
        // Changed after the fixture is built: the sign-in stays with the provider and only the
        // posting goes to this second server. It works because the submitter reads the settings
        // when it sends.
        f.settings.prvURLSOTAAPI = api.url(QString());
        // Shorter than the fixture's 5 seconds to keep the row without an answer quick.
        f.settings.prvRBNConnectionTimeout = 2;
        QString error;
        const int result = f.send(Spot40m(), error);
        QCOMPARE(result, status);
        // Some failures give their text in error, others only through their status. Either way the
        // result is what the log must end with.
        const QString described = error.isEmpty() ? f.submitter.DescribeStatus(result) : error;
        QVERIFY2(described.startsWith(text), qPrintable(described));
        // None of these outcomes leads to a second try. After a timeout the API may already have
        // the spot, and a repeat could post it twice.
        QCOMPARE(api.requestsFor("/api/spots").size(), 1);
        QCOMPARE(LinesOf(f.folder.read(QStringLiteral("GatewaySpotLog.txt"))).last(), described);
    }

    void post_ofASpotWithoutValues_isNotSent() {
        Fixture f(provider());
        QString error;
        // Frequency, mode and callsign are those of the good spot, but the summit lacks its
        // association, LD-003 instead of G/LD-003, and there is no comment. The spot is turned
        // down before anything goes out.
        QCOMPARE(f.send(MakeSpot({.FrequencyInMhz = 7.032f,
                                  .ModeString = QStringLiteral("CW"),
                                  .Station = QStringLiteral("G4ABC/P"),
                                  .SummitDesignator = QStringLiteral("LD-003")}),
                        error),
                 int(SubmissionInvalidSpot));
        QCOMPARE(newPosts(f).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestApiSpotSubmitter)
#include "TestApiSpotSubmitter.moc"
