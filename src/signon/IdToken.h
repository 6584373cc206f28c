// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace tarnlight {

// The claims of an ID token that sign-in relies on.
struct IdTokenClaims {
    QString issuer;
    QString subject;
    // The user's callsign, as the provider's account holds it.
    QString callsign;
    QDateTime expires;
};

// Reads the claims of an ID token the token endpoint handed over. Its signature is not checked
// here (it came straight from the provider), but its form is: three parts of base64url, the first
// two JSON objects; issued by the expected issuer, for this client, with an expiry, a subject and
// a callsign of letters, digits and "/". False with the reason otherwise.
bool ReadIdToken(const QString& idToken, const QString& expectedIssuer, const QString& clientId, IdTokenClaims& claims,
                 QString& errorText);

} // namespace tarnlight
