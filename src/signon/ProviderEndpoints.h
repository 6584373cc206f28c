// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

namespace tarnlight {

// What the provider's discovery document says about where to sign in. Addresses it does not
// offer are empty.
struct ProviderEndpoints {
    QString issuer;
    QString authorization;
    QString token;
    QString deviceAuthorization;
    QString revocation;
    // Whether it offers the "offline_access" scope (sign-ins that outlast the provider's session).
    bool offlineAccess = false;
};

// The address of the discovery document of an issuer.
QString DiscoveryAddress(const QString& issuer);

// Reads a discovery document. It must be a JSON object naming the expected issuer and a token
// endpoint, with every address it gives on http(s); false with the reason otherwise.
bool ReadDiscoveryDocument(const QByteArray& document, const QString& expectedIssuer, ProviderEndpoints& endpoints,
                           QString& errorText);

// Fetches and reads the issuer's discovery document, waiting at most timeoutSeconds.
bool FetchProviderEndpoints(QNetworkAccessManager& network, const QString& issuer, int timeoutSeconds,
                            ProviderEndpoints& endpoints, QString& errorText);

} // namespace tarnlight
