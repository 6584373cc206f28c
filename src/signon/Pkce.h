// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// A proof key for one authorization-code sign-in: the verifier stays here, the challenge (its
// SHA-256, base64url) goes in the authorization address.
struct ProofKey {
    QString verifier;
    QString challenge;
};

ProofKey MakeProofKey();

// The challenge of a verifier by the S256 method.
QString ProofKeyChallenge(const QString& verifier);

// A random text of the given number of bytes of the system's secure generator, in base64url
// without padding: the verifier, the state and the like.
QString RandomUrlSafeText(int bytes);

} // namespace tarnlight
