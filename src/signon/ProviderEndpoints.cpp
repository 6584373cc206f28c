// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/ProviderEndpoints.h"

#include "signon/SignOnHttp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace tarnlight {

namespace {
// Finds out where a provider takes its sign-ins. FetchProviderEndpoints derives the document's
// address from the issuer, downloads it and passes the body to ReadDiscoveryDocument, which checks
// it and fills in the endpoints. Issuers are compared without their trailing slashes. The results
// are gathered in a local copy, so the caller's endpoints change only when everything has passed.
bool IsWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

QString WithoutTrailingSlash(QString text) {
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}
} // namespace

QString DiscoveryAddress(const QString& issuer) {
    // Trimming comes first, since a blank after the last slash would hide that slash from the
    // loop. "issuer/ " and "issuer" give the same address.
    return WithoutTrailingSlash(issuer.trimmed()) + QStringLiteral("/.well-known/openid-configuration");
}

bool ReadDiscoveryDocument(const QByteArray& document, const QString& expectedIssuer, ProviderEndpoints& endpoints,
                           QString& errorText) {
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(document, &parseError);
    // Text that does not parse gives a null document, so this one test covers both broken JSON and
    // an array.
    if (!json.isObject()) {
        errorText = QStringLiteral("the sign-on provider's discovery document is not a JSON object");
        return false;
    }
    const QJsonObject object = json.object();
    ProviderEndpoints found;
    // Pairs a JSON name with the member it fills, so all the addresses go through the same check.
    struct Field {
        const char* name;
        QString* target;
    };
    for (const Field& field :
         {Field{"issuer", &found.issuer}, Field{"authorization_endpoint", &found.authorization},
          Field{"token_endpoint", &found.token}, Field{"device_authorization_endpoint", &found.deviceAuthorization},
          Field{"revocation_endpoint", &found.revocation}}) {
        const QJsonValue value = object.value(QLatin1String(field.name));
        // An address left out or null stays empty. One that is present but unusable refuses the
        // whole document, even when it is an optional one such as revocation.
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString() || !IsWebAddress(value.toString())) {
            errorText = QStringLiteral("the sign-on provider's discovery document gives no usable ") +
                        QLatin1String(field.name);
            return false;
        }
        *field.target = value.toString();
    }
    if (WithoutTrailingSlash(found.issuer) != WithoutTrailingSlash(expectedIssuer.trimmed())) {
        errorText = QStringLiteral("the sign-on provider's discovery document names another issuer");
        return false;
    }
    // Only the token endpoint is required; callers must expect the other endpoints to be empty.
    if (found.token.isEmpty()) {
        errorText = QStringLiteral("the sign-on provider's discovery document names no token endpoint");
        return false;
    }
    // Without a list of scopes the array is empty and the answer is false.
    found.offlineAccess =
        object.value(QLatin1String("scopes_supported")).toArray().contains(QStringLiteral("offline_access"));
    endpoints = found;
    return true;
}

bool FetchProviderEndpoints(QNetworkAccessManager& network, const QString& issuer, int timeoutSeconds,
                            ProviderEndpoints& endpoints, QString& errorText) {
    const HttpAnswer answer = ExchangeAndWait(network, DiscoveryAddress(issuer), "GET",
                                              {{"Accept", "application/json"}}, QByteArray(), timeoutSeconds);
    if (!answer.ok()) {
        // Names the HTTP status when there was an answer, otherwise the error of the connection.
        errorText = QStringLiteral("the sign-on provider at ") + issuer + QStringLiteral(" did not answer (") +
                    (answer.answered() ? QStringLiteral("HTTP ") + QString::number(answer.status) : answer.error) +
                    u')';
        return false;
    }
    return ReadDiscoveryDocument(answer.body, issuer, endpoints, errorText);
}

} // namespace tarnlight
