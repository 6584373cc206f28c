// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/Pkce.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tarnlight {

namespace {
constexpr auto UrlSafe = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
// 32 bytes make a verifier of 43 characters, the shortest allowed, with 256 bits of chance.
constexpr int VerifierBytes = 32;
} // namespace

QString RandomUrlSafeText(int bytes) {
    QByteArray random(bytes, '\0');
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QString::fromLatin1(random.toBase64(UrlSafe));
}

QString ProofKeyChallenge(const QString& verifier) {
    return QString::fromLatin1(
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256).toBase64(UrlSafe));
}

ProofKey MakeProofKey() {
    ProofKey key;
    key.verifier = RandomUrlSafeText(VerifierBytes);
    key.challenge = ProofKeyChallenge(key.verifier);
    return key;
}

} // namespace tarnlight
