// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/SotaSignOn.h"

#include "signon/IdToken.h"
#include "signon/RefreshTokenStore.h"
#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/MonitorView.h"
#include "util/SystemProxyFactory.h"
#include "util/Wait.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace tarnlight {

namespace {
// The access token is refreshed this long before it runs out, so that no post carries one that
// expires on its way.
constexpr qint64 RefreshMarginSeconds = 60;
// Device sign-in: the poll interval when the provider names none, its ceiling, and what each
// "slow_down" adds.
constexpr int DefaultPollSeconds = 5;
constexpr int MaxPollSeconds = 60;
constexpr int SlowDownSeconds = 5;
const QString DeviceGrant = QStringLiteral("urn:ietf:params:oauth:grant-type:device_code");
const QString LogName = QStringLiteral("SOTA sign-in");

// One to 200 characters from '!' to '~', so empty text fails, and so does text with a space in it
// or a letter beyond ASCII.
bool IsClientId(const QString& text) {
    static const QRegularExpression visibleAscii(QStringLiteral("^[!-~]{1,200}$"));
    return visibleAscii.match(text).hasMatch();
}

// A reason as a sentence of its own.
QString Capitalized(QString text) {
    // Empty text has no first character to read. The reasons from ReadTokenAnswer begin in lower
    // case: "the sign-on provider..." becomes "The sign-on provider...".
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// Meant for the two states without a sign-in; callers check for SignedIn first. SignInAgain gets
// its own text because there was a sign-in and the provider ended it.
QString NotSignedInText(SotaSignOn::State state) {
    return state == SotaSignOn::State::SignInAgain
               ? QStringLiteral("SOTA no longer accepts the sign-in: sign in again (\"Sign In to SOTA...\").")
               : QStringLiteral("Not signed in to SOTA (\"Sign In to SOTA...\" on the RBN Gateway tab).");
}

void Log(const QString& text) {
    WriteToEventLog(QString(), LogName + QStringLiteral(" - ") + text);
}
} // namespace

// The password store is held by reference, and Configure hands it on to the token store, so it
// must outlive this object. The network manager takes ownership of the proxy factory, hence no
// delete here.
SotaSignOn::SotaSignOn(PasswordStore& passwords, QObject* parent) : QObject(parent), m_passwords(passwords) {
    m_network.setProxyFactory(new SystemProxyFactory);
}

// Defined here because the header only forward-declares RefreshTokenStore, and the unique_ptr
// needs the complete type to destroy it.
SotaSignOn::~SotaSignOn() = default;

// Drops everything that belonged to the former settings before checking the new ones, so a failure
// leaves no tokens, callsign or store behind. It sends no request: the endpoints are fetched on
// first use. A null m_store afterwards is what marks the sign-on as unusable.
bool SotaSignOn::Configure(const QString& issuer, const QString& clientId, const QString& settingsPath,
                           int timeoutSeconds, QString& errorText) {
    m_listener.reset();
    m_tokens = TokenSet{};
    m_callsign.clear();
    // The endpoints belong to the issuer, so ensureEndpoints must fetch them again after a change.
    m_haveEndpoints = false;
    m_store.reset();
    m_issuer.clear();
    m_clientId.clear();
    // Zero or a negative number of seconds becomes 1.
    m_timeoutSeconds = std::max(timeoutSeconds, 1);
    State state = State::SignedOut;
    const QUrl issuerUrl(issuer.trimmed(), QUrl::StrictMode);
    if (!issuerUrl.isValid() || (issuerUrl.scheme() != u"https" && issuerUrl.scheme() != u"http") ||
        issuerUrl.host().isEmpty()) {
        errorText = QStringLiteral("The SOTA sign-on address is not a web address: ") + issuer.trimmed().left(200);
    } else if (!IsClientId(clientId)) {
        errorText = clientId.isEmpty() ? QStringLiteral("No SOTA client id is set.")
                                       : QStringLiteral("The SOTA client id may hold no blanks or line breaks.");
    } else {
        // The issuer is trimmed, but the client id is taken as it stands: a blank at its start or
        // end has already failed IsClientId.
        m_issuer = issuer.trimmed();
        m_clientId = clientId;
        m_store = std::make_unique<RefreshTokenStore>(m_passwords, settingsPath);
        // A kept refresh token alone counts as signed in. There is no access token or callsign
        // yet; the first CurrentTokens call refreshes and brings both.
        m_tokens.refreshToken = m_store->Read();
        if (!m_tokens.refreshToken.isEmpty())
            state = State::SignedIn;
    }
    // Kept for later calls: ensureEndpoints and CurrentTokens give this reason again as long as
    // there is no store.
    if (!m_store)
        m_configureError = errorText;
    // Set last, so that whoever hears stateChanged finds the tokens and the store already in
    // place.
    setState(state);
    return m_store != nullptr;
}

QString SotaSignOn::StatusText() const {
    switch (m_state) {
    case State::SignedIn:
        // The callsign is empty between Configure and the first good token answer, even with a
        // kept sign-in.
        return m_callsign.isEmpty() ? QStringLiteral("Signed in to SOTA")
                                    : QStringLiteral("Signed in to SOTA as ") + m_callsign;
    case State::SignInAgain:
        return QStringLiteral("Sign in again: SOTA no longer accepts the sign-in");
    case State::SignedOut:
        break;
    }
    return QStringLiteral("Not signed in to SOTA");
}

// Must succeed before anything reads m_endpoints. A success is kept until the next Configure; a
// failure is not, so the next call asks the provider again.
bool SotaSignOn::ensureEndpoints(QString& errorText) {
    if (!m_store) {
        errorText = m_configureError;
        return false;
    }
    if (!m_haveEndpoints)
        m_haveEndpoints = FetchProviderEndpoints(m_network, m_issuer, m_timeoutSeconds, m_endpoints, errorText);
    if (!m_haveEndpoints)
        errorText = Capitalized(errorText);
    return m_haveEndpoints;
}

// Reads m_endpoints, so call it after ensureEndpoints. The offline_access scope is how OpenID
// Connect asks for a refresh token; it is requested only where the provider's endpoints say it is
// known.
QString SotaSignOn::scope() const {
    return m_endpoints.offlineAccess ? QStringLiteral("openid offline_access") : QStringLiteral("openid");
}

// The client names itself by the client_id field in each form; no client secret is sent. A failure
// to connect comes back as an answer with status 0, not as an exception or a signal.
HttpAnswer SotaSignOn::postForm(const QString& url, const QList<QPair<QString, QString>>& fields) {
    return ExchangeAndWait(m_network, url, "POST",
                           {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}},
                           FormBody(fields), m_timeoutSeconds);
}

