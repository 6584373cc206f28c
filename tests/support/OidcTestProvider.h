// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace tarnlight {
class SotaSignOn;
}

namespace tarnlight::test {

class RecordingMonitorView;

// The sign-on tests' real OpenID Connect provider (the npm package oidc-provider, configured in
// support/oidc/server.mjs) on 127.0.0.1 and a free port, with a stand-in for the SOTA API's
// POST /api/spots that checks each post's tokens against it. Started by the constructor, stopped
// by the destructor. The /test/ routes let a test play the user's browser and script answers.
class OidcTestProvider {
public:
    // The client that may post, and one the stand-in refuses (403).
    static constexpr const char* ClientId = "tarnlight-test";
    static constexpr const char* ReadOnlyClientId = "tarnlight-readonly";
    // The callsign of the test account.
    static constexpr const char* Callsign = "G4TST";

    OidcTestProvider();
    ~OidcTestProvider();
    OidcTestProvider(const OidcTestProvider&) = delete;
    OidcTestProvider& operator=(const OidcTestProvider&) = delete;

    // Whether it answers; the reason when not.
    bool started() const { return m_port != 0; }
    QString startError() const { return m_startError; }
    // "http://127.0.0.1:<port>", the issuer and the API's host alike.
    QString issuer() const;

    // The user's browser opens the authorization address, signs in and consents (or, with deny,
    // aborts). With visit it then opens the redirect. Answers {redirect, status, page}.
    QJsonObject browse(const QString& authorizationAddress, bool visit = true, bool deny = false);
    // The user enters the device code on the provider's page, signs in and consents.
    QJsonObject enterDeviceCode(const QString& userCode);
    // The stand-in answers the next posts with these statuses (after its token check passed);
    // the token endpoint answers the next requests with these {status, body, type} objects.
    void script(const QJsonArray& postStatuses, const QJsonArray& tokenAnswers = {});
    // Every post the stand-in received: {body, authorization, idToken, contentType, tokenValid, status}.
    QJsonArray posts();
    // Requests the token endpoint received.
    int tokenRequests();
    // Revokes a token at the provider's revocation endpoint, as a sign-out elsewhere would.
    void revoke(const QString& token);

    // A whole browser sign-in of signOn (configured for this provider), the user consenting; the
    // failure text, empty on success.
    QString signIn(SotaSignOn& signOn, RecordingMonitorView& view);

    // The JSON body the API gets for the gateway's post of G4ABC/P on G/LD-003 at 7.032 MHz in CW
    // by the test account, and the body of a recorded post.
    static QJsonObject ExpectedSpotBody(const QString& comment);
    static QJsonObject BodyOf(const QJsonObject& post);

    // Sends a request to the server and waits for its JSON answer.
    QJsonObject request(const QString& path, const QJsonObject& body);

private:
    QProcess m_node;
    quint16 m_port = 0;
    QString m_startError;
};

} // namespace tarnlight::test
