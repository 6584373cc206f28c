// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tarnlight {

// The tokens of one signed-in session. The access and ID tokens are kept in memory only; the
// refresh token also goes to the secret store.
struct TokenSet {
    QString accessToken;
    QString idToken;
    QString refreshToken;
    // When the access token stops being good (UTC, by the provider's expires_in).
    QDateTime accessExpires;
};

// How a token request ended.
enum class TokenOutcome {
    Issued,
    // The provider refused the grant (revoked, expired, wrong code): the user must sign in again.
    Refused,
    // Device sign-in: the user has not finished yet, or asks to poll more slowly.
    Pending,
    SlowDown,
    // The device code ran out before the user finished.
    Expired,
    // No usable answer: the provider is down, or its answer is not a token answer.
    Failed,
};

// Reads an answer of the token endpoint given with status; receivedAt is when it came (UTC).
// An issued answer is a JSON object with a bearer access token, a positive expires_in and, where
// requireIdToken, an ID token; a refresh token and the ID token may be missing from a refresh
// answer, and then tokens keeps the ones it holds. tokens changes only when the answer is issued.
TokenOutcome ReadTokenAnswer(int status, const QByteArray& body, const QDateTime& receivedAt, bool requireIdToken,
                             TokenSet& tokens, QString& errorText);

} // namespace tarnlight