// The common end of browser sign-in, device polling and refresh. The steps go from parsing to the
// ID token check to the store, and the members change only after all three succeed, so a failed
// attempt leaves an earlier sign-in as it was.
TokenOutcome SotaSignOn::takeTokenAnswer(const HttpAnswer& answer, bool signingIn, QString& errorText) {
    if (!answer.answered()) {
        errorText = QStringLiteral("The SOTA sign-on did not answer (") + answer.error + u')';
        return TokenOutcome::Failed;
    }
    // A sign-in starts from an empty set, so a refresh token missing from the answer is noticed
    // and not filled in from an earlier account. A refresh starts from a copy of the held tokens,
    // because its answer may leave some out.
    TokenSet tokens = signingIn ? TokenSet{} : m_tokens;
    const TokenOutcome outcome =
        ReadTokenAnswer(answer.status, answer.body, clock().UTCNow(), signingIn, tokens, errorText);
    if (outcome != TokenOutcome::Issued) {
        errorText = Capitalized(errorText);
        return outcome;
    }
    IdTokenClaims claims;
    // When a refresh answer brought no new ID token, this reads the held one again, and the
    // callsign is taken from it. A refresh token is required in both cases, since without one the
    // sign-in would end with its access token.
    if (!ReadIdToken(tokens.idToken, m_endpoints.issuer, m_clientId, claims, errorText) ||
        tokens.refreshToken.isEmpty()) {
        // If both checks fail, the missing refresh token is the reason reported.
        if (tokens.refreshToken.isEmpty())
            errorText = QStringLiteral("the token answer holds no refresh token");
        errorText = QStringLiteral("The SOTA sign-on's answer is not usable: ") + errorText;
        return TokenOutcome::Failed;
    }
    // The store is written only when the provider handed out a different refresh token; a refresh
    // that keeps the old one skips the write. A failed write returns before m_tokens is replaced.
    if (tokens.refreshToken != m_tokens.refreshToken && !m_store->Write(tokens.refreshToken)) {
        errorText = QStringLiteral("The SOTA sign-in could not be kept in the secret store or the settings file.");
        return TokenOutcome::Failed;
    }
    m_tokens = tokens;
    m_callsign = claims.callsign.toUpper();
    // Told even when already signed in: the callsign may be new.
    m_state = State::SignedIn;
    emit stateChanged();
    return TokenOutcome::Issued;
}

