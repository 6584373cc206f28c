// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/IdToken.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace tarnlight {

namespace {
// Turns the text of an ID token into checked claims. ReadIdToken splits the token at its dots,
// decodes the first two parts as JSON objects, then tests issuer, audience, expiry, subject and
// callsign in that order; the first test that fails gives the reason. The claims are gathered in a
// local copy, so a refused token leaves the caller's claims as they were.
bool DecodePart(const QString& part, QJsonObject& object) {
    // The pattern turns away an empty part and "=" padding before the decoder sees them.
    static const QRegularExpression base64Url(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!base64Url.match(part).hasMatch())
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(part.toLatin1(), QByteArray::Base64UrlEncoding |
                                                                             QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QJsonDocument json = QJsonDocument::fromJson(*decoded);
    if (!json.isObject())
        return false;
    object = json.object();
    return true;
}

// The audience may be one string or an array; an array passes when the client id is among its
// entries. A missing claim is neither and gives false.
bool NamesAudience(const QJsonValue& audience, const QString& clientId) {
    if (audience.isString())
        return audience.toString() == clientId;
    return audience.isArray() && audience.toArray().contains(clientId);
}

bool IsCallsign(const QString& text) {
    // "M0XYZ/P" passes with 7 characters; "G4" is too short.
    static const QRegularExpression callsign(QStringLiteral("^[A-Za-z0-9/]{3,20}$"));
    return callsign.match(text).hasMatch();
}

QString WithoutTrailingSlash(QString text) {
    while (text.endsWith(u'/'))
        text.chop(1);
    return text;
}
} // namespace

bool ReadIdToken(const QString& idToken, const QString& expectedIssuer, const QString& clientId, IdTokenClaims& claims,
                 QString& errorText) {
    const QStringList parts = idToken.split(u'.');
    QJsonObject header;
    QJsonObject payload;
    if (parts.size() != 3 || parts.at(2).isEmpty() || !DecodePart(parts.at(0), header) ||
        !DecodePart(parts.at(1), payload)) {
        errorText = QStringLiteral("the ID token is not three parts of base64url JSON");
        return false;
    }
    const QJsonValue expires = payload.value(QLatin1String("exp"));
    // A claim that is missing or not a string reads as empty text, which the tests below then turn
    // away.
    IdTokenClaims read{payload.value(QLatin1String("iss")).toString(), payload.value(QLatin1String("sub")).toString(),
                       payload.value(QLatin1String("callsign")).toString(), QDateTime()};
    if (WithoutTrailingSlash(read.issuer) != WithoutTrailingSlash(expectedIssuer)) {
        errorText = QStringLiteral("the ID token comes from another issuer");
        return false;
    }
    if (!NamesAudience(payload.value(QLatin1String("aud")), clientId)) {
        errorText = QStringLiteral("the ID token was issued for another client");
        return false;
    }
    // The expiry must be a JSON number. Its time is handed on in the claims, not compared with the
    // clock here.
    if (!expires.isDouble() || read.subject.isEmpty()) {
        errorText = QStringLiteral("the ID token lacks its expiry or its subject");
        return false;
    }
    if (!IsCallsign(read.callsign)) {
        errorText = QStringLiteral("the ID token holds no callsign");
        return false;
    }
    read.expires = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(expires.toDouble()), Qt::UTC);
    claims = read;
    return true;
}

} // namespace tarnlight
