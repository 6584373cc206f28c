// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "settings/SettingsCatalogue.h"
#include "signon/SotaSignOn.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/OidcTestProvider.h"
#include "support/RecordingMonitorView.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
constexpr int TimeoutSeconds = 10;

// A port nothing listens on: a provider that is down.
QString ClosedAddress() {
    // Port 0 lets the system pick a free port. The number is read while the server still listens;
    // the server closes on return, and the address then leads nowhere.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("http://127.0.0.1:") + QString::number(server.serverPort());
}
} // namespace

// Runs SotaSignOn against a test provider that is started once and shared by the tests. A test
// makes its own folder, password store and sign-on, calls configure(), signs in by browser or
// device code, then looks at the state, the tokens, the store and the files. The provider's
// request count runs on from test to test, so it is compared with a number noted earlier in the
// same test.
class TestSotaSignOn : public QObject {
    Q_OBJECT

    std::unique_ptr<OidcTestProvider> m_provider;

    // Usable from initTestCase() until cleanupTestCase(), which destroys the provider.
    OidcTestProvider& provider() { return *m_provider; }

    // A sign-on of the test client for the folder's settings file.
    void configure(SotaSignOn& signOn, const TempAppFolder& folder, const QString& client = OidcTestProvider::ClientId,
                   const QString& issuer = QString()) {
        QString error;
        // An empty issuer stands for the test provider's, since a default argument cannot call a
        // member function of the object. A failing QVERIFY2 leaves this helper alone: the calling
        // test is marked as failed but runs on.
        QVERIFY2(signOn.Configure(issuer.isEmpty() ? provider().issuer() : issuer, client,
                                  folder.file(QStringLiteral("Tarnlight.INI")), TimeoutSeconds, error),
                 qPrintable(error));
    }

    // The token endpoint's next answer: this error.
    void scriptTokenError(const char* error) {
        // For "slow_down" the body is {"error":"slow_down"} with status 400. One answer is queued;
        // the request after it gets the provider's regular answer, on which the device sign-in
        // test relies.
        provider().script({}, {QJsonObject{{QStringLiteral("status"), 400},
                                           {QStringLiteral("body"),
                                            QStringLiteral("{\"error\":\"%1\"}").arg(QLatin1String(error))}}});
    }

    // No file of the folder holds a token.
    static void verifyNoTokenInFiles(const TempAppFolder& folder, const QStringList& tokens) {
        // Looks for the plain bytes of the token, so a scrambled copy does not count. An empty
        // token would be found in any file and fail the check, so a missing token cannot pass
        // unnoticed. The failure message names the file and not the token.
        for (const QString& name : folder.files())
            for (const QString& token : tokens)
                QVERIFY2(!folder.read(name).contains(token.toUtf8()), qPrintable(name));
    }

private slots:
    void initTestCase() {
        m_provider = std::make_unique<OidcTestProvider>();
        // A failure here keeps QtTest from running the tests, which would otherwise all fail for
        // lack of a provider.
        QVERIFY2(m_provider->started(), qPrintable(m_provider->startError()));
    }
    void cleanupTestCase() { m_provider.reset(); }