// True means only that the browser was opened. The rest runs from the listener's signals:
// codeReceived leads to exchangeCode, failed to the handler below, and both end in
// browserSignInFinished.
bool SotaSignOn::StartBrowserSignIn(MonitorView& view, QString& errorText, int listenLimitMs) {
    if (!ensureEndpoints(errorText))
        return false;
    if (m_endpoints.authorization.isEmpty()) {
        errorText = m_endpoints.deviceAuthorization.isEmpty()
                        ? QStringLiteral("The SOTA sign-on offers neither a browser sign-in nor a device sign-in.")
                        : QStringLiteral("The SOTA sign-on offers no browser sign-in; run \"tarnlight --sign-in\" "
                                         "in a terminal instead.");
        return false;
    }
    // The same value goes to the listener and into the address. The provider hands it back with
    // the redirect, which ties the return to this sign-in.
    const QString state = RandomUrlSafeText(16);
    // Replaces the listener of a browser sign-in still under way, which is thereby given up.
    m_listener = std::make_unique<LoopbackListener>();
    if (!m_listener->Listen(state, listenLimitMs)) {
        errorText = QStringLiteral("No port on 127.0.0.1 could be opened for the sign-in's return.");
        m_listener.reset();
        return false;
    }
    m_proofKey = MakeProofKey();
    // Asked for after Listen has succeeded, and kept because the token request must repeat exactly
    // the redirect address given in the sign-in page's address.
    m_redirectUri = m_listener->RedirectUri();
    // Connected before the browser opens, so that no outcome can arrive unheard.
    connect(m_listener.get(), &LoopbackListener::codeReceived, this, &SotaSignOn::exchangeCode);
    connect(m_listener.get(), &LoopbackListener::failed, this, [this](const QString& reason) {
        releaseListener();
        Log(QStringLiteral("Browser sign-in failed: ") + reason);
        emit browserSignInFinished(false, QStringLiteral("The SOTA sign-in failed: ") + reason + u'.');
    });
    QUrl address(m_endpoints.authorization);
    // Starts from the query the endpoint may already carry: with "?a=b" the result is
    // "?a=b&response_type=code...". An empty query would drop those items.
    QUrlQuery query(address);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), m_clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), m_redirectUri);
    query.addQueryItem(QStringLiteral("scope"), scope());
    query.addQueryItem(QStringLiteral("state"), state);
    // Only the challenge travels through the browser; the verifier stays in m_proofKey until
    // exchangeCode sends it.
    query.addQueryItem(QStringLiteral("code_challenge"), m_proofKey.challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    address.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!view.OpenInViewer(address.toString(QUrl::FullyEncoded))) {
        // A plain reset will do here, since none of the listener's signals is being handled at
        // this point.
        m_listener.reset();
        errorText = QStringLiteral("The browser could not be opened for the SOTA sign-in.");
        return false;
    }
    return true;
}

// For handlers of the listener's own signals, where deleting the sender at once would pull it away
// beneath its running code.
void SotaSignOn::releaseListener() {
    // It is still telling its outcome: it goes once that is over, and a new sign-in started
    // meanwhile gets a listener of its own.
    if (m_listener)
        m_listener.release()->deleteLater();
}

