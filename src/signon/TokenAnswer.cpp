// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/TokenAnswer.h"

#include "signon/SignOnHttp.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tarnlight {

namespace {
// Sorts the error codes of OAuth and its device grant. Refused makes SotaSignOn::Refresh drop the
// kept sign-in, so an unknown or empty code falls to Failed, which keeps it.
TokenOutcome ErrorOutcome(const QString& error) {
    if (error == u"authorization_pending")
        return TokenOutcome::Pending;
    if (error == u"slow_down")
        return TokenOutcome::SlowDown;
    if (error == u"expired_token")
        return TokenOutcome::Expired;
    if (error == u"invalid_grant" || error == u"access_denied" || error == u"unauthorized_client" ||
        error == u"invalid_client")
        return TokenOutcome::Refused;
    return TokenOutcome::Failed;
}

// A field that is missing or not a string reads as empty and so yields the kept value too.
QString OptionalText(const QJsonObject& object, const char* name, const QString& kept) {
    const QString value = object.value(QLatin1String(name)).toString();
    return value.isEmpty() ? kept : value;
}
} // namespace

TokenOutcome ReadTokenAnswer(int status, const QByteArray& body, const QDateTime& receivedAt, bool requireIdToken,
                             TokenSet& tokens, QString& errorText) {
    const QJsonDocument json = QJsonDocument::fromJson(body);
    const QJsonObject object = json.object();
    if (status < 200 || status >= 300) {
        const QString error = object.value(QLatin1String("error")).toString();
        const QString description = object.value(QLatin1String("error_description")).toString();
        errorText = QStringLiteral("the sign-on provider refused the request (HTTP ") + QString::number(status) +
                    QStringLiteral(", ") + (error.isEmpty() ? AnswerSummary(body) : error) +
                    (description.isEmpty() ? QString() : QStringLiteral(": ") + AnswerSummary(description.toUtf8())) +
                    u')';
        // Only 400 and 401 have their error code believed. A 503 is Failed whatever its body says,
        // so an outage does not cost the user the sign-in.
        return status == 400 || status == 401 ? ErrorOutcome(error) : TokenOutcome::Failed;
    }
    const QString accessToken = object.value(QLatin1String("access_token")).toString();
    // The first refresh after a restart holds no ID token to fall back on, so its answer must
    // bring one.
    const QString idToken = OptionalText(object, "id_token", requireIdToken ? QString() : tokens.idToken);
    const double expiresIn = object.value(QLatin1String("expires_in")).toDouble();
    const bool bearer =
        object.value(QLatin1String("token_type")).toString().compare(u"bearer", Qt::CaseInsensitive) == 0;
    // A missing expires_in reads as 0 and fails here.
    if (!json.isObject() || accessToken.isEmpty() || !bearer || !(expiresIn > 0) || idToken.isEmpty()) {
        errorText = QStringLiteral("the sign-on provider's token answer lacks the bearer access token, its expiry or "
                                   "the ID token");
        return TokenOutcome::Failed;
    }
    tokens.accessToken = accessToken;
    tokens.idToken = idToken;
    tokens.refreshToken = OptionalText(object, "refresh_token", tokens.refreshToken);
    // Fractions are cut off. With 3600 received at 12:00:00 the expiry is 13:00:00, and
    // CurrentTokens refreshes from 12:59:00.
    tokens.accessExpires = receivedAt.addSecs(static_cast<qint64>(expiresIn));
    return TokenOutcome::Issued;
}

} // namespace tarnlight
