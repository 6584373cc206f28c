// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gateway/SpotSubmitter.h"

#include <QNetworkAccessManager>
#include <QString>

namespace tarnlight {

class SotaSignOn;
struct HiddenSettings;
struct HttpAnswer;

// Posts spots through the SOTA API (POST /api/spots) under the user's SOTA sign-in: a JSON body
// of the same values the Spotlite form gets, the access token and the ID token in two headers.
// An access token the API no longer takes is refreshed once and the post tried once more. The
// API's address and the wait limit are read from the hidden settings at each post.
class ApiSpotSubmitter : public SpotSubmitter {
public:
    ApiSpotSubmitter(const HiddenSettings& settings, SotaSignOn& signOn);

    // The login boxes are not used: the poster is the signed-in account.
    int SendSpotToSotawatch(const QString& sotawatchCallsign, const QString& sotawatchPassword, const SpotPtr& objSpot,
                            QString& errString) override;
    bool TransferInProgress() const override { return m_inProgress; }
    bool HasLogin(const QString&, const QString&) const override { return true; }
    QString DescribeStatus(int status) const override;

    // The JSON body of a post of these values by the poster.
    static QByteArray PostBody(const QString& poster, const SpotPostValues& values);

private:
    int post(Spot& spot, QString& errString, QString& outcome);
    HttpAnswer send(const QByteArray& body, const QString& accessToken, const QString& idToken);

    const HiddenSettings& m_settings;
    SotaSignOn& m_signOn;
    QNetworkAccessManager m_network;
    bool m_inProgress = false;
    QString m_lastError;
};

} // namespace tarnlight