// Second half of the browser sign-in. The provider compares redirect_uri and code_verifier with
// the address and challenge sent earlier, so both must come from the same StartBrowserSignIn call
// as the code.
void SotaSignOn::exchangeCode(const QString& code) {
    releaseListener();
    const HttpAnswer answer =
        postForm(m_endpoints.token, {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                     {QStringLiteral("code"), code},
                                     {QStringLiteral("redirect_uri"), m_redirectUri},
                                     {QStringLiteral("client_id"), m_clientId},
                                     {QStringLiteral("code_verifier"), m_proofKey.verifier}});
    m_proofKey = ProofKey{};
    QString errorText;
    const bool signedIn = takeTokenAnswer(answer, true, errorText) == TokenOutcome::Issued;
    Log(signedIn ? QStringLiteral("Signed in as ") + m_callsign
                 : QStringLiteral("Browser sign-in failed: ") + errorText);
    // On success stateChanged has already been emitted by takeTokenAnswer, so a receiver sees the
    // new state and callsign before this signal.
    emit browserSignInFinished(signedIn, signedIn ? StatusText() + u'.' : errorText);
}

// Read errorText only when this returns false: each unfinished poll writes to it, and a later
// success may leave that text there.
bool SotaSignOn::SignInOnDevice(const std::function<void(const QString&)>& tell, QString& errorText) {
    if (!ensureEndpoints(errorText))
        return false;
    if (m_endpoints.deviceAuthorization.isEmpty()) {
        errorText = QStringLiteral("The SOTA sign-on offers no device sign-in; sign in from the window's RBN Gateway "
                                   "tab instead.");
        return false;
    }
    const HttpAnswer started = postForm(m_endpoints.deviceAuthorization, {{QStringLiteral("client_id"), m_clientId},
                                                                          {QStringLiteral("scope"), scope()}});
    // A body that is not JSON gives an empty object, so the texts come out empty and the expiry 0,
    // and the check below catches it without a parse test of its own.
    const QJsonObject device = QJsonDocument::fromJson(started.body).object();
    const QString deviceCode = device.value(QLatin1String("device_code")).toString();
    const QString userCode = device.value(QLatin1String("user_code")).toString();
    const QString address = device.value(QLatin1String("verification_uri")).toString();
    const int expiresIn = device.value(QLatin1String("expires_in")).toInt();
    if (!started.ok() || deviceCode.isEmpty() || userCode.isEmpty() || !QUrl(address).isValid() || address.isEmpty() ||
        expiresIn <= 0) {
        // Three cases: a good status with fields missing, a refusal with its status and a short
        // piece of the body, and no answer at all with the network's reason.
        errorText = started.ok() ? QStringLiteral("The SOTA sign-on's device answer lacks the code, the address or "
                                                  "the expiry.")
                                 : QStringLiteral("The SOTA sign-on refused the device sign-in (") +
                                       (started.answered() ? QStringLiteral("HTTP ") + QString::number(started.status) +
                                                                 QStringLiteral(", ") + AnswerSummary(started.body)
                                                           : started.error) +
                                       u')';
        return false;
    }
    // A missing interval becomes 5 seconds, 0 becomes 1 and 90 becomes 60.
    int interval = std::clamp(device.value(QLatin1String("interval")).toInt(DefaultPollSeconds), 1, MaxPollSeconds);
    tell(QStringLiteral("To sign in to SOTA, open ") + address + QStringLiteral(" in a browser and enter the code ") +
         userCode);
    const QDeadlineTimer expiry(std::chrono::seconds{expiresIn});
    while (!expiry.hasExpired()) {
        // The condition never holds, so this is a pause of one interval that lets events run. It
        // comes before the poll, so the expiry is checked ahead of the pause: with a 12 second
        // code and an interval of 5, polls fall at about 5, 10 and 15 seconds, the last one after
        // the expiry.
        WaitUntil([] { return false; }, interval);
        const HttpAnswer answer = postForm(m_endpoints.token, {{QStringLiteral("grant_type"), DeviceGrant},
                                                               {QStringLiteral("device_code"), deviceCode},
                                                               {QStringLiteral("client_id"), m_clientId}});
        switch (takeTokenAnswer(answer, true, errorText)) {
        case TokenOutcome::Issued:
            Log(QStringLiteral("Signed in on this device as ") + m_callsign);
            return true;
        case TokenOutcome::Pending:
            continue;
        case TokenOutcome::SlowDown:
            // The longer interval holds for the polls that follow: 5 becomes 10, then 15, and 58
            // would become 60.
            interval = std::min(interval + SlowDownSeconds, MaxPollSeconds);
            continue;
        case TokenOutcome::Expired:
            break;
        case TokenOutcome::Refused:
        // A poll without a usable answer, such as one that timed out, ends the sign-in just as a
        // refusal does.
        case TokenOutcome::Failed:
            Log(QStringLiteral("Device sign-in failed: ") + errorText);
            return false;
        }
        // Reached only by Expired, whose own break leaves just the switch; this one leaves the
        // loop for the message shared with the local expiry.
        break;
    }
    errorText = QStringLiteral("The code ran out before the sign-in was finished; run the sign-in again.");
    Log(QStringLiteral("Device sign-in failed: the code ran out"));
    return false;
}

