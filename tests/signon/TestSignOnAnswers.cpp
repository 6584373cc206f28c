// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/IdToken.h"
#include "signon/Pkce.h"
#include "signon/ProviderEndpoints.h"
#include "signon/TokenAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace tarnlight;

namespace {
// Has no trailing slash, while discovery() passes it with one added; the "full" row is usable only
// because the two spellings count as the same issuer.
const QString Issuer = QStringLiteral("https://sso.example.org/realms/SOTA");
const QString Client = QStringLiteral("tarnlight");

// Gives the form a token segment has: URL alphabet, no padding. The text is encoded as it is, so
// rows can also wrap something that is not JSON.
QString Part(const QByteArray& json) {
    return QString::fromLatin1(json.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The third segment is the same text for any payload, so a row can alter the claims without
// signing anything. The rows test the splitting, the encoding and the claims.
QString Token(const QByteArray& payload) {
    return Part("{\"alg\":\"RS256\",\"typ\":\"JWT\"}") + u'.' + Part(payload) + QStringLiteral(".c2lnbmF0dXJl");
}

// Rows below derive from this by replacing text, so quotes and spacing matter: if a searched text
// no longer occurs here, the replacement does nothing and the row tests a good token. The client
// is one of two audiences, which makes the good row cover the list form.
const QByteArray GoodClaims = "{\"iss\":\"https://sso.example.org/realms/SOTA\",\"aud\":[\"tarnlight\",\"account\"],"
                              "\"sub\":\"f81d4fae\",\"exp\":1797000000,\"callsign\":\"g4abc\"}";
} // namespace

// Checks the readers of provider answers on literal text, with no provider and no network. A slot
// ending in _data fills the table for the slot of the same name, which runs once per row and
// fetches the columns by name. Besides the result, the tests look at what a refused answer leaves
// behind: an error text, and the caller's earlier values where it had some.
class TestSignOnAnswers : public QObject {
    Q_OBJECT

private slots:
    // A fixed pair pins the derivation itself; fresh keys are random, so for them the test can
    // check just their length, that they differ, and that the two halves belong together.
    void proofKey_challengeIsTheS256OfTheVerifier() {
        // The example pair of the PKCE definition.
        QCOMPARE(ProofKeyChallenge(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
        const ProofKey first = MakeProofKey();
        const ProofKey second = MakeProofKey();
        // 43 is the shortest verifier PKCE allows, and the length of 32 bytes in unpadded
        // base64url: 256 bits / 6 bits, rounded up.
        QCOMPARE(first.verifier.size(), 43);
        QVERIFY(first.verifier != second.verifier);
        QCOMPARE(first.challenge, ProofKeyChallenge(first.verifier));
    }

    // The usable column is the expected result and also tells whether the error stays empty. The
    // two address columns count in usable rows alone; refused rows leave them blank.
    void discovery_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("authorization");
        QTest::addColumn<QString>("device");
        const QByteArray issuer = "\"issuer\":\"https://sso.example.org/realms/SOTA\"";
        QTest::newRow("full") << "{" + issuer +
                                     ",\"authorization_endpoint\":\"https://sso.example.org/auth\",\"token_endpoint\":"
                                     "\"https://sso.example.org/token\",\"device_authorization_endpoint\":"
                                     "\"https://sso.example.org/device\"}"
                              << true << "https://sso.example.org/auth"
                              << "https://sso.example.org/device";
        // The other two endpoints are optional: they come back empty and the document is still
        // usable.
        QTest::newRow("token endpoint only")
            << "{" + issuer + ",\"token_endpoint\":\"https://sso.example.org/t\"}" << true << ""
            << "";
        // The issuer matches here, so the absent token endpoint alone makes the document unusable.
        QTest::newRow("no token endpoint")
            << "{" + issuer + ",\"authorization_endpoint\":\"https://sso.example.org/auth\"}" << false << ""
            << "";
        // The token endpoint is well formed, which leaves the issuer as the one ground for
        // refusal.
        QTest::newRow("another issuer")
            << QByteArray("{\"issuer\":\"https://evil.example.org\",\"token_endpoint\":\"https://evil.example.org/t\"}")
            << false << ""
            << "";
        // A valid URL, but its scheme is not one of the web, and that is enough to refuse the
        // document.
        QTest::newRow("endpoint not a web address")
            << "{" + issuer + ",\"token_endpoint\":\"file:///etc/passwd\"}" << false << ""
            << "";
        QTest::newRow("endpoint not a string") << "{" + issuer + ",\"token_endpoint\":7}" << false << ""
                                               << "";
        QTest::newRow("not JSON") << QByteArray("<html>Service unavailable</html>") << false << ""
                                  << "";
        // Parses as JSON, unlike the row before, but is not an object.
        QTest::newRow("array") << QByteArray("[]") << false << ""
                               << "";
    }

    void discovery() {
        QFETCH(QByteArray, document);
        QFETCH(bool, usable);
        QFETCH(QString, authorization);
        QFETCH(QString, device);
        ProviderEndpoints endpoints;
        // A marker: a refused document must leave the endpoints the caller already had, so this
        // has to survive the call.
        endpoints.token = QStringLiteral("kept");
        QString error;
        QCOMPARE(ReadDiscoveryDocument(document, Issuer + u'/', endpoints, error), usable);
        QCOMPARE(error.isEmpty(), usable);
        if (!usable) {
            QCOMPARE(endpoints.token, QStringLiteral("kept"));
            return;
        }
        QCOMPARE(endpoints.authorization, authorization);
        QCOMPARE(endpoints.deviceAuthorization, device);
    }

    // An empty callsign means the token must be refused; idToken() derives the expected result
    // from it, so a row needs no separate flag.
    void idToken_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("callsign");
        QTest::newRow("good") << Token(GoodClaims) << "g4abc";
        // JWT lets the audience be a single string as well as a list; both forms have to be
        // accepted.
        QTest::newRow("audience as text")
            << Token(QByteArray(GoodClaims).replace("[\"tarnlight\",\"account\"]", "\"tarnlight\"")) << "g4abc";
        // Both segments decode well; the count alone is wrong.
        QTest::newRow("two parts") << Part("{}") + u'.' + Part(GoodClaims) << "";
        QTest::newRow("four parts") << Token(GoodClaims) + QStringLiteral(".x") << "";
        // Sections 0 to 1 are header and payload. The added dot makes three parts again, the last
        // one empty, so this is not the "two parts" case.
        QTest::newRow("no signature") << Token(GoodClaims).section(u'.', 0, 1) + u'.' << "";
        QTest::newRow("padded") << Part("{}") + u'.' + Part(GoodClaims) + QStringLiteral("==.sig") << "";
        // The slash and plus sign belong to plain base64, not to the URL alphabet. The plus sign
        // is appended so that the row has a foreign character even if the encoded claims hold no
        // underscore to replace.
        QTest::newRow("standard alphabet")
            << Part("{}") + u'.' + Part(GoodClaims).replace(u'_', u'/') + u'+' + QStringLiteral(".sig") << "";
        QTest::newRow("payload not JSON") << Part("{}") + u'.' + Part("callsign=G4ABC") + QStringLiteral(".sig") << "";
        // The payload is good, so this row fails only if the header is parsed too.
        QTest::newRow("header not JSON") << Part("hdr") + u'.' + Part(GoodClaims) + QStringLiteral(".sig") << "";
        QTest::newRow("other issuer") << Token(QByteArray(GoodClaims).replace("sso.example.org", "sso.example.net"))
                                      << "";
        // The list still holds "account", so an audience that is merely present does not do: the
        // client must be in it.
        QTest::newRow("other client") << Token(QByteArray(GoodClaims).replace("\"tarnlight\"", "\"other\"")) << "";
        // Renaming the key takes the claim away and keeps the JSON valid; the callsign row below
        // does the same.
        QTest::newRow("no expiry") << Token(QByteArray(GoodClaims).replace("\"exp\"", "\"xp\"")) << "";
        QTest::newRow("no callsign") << Token(QByteArray(GoodClaims).replace("\"callsign\"", "\"name\"")) << "";
        QTest::newRow("callsign with markup") << Token(QByteArray(GoodClaims).replace("g4abc", "<b>G4ABC</b>")) << "";
        QTest::newRow("callsign as number") << Token(QByteArray(GoodClaims).replace("\"g4abc\"", "4")) << "";
    }

    void idToken() {
        QFETCH(QString, token);
        QFETCH(QString, callsign);
        IdTokenClaims claims;
        QString error;
        QCOMPARE(ReadIdToken(token, Issuer, Client, claims, error), !callsign.isEmpty());
        // Also covers refused tokens: the expected callsign is then empty, so the reader must not
        // hand out a claim from a token it turns down.
        QCOMPARE(claims.callsign, callsign);
        QCOMPARE(error.isEmpty(), !callsign.isEmpty());
    }

    // signingIn is true for the answer to a new sign-in and false for a refresh, where less is
    // required of the provider. Outcomes travel as int, a type QFETCH knows without registration.
    void tokenAnswer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signingIn");
        QTest::addColumn<int>("outcome");
        const auto issued = int(TokenOutcome::Issued);
        const auto failed = int(TokenOutcome::Failed);
        // Values end in 2 here and in 1 in the set held before, so a comparison shows which of the
        // two a token came from.
        const QByteArray all = "{\"access_token\":\"A2\",\"token_type\":\"Bearer\",\"expires_in\":300,\"id_token\":"
                               "\"I2\",\"refresh_token\":\"R2\"}";
        QTest::newRow("issued") << 200 << all << true << issued;
        // A refresh answer may leave out both tokens; the old ones then stay in use. The
        // lower-case "bearer" shows that the token type is compared without regard to case.
        QTest::newRow("refresh keeps refresh and id token")
            << 200 << QByteArray("{\"access_token\":\"A2\",\"token_type\":\"bearer\",\"expires_in\":300}") << false
            << issued;
        // What suffices for a refresh fails here, because a sign-in needs the id token.
        QTest::newRow("sign-in without id token")
            << 200 << QByteArray("{\"access_token\":\"A2\",\"token_type\":\"Bearer\",\"expires_in\":300}") << true
            << failed;
        QTest::newRow("no access token") << 200 << QByteArray("{\"token_type\":\"Bearer\",\"expires_in\":300}") << false
                                         << failed;
        QTest::newRow("no expiry") << 200 << QByteArray("{\"access_token\":\"A2\",\"token_type\":\"Bearer\"}") << false
                                   << failed;
        QTest::newRow("expiry as text")
            << 200 << QByteArray("{\"access_token\":\"A2\",\"token_type\":\"Bearer\",\"expires_in\":\"300\"}") << false
            << failed;
        QTest::newRow("not bearer") << 200 << QByteArray(all).replace("Bearer", "MAC") << true << failed;
        QTest::newRow("not JSON") << 200 << QByteArray("access_token=A2&expires_in=300") << false << failed;
        // From here a 400 has no single outcome: the error name in the body decides between
        // Refused, Pending, SlowDown and Expired.
        QTest::newRow("revoked") << 400 << QByteArray("{\"error\":\"invalid_grant\"}") << false
                                 << int(TokenOutcome::Refused);
        QTest::newRow("pending") << 400 << QByteArray("{\"error\":\"authorization_pending\"}") << true
                                 << int(TokenOutcome::Pending);
        QTest::newRow("slow down") << 400 << QByteArray("{\"error\":\"slow_down\"}") << true
                                   << int(TokenOutcome::SlowDown);
        QTest::newRow("code ran out") << 400 << QByteArray("{\"error\":\"expired_token\"}") << true
                                      << int(TokenOutcome::Expired);
        QTest::newRow("server error page") << 502 << QByteArray("<html>Bad gateway</html>") << false << failed;
        // The bare word is a known error name, but outside a JSON object it does not count and the
        // outcome is Failed, not Refused.
        QTest::newRow("error not JSON") << 400 << QByteArray("invalid_grant") << false << failed;
    }

    void tokenAnswer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, signingIn);
        QFETCH(int, outcome);
        // The time of receipt is handed in, so the expiry can be checked exactly: 18:00:00 plus
        // 300 s is 18:05:00.
        const QDateTime received(QDate(2026, 12, 19), QTime(18, 0), Qt::UTC);
        const TokenSet before{QStringLiteral("A1"), QStringLiteral("I1"), QStringLiteral("R1"), received};
        TokenSet tokens = before;
        QString error;
        QCOMPARE(int(ReadTokenAnswer(status, body, received, signingIn, tokens, error)), outcome);
        // Waiting outcomes such as Pending are held to the same rule as failures: an error text is
        // given and the tokens stay as they were.
        if (outcome != int(TokenOutcome::Issued)) {
            QVERIFY(!error.isEmpty());
            QCOMPARE(tokens.accessToken, before.accessToken);
            QCOMPARE(tokens.refreshToken, before.refreshToken);
            return;
        }
        QCOMPARE(tokens.accessToken, QStringLiteral("A2"));
        QCOMPARE(tokens.accessExpires, received.addSecs(300));
        // Relies on the table: the issued row with signingIn carries new tokens, the one without
        // carries none. A new issued row must keep that pairing or these two lines expect the
        // wrong value.
        QCOMPARE(tokens.idToken, signingIn ? QStringLiteral("I2") : QStringLiteral("I1"));
        QCOMPARE(tokens.refreshToken, signingIn ? QStringLiteral("R2") : QStringLiteral("R1"));
    }
};

QTEST_GUILESS_MAIN(TestSignOnAnswers)
#include "TestSignOnAnswers.moc"