    // Follows one sign-in from the browser request to the stored token, then starts a second
    // SotaSignOn on the same store and folder as a later run of the program would.
    void browserSignIn_keepsTheRefreshTokenInTheStoreAndShowsTheCallsign() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        RecordingMonitorView view;
        SotaSignOn signOn(passwords);
        configure(signOn, folder);
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedOut);

        // Compared with an empty string rather than tested as a flag, so that a text returned by a
        // failed sign-in shows up in the test output.
        QCOMPARE(provider().signIn(signOn, view), QString());
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedIn);
        QCOMPARE(signOn.Callsign(), QString::fromLatin1(OidcTestProvider::Callsign));
        QCOMPARE(signOn.StatusText(), QStringLiteral("Signed in to SOTA as G4TST"));

        // The browser was sent to the provider with a PKCE challenge and a loopback return.
        const QUrlQuery query{QUrl(view.opened.last())};
        QCOMPARE(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
        // A SHA-256 digest has 32 bytes, which makes 43 characters in unpadded base64url.
        QCOMPARE(query.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
        // The address is percent-encoded inside the query; decoding it fully lets the prefix be
        // compared as plain text. The port is left out of the comparison because it can differ
        // between runs.
        QVERIFY(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)
                    .startsWith(QStringLiteral("http://127.0.0.1:")));
        QVERIFY(query.queryItemValue(QStringLiteral("state")).size() >= 16);

        // Only the refresh token is kept, in the secret store; no file holds any token.
        QCOMPARE(passwords.secrets.size(), 1);
        const QString refreshToken = passwords.secrets.begin().value();
        TokenSet tokens;
        QString error;
        QVERIFY(signOn.CurrentTokens(tokens, error));
        QCOMPARE(tokens.refreshToken, refreshToken);
        verifyNoTokenInFiles(folder, {tokens.accessToken, tokens.idToken, refreshToken});

        // A later run takes the sign-in up from the store.
        SotaSignOn later(passwords);
        // Configure alone brings the state to SignedIn, with no browser. The access token was in
        // neither the store nor a file, so CurrentTokens below has to fetch a new one with the
        // refresh token.
        configure(later, folder);
        QCOMPARE(later.state(), SotaSignOn::State::SignedIn);
        QVERIFY(later.CurrentTokens(tokens, error));
        QCOMPARE(later.Callsign(), QString::fromLatin1(OidcTestProvider::Callsign));
    }

    void browserSignIn_withoutSecretStore_keepsTheTokenScrambledInAnOwnerOnlyFile() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        // Set before the sign-on is made, so that it never sees a working store.
        passwords.available = false;
        RecordingMonitorView view;
        SotaSignOn signOn(passwords);
        configure(signOn, folder);
        QCOMPARE(provider().signIn(signOn, view), QString());
        TokenSet tokens;
        QString error;
        QVERIFY(signOn.CurrentTokens(tokens, error));
        // The plain tokens must be absent although the next check finds the key in the settings
        // file: what stands there is a changed form of the refresh token.
        verifyNoTokenInFiles(folder, {tokens.accessToken, tokens.idToken, tokens.refreshToken});
        QVERIFY(folder.read(QStringLiteral("Tarnlight.INI")).contains("SOTARefreshToken="));
        // Masks the permissions down to reading by group and others; nothing may be left. The
        // owner's own permissions are not compared.
        QCOMPARE(QFile::permissions(folder.file(QStringLiteral("Tarnlight.INI"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QCOMPARE(EventLogMessages(folder).filter(QStringLiteral("No secret store")).size(), 1);

        // Saving the settings keeps it, and a later run takes it up.
        Controls controls;
        // -1 means success. The Controls are fresh and were never given the token, so the key can
        // remain only if saving carries it over from the file.
        QCOMPARE(SaveSettings(folder.file(QStringLiteral("Tarnlight.INI")), controls, passwords, error), -1);
        QVERIFY(folder.read(QStringLiteral("Tarnlight.INI")).contains("SOTARefreshToken="));
        SotaSignOn later(passwords);
        configure(later, folder);
        // Succeeds only if the scrambled token can be turned back into one the provider accepts.
        QVERIFY(later.CurrentTokens(tokens, error));
    }

    void accessToken_isRefreshedShortlyBeforeItRunsOut() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        RecordingMonitorView view;
        // The clock is not passed to the sign-on, so it must exist before the sign-in for the
        // expiry to be reckoned by it. It is moved by hand below and the test needs no real
        // waiting.
        FixedClock clock{QDateTime::currentDateTime()};
        SotaSignOn signOn(passwords);
        configure(signOn, folder);
        QCOMPARE(provider().signIn(signOn, view), QString());
        TokenSet first;
        TokenSet second;
        QString error;
        QVERIFY(signOn.CurrentTokens(first, error));
        const int requests = provider().tokenRequests();

        // Still good for four minutes: the same tokens, no request.
        clock.advanceSeconds(60);
        QVERIFY(signOn.CurrentTokens(second, error));
        QCOMPARE(second.accessToken, first.accessToken);
        QCOMPARE(provider().tokenRequests(), requests);

        // Within a minute of its end (the provider gives 300 s): refreshed.
        clock.advanceSeconds(200);
        QVERIFY(signOn.CurrentTokens(second, error));
        QVERIFY(second.accessToken != first.accessToken);
        QCOMPARE(provider().tokenRequests(), requests + 1);
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedIn);
    }

    void revokedRefreshToken_asksForANewSignInOnceAndThenStaysQuiet() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        RecordingMonitorView view;
        SotaSignOn signOn(passwords);
        configure(signOn, folder);
        QCOMPARE(provider().signIn(signOn, view), QString());
        // Revokes at the provider alone; the sign-on still holds the token and learns of it from
        // the refused refresh.
        provider().revoke(passwords.secrets.begin().value());
        // Made after the sign-in, so that it counts just the change caused by the refusal.
        QSignalSpy changed(&signOn, &SotaSignOn::stateChanged);

        QString error;
        QVERIFY(!signOn.Refresh(error));
        QCOMPARE(signOn.state(), SotaSignOn::State::SignInAgain);
        QVERIFY(error.contains(QStringLiteral("sign in again")));
        QCOMPARE(signOn.StatusText(), QStringLiteral("Sign in again: SOTA no longer accepts the sign-in"));
        QCOMPARE(changed.size(), 1);
        // A refused token is also removed from the store, or the next run would start out with it.
        QVERIFY(passwords.secrets.isEmpty());

        // Nothing more is asked of the provider until the user signs in again.
        const int requests = provider().tokenRequests();
        TokenSet tokens;
        for (int attempt = 0; attempt < 3; ++attempt)
            QVERIFY(!signOn.CurrentTokens(tokens, error));
        QCOMPARE(provider().tokenRequests(), requests);

        // The same object must recover: SignInAgain stops refreshes, not a new sign-in.
        QCOMPARE(provider().signIn(signOn, view), QString());
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedIn);
    }

    void signOut_revokesTheRefreshToken() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        RecordingMonitorView view;
        SotaSignOn signOn(passwords);
        configure(signOn, folder);
        QCOMPARE(provider().signIn(signOn, view), QString());
        // Taken before the sign-out, so the refresh token is still at hand after the original
        // store has been emptied.
        const InMemoryPasswordStore before = passwords;

        signOn.SignOut();
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedOut);
        QVERIFY(passwords.secrets.isEmpty());

        // The token the sign-out forgot is no good any more, wherever a copy of it was.
        InMemoryPasswordStore copy = before;
        SotaSignOn elsewhere(copy);
        // Uses the same folder because the store's entry is named after it; with another one the
        // copied token would not be found.
        configure(elsewhere, folder);
        QString error;
        QVERIFY(!elsewhere.Refresh(error));
        // SignInAgain, not SignedOut, shows that a token was found and that the provider turned it
        // down.
        QCOMPARE(elsewhere.state(), SotaSignOn::State::SignInAgain);
    }

    // The failure column is a piece of the message the sign-in must end with; the row's tag
    // selects the way the test makes it fail.
    void browserSignIn_failures_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the user refuses") << "refused";
        QTest::newRow("wrong state") << "state";
        QTest::newRow("redirect never comes") << "in time";
        // The provider shows its error page and never sends the browser back.
        QTest::newRow("unknown client") << "in time";
    }

    void browserSignIn_failures() {
        QFETCH(QString, failure);
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        RecordingMonitorView view;
        SotaSignOn signOn(passwords);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        configure(signOn, folder, tag == u"unknown client" ? QStringLiteral("nobody") : OidcTestProvider::ClientId);
        QSignalSpy finished(&signOn, &SotaSignOn::browserSignInFinished);
        QString error;
        const bool noReturn = tag == u"redirect never comes" || tag == u"unknown client";
        // Starting returns at once and the result comes later by signal. Rows where no redirect
        // arrives get a limit of 1 s to keep the test short; the others get 60 s, so that the
        // limit does not end them before the failure they are about.
        QVERIFY(signOn.StartBrowserSignIn(view, error, noReturn ? 1000 : 60000));
        if (tag == u"wrong state") {
            // The provider's redirect, its state replaced, as another sign-in's would be.
            QUrl redirect(provider().browse(view.opened.last(), false).value(QLatin1String("redirect")).toString());
            QUrlQuery query(redirect);
            // Adding alone would leave two state values in the query, the right one among them.
            query.removeAllQueryItems(QStringLiteral("state"));
            query.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
            redirect.setQuery(query);
            QNetworkAccessManager network;
            QNetworkReply* reply = network.get(QNetworkRequest(redirect));
            // Waits with the event loop running, which the network reply needs to make progress.
            QVERIFY(QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000));
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
            delete reply;
        } else if (tag == u"redirect never comes") {
            // 5 s leaves ample room for the 1 s limit given above.
            QVERIFY(finished.wait(5000));
        } else {
            // The user aborts on the provider's page: it sends the browser back with an error.
            provider().browse(view.opened.last(), true, tag == u"the user refuses");
        }
        // The signal may already have come while browsing or waiting, and wait() reports new
        // signals only; so the count is looked at first.
        QVERIFY(finished.size() == 1 || finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        const QString message = finished.at(0).at(1).toString();
        QVERIFY2(message.contains(failure), qPrintable(message));
        // A failed first sign-in goes back to SignedOut; SignInAgain is for a sign-in that once
        // worked.
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedOut);
        QVERIFY(passwords.secrets.isEmpty());
    }

    void providerDown_saysSoAndStaysSignedOut() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        RecordingMonitorView view;
        SotaSignOn signOn(passwords);
        // configure() checks for success, so Configure must accept an address that does not
        // answer; the failure shows when a sign-in starts.
        configure(signOn, folder, OidcTestProvider::ClientId, ClosedAddress());
        QString error;
        QVERIFY(!signOn.StartBrowserSignIn(view, error));
        QVERIFY2(error.contains(QStringLiteral("did not answer")), qPrintable(error));
        // The provider is asked before the browser is opened, so the user is not sent to a dead
        // page.
        QVERIFY(view.opened.isEmpty());
        std::function<void(const QString&)> tell = [](const QString&) {};
        QVERIFY(!signOn.SignInOnDevice(tell, error));
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedOut);
    }

    // In each row one value is bad and the other good, so a refusal can be put down to the one
    // named by the tag.
    void configure_refusesABadClientIdOrAddress_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("client");
        QTest::newRow("empty client id") << "https://sso.example.org"
                                         << "";
        QTest::newRow("blank in client id") << "https://sso.example.org"
                                            << "tarn light";
        QTest::newRow("line break in client id") << "https://sso.example.org"
                                                 << "tarnlight\r\nX-Evil: 1";
        // Trimming would turn this into a good id; the row demands a refusal instead.
        QTest::newRow("tab in client id") << "https://sso.example.org"
                                          << "tarnlight\t";
        QTest::newRow("address not web") << "ftp://sso.example.org"
                                         << "tarnlight";
        QTest::newRow("address empty") << ""
                                       << "tarnlight";
    }

    void configure_refusesABadClientIdOrAddress() {
        QFETCH(QString, issuer);
        QFETCH(QString, client);
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        // Puts a kept sign-in under the name the sign-on uses for this folder: "SOTARefreshToken
        // ", then the absolute path. A refused Configure must neither take it up nor delete it; if
        // the naming changes, this line must follow.
        passwords.secrets.insert(QStringLiteral("SOTARefreshToken ") + QDir(folder.path()).absolutePath(),
                                 QStringLiteral("kept"));
        SotaSignOn signOn(passwords);
        QString error;
        QVERIFY(!signOn.Configure(issuer, client, folder.file(QStringLiteral("Tarnlight.INI")), 5, error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedOut);
        TokenSet tokens;
        QVERIFY(!signOn.CurrentTokens(tokens, error));
        QCOMPARE(passwords.secrets.size(), 1);
    }

    void deviceSignIn_pollsUntilTheUserFinished() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        SotaSignOn signOn(passwords);
        configure(signOn, folder);
        // The provider first asks to poll more slowly; the sign-in goes on.
        scriptTokenError("slow_down");
        QStringList told;
        const int requests = provider().tokenRequests();
        // Plays the user: called from within SignInOnDevice, it cuts the code out of the message
        // and enters it at the provider. It depends on the wording "enter the code " coming right
        // before the code.
        std::function<void(const QString&)> tell = [&](const QString& text) {
            told.append(text);
            const QString code = text.section(QStringLiteral("enter the code "), 1).trimmed();
            provider().enterDeviceCode(code);
        };
        QString error;
        QVERIFY2(signOn.SignInOnDevice(tell, error), qPrintable(error));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.at(0).contains(provider().issuer() + QStringLiteral("/device")));
        // Two polls: the scripted slow_down, then the one that brings the tokens. The user was
        // still told just once.
        QCOMPARE(provider().tokenRequests(), requests + 2);
        QCOMPARE(signOn.Callsign(), QString::fromLatin1(OidcTestProvider::Callsign));
        QCOMPARE(passwords.secrets.size(), 1);
    }

    void deviceSignIn_refusedByTheUser_fails() {
        TempAppFolder folder;
        InMemoryPasswordStore passwords;
        SotaSignOn signOn(passwords);
        configure(signOn, folder);
        // The first poll already brings the refusal, so no code has to be entered and tell can do
        // nothing.
        scriptTokenError("access_denied");
        std::function<void(const QString&)> tell = [](const QString&) {};
        QString error;
        QVERIFY(!signOn.SignInOnDevice(tell, error));
        // The provider's error name has to reach the message.
        QVERIFY2(error.contains(QStringLiteral("access_denied")), qPrintable(error));
        QCOMPARE(signOn.state(), SotaSignOn::State::SignedOut);
        QVERIFY(passwords.secrets.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSotaSignOn)
#include "TestSotaSignOn.moc"
