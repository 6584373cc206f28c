// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signon/LoopbackListener.h"
#include "signon/Pkce.h"
#include "signon/ProviderEndpoints.h"
#include "signon/SignOnHttp.h"
#include "signon/TokenAnswer.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace tarnlight {

class MonitorView;
class PasswordStore;
class RefreshTokenStore;

// The user's sign-in to the SOTA single sign-on (an OpenID Connect provider) on behalf of the
// gateway: signing in through the browser (authorization code with PKCE and a loopback redirect)
// or on a terminal (the device authorization grant), keeping the tokens, refreshing the access
// token shortly before it runs out, and signing out. The refresh token is kept in the secret
// store; access and ID tokens only in memory. No token is ever written to a log.
class SotaSignOn : public QObject {
    Q_OBJECT

public:
    enum class State {
        SignedOut,
        SignedIn,
        // The provider refused the kept sign-in (revoked or expired): nothing is tried until the
        // user signs in again.
        SignInAgain,
    };

    explicit SotaSignOn(PasswordStore& passwords, QObject* parent = nullptr);
    ~SotaSignOn() override;

    // Where to sign in and as which client, the settings file whose folder the kept sign-in belongs
    // to, and how long each request to the provider may take. Takes up the sign-in kept there.
    // False, with the reason, for an issuer that is no web address or a client id that is empty or
    // holds blanks or control characters; the sign-on then stays signed out.
    bool Configure(const QString& issuer, const QString& clientId, const QString& settingsPath, int timeoutSeconds,
                   QString& errorText);

    State state() const { return m_state; }
    // The callsign of the signed-in account, once an ID token told it.
    QString Callsign() const { return m_callsign; }
    // One line for the window: who is signed in, or what to do.
    QString StatusText() const;

    // Starts a browser sign-in: opens the provider's sign-in page through the view and listens for
    // the redirect for at most listenLimitMs. browserSignInFinished tells how it ended. False, with
    // the reason, when it could not start.
    bool StartBrowserSignIn(MonitorView& view, QString& errorText,
                            int listenLimitMs = LoopbackListener::DefaultTimeLimitMs);

    // Signs in with the device authorization grant: tells the user (through tell) the address and
    // the code, then polls the provider at the interval it gives until the user has finished, the
    // code ran out or the provider refused. Blocks, letting events run.
    bool SignInOnDevice(const std::function<void(const QString&)>& tell, QString& errorText);

    // The tokens for a request, refreshed first when the access token runs out within a minute.
    bool CurrentTokens(TokenSet& tokens, QString& errorText);
    // Refreshes the tokens now (the posting endpoint no longer took the access token).
    bool Refresh(QString& errorText);
    // Forgets the sign-in, revoking the refresh token where the provider offers revocation.
    void SignOut();

signals:
    void stateChanged();
    void browserSignInFinished(bool signedIn, const QString& message);

private:
    bool ensureEndpoints(QString& errorText);
    // Reads a token answer of a sign-in or a refresh and, only when all of it is good, takes it.
    TokenOutcome takeTokenAnswer(const HttpAnswer& answer, bool signingIn, QString& errorText);
    HttpAnswer postForm(const QString& url, const QList<QPair<QString, QString>>& fields);
    void exchangeCode(const QString& code);
    void releaseListener();
    QString scope() const;
    void setState(State state);

    PasswordStore& m_passwords;
    QNetworkAccessManager m_network;
    std::unique_ptr<RefreshTokenStore> m_store;
    QString m_issuer;
    QString m_clientId;
    // Why the last Configure left the sign-on unusable.
    QString m_configureError = QStringLiteral("No SOTA client id is set.");
    int m_timeoutSeconds = 30;
    bool m_haveEndpoints = false;
    ProviderEndpoints m_endpoints;
    TokenSet m_tokens;
    QString m_callsign;
    State m_state = State::SignedOut;
    // The browser sign-in under way.
    std::unique_ptr<LoopbackListener> m_listener;
    ProofKey m_proofKey;
    QString m_redirectUri;
};

} // namespace tarnlight