bool SotaSignOn::CurrentTokens(TokenSet& tokens, QString& errorText) {
    if (!m_store) {
        errorText = m_configureError;
        return false;
    }
    if (m_state != State::SignedIn) {
        errorText = NotSignedInText(m_state);
        return false;
    }
    // An empty access token is the normal case after Configure. With an expiry of 12:10:00 the
    // held token is still given out at 12:08:59, and from 12:09:00 on it is refreshed first.
    if (m_tokens.accessToken.isEmpty() || clock().UTCNow().secsTo(m_tokens.accessExpires) <= RefreshMarginSeconds) {
        if (!Refresh(errorText))
            return false;
    }
    tokens = m_tokens;
    return true;
}

// Asks the provider whatever time the access token has left. Only a Refused outcome ends the
// sign-in; after any other failure the state stays SignedIn and a later call can try again.
bool SotaSignOn::Refresh(QString& errorText) {
    if (m_state != State::SignedIn) {
        errorText = NotSignedInText(m_state);
        return false;
    }
    if (!ensureEndpoints(errorText))
        return false;
    const HttpAnswer answer =
        postForm(m_endpoints.token, {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                                     {QStringLiteral("refresh_token"), m_tokens.refreshToken},
                                     {QStringLiteral("client_id"), m_clientId}});
    const TokenOutcome outcome = takeTokenAnswer(answer, false, errorText);
    if (outcome == TokenOutcome::Issued)
        return true;
    if (outcome == TokenOutcome::Refused) {
        // A sign-in the provider refused stays refused: forget it, and ask nothing until the user
        // signs in again.
        Log(QStringLiteral("The provider refused the kept sign-in; sign in again"));
        // Otherwise the next Configure would take up the refused token as a sign-in.
        m_store->Write(QString());
        m_tokens = TokenSet{};
        m_callsign.clear();
        setState(State::SignInAgain);
        // Must follow setState, because the text is chosen by the new state.
        errorText = NotSignedInText(m_state);
    }
    return false;
}

void SotaSignOn::SignOut() {
    m_listener.reset();
    if (m_store && !m_tokens.refreshToken.isEmpty()) {
        QString ignored;
        // Revocation is a courtesy to the provider: neither missing endpoints nor its answer stops
        // the local sign-in from being forgotten. The request needs the refresh token, so it comes
        // before the tokens are cleared.
        if (ensureEndpoints(ignored) && !m_endpoints.revocation.isEmpty())
            postForm(m_endpoints.revocation, {{QStringLiteral("token"), m_tokens.refreshToken},
                                              {QStringLiteral("token_type_hint"), QStringLiteral("refresh_token")},
                                              {QStringLiteral("client_id"), m_clientId}});
        m_store->Write(QString());
        Log(QStringLiteral("Signed out"));
    }
    m_tokens = TokenSet{};
    m_callsign.clear();
    setState(State::SignedOut);
}

// Emits only on a real change, and after the assignment, so that slots calling state() get the new
// value.
void SotaSignOn::setState(State state) {
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

} // namespace tarnlight
