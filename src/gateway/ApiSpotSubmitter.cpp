// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/ApiSpotSubmitter.h"

#include "settings/HiddenSettings.h"
#include "signon/SignOnHttp.h"
#include "signon/SotaSignOn.h"
#include "util/EventLog.h"
#include "util/SystemProxyFactory.h"
#include "util/TextFiles.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tarnlight {

namespace {
// Turns a spot into a JSON post to the SOTA API and the answer into a status code, a text for the
// caller and an outcome for the log. SendSpotToSotawatch keeps a second post from starting inside
// the first and runs post through RunLoggedSubmission. There the spot's values are read first,
// then the tokens are fetched, and a 401 answer leads to one refresh and one more send.
// m_lastError carries the latest failure text over to DescribeStatus until the next submission
// clears it.
const QString TimeoutText = QStringLiteral("Spot sumission failed, timeout.");

// A blank setting falls back to the default host. Trailing slashes are cut, so that "host//" gives
// "host/api/spots" and not a path with empty parts.
QString PostAddress(const HiddenSettings& settings) {
    QString host = settings.prvURLSOTAAPI.trimmed();
    if (host.isEmpty())
        host = DefaultURLSOTAAPI;
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + QStringLiteral("/api/spots");
}

QString StatusLine(const HttpAnswer& answer) {
    return answer.answered() ? QStringLiteral("HTTP ") + QString::number(answer.status) : answer.error;
}
} // namespace

ApiSpotSubmitter::ApiSpotSubmitter(const HiddenSettings& settings, SotaSignOn& signOn)
    : m_settings(settings), m_signOn(signOn) {
    // The network manager takes ownership of the factory, so it is not deleted here.
    m_network.setProxyFactory(new SystemProxyFactory);
}

QByteArray ApiSpotSubmitter::PostBody(const QString& poster, const SpotPostValues& values) {
    const QJsonObject body{{QStringLiteral("callsign"), poster},
                           {QStringLiteral("activatorCallsign"), values.station},
                           {QStringLiteral("associationCode"), values.association},
                           {QStringLiteral("summitCode"), values.summit},
                           {QStringLiteral("frequency"), values.frequency},
                           {QStringLiteral("mode"), values.mode.toLower()},
                           {QStringLiteral("type"), QStringLiteral("NORMAL")},
                           {QStringLiteral("comments"), values.comment}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

int ApiSpotSubmitter::SendSpotToSotawatch(const QString&, const QString&, const SpotPtr& objSpot, QString& errString) {
    errString.clear();
    m_lastError.clear();
    // Without a spot nothing is sent, and both error texts have already been cleared.
    if (!objSpot)
        return 0;
    // Started from inside the wait of another post, it would wait inside that one's wait.
    if (m_inProgress) {
        errString = QStringLiteral("Spot sumission failed, another submission is still in progress.");
        // m_inProgress stays set here: it belongs to the outer post, which clears it when it ends.
        return SubmissionTimedOut;
    }
    // Set before the send, because the wait for the answer can let another call in;
    // TransferInProgress reports the same flag.
    m_inProgress = true;
    const int status =
        RunLoggedSubmission(objSpot, errString, [&](QString& outcome) { return post(*objSpot, errString, outcome); });
    m_inProgress = false;
    return status;
}

HttpAnswer ApiSpotSubmitter::send(const QByteArray& body, const QString& accessToken, const QString& idToken) {
    return ExchangeAndWait(m_network, PostAddress(m_settings), "POST",
                           {{"Content-Type", "application/json"},
                            {"Accept", "application/json"},
                            {"Authorization", "Bearer " + accessToken.toLatin1()},
                            {"id_token", idToken.toLatin1()}},
                           body, m_settings.prvRBNConnectionTimeout, m_settings.prvMaxGatewayAnswerBytes);
}

int ApiSpotSubmitter::post(Spot& spot, QString& errString, QString& outcome) {
    SpotPostValues values;
    // A spot that yields no post values ends here, before the sign-in is asked for tokens.
    if (!ReadSpotPostValues(spot, values))
        return SubmissionInvalidSpot;
    TokenSet tokens;
    if (!m_signOn.CurrentTokens(tokens, errString)) {
        m_lastError = errString;
        outcome = errString;
        return SubmissionNotSignedIn;
    }
    // Built once for both tries: a refresh changes the tokens, not the content of the spot.
    const QByteArray body = PostBody(m_signOn.Callsign(), values);
    HttpAnswer answer = send(body, tokens.accessToken, tokens.idToken);
    if (answer.status == 401) {
        // The API no longer takes the access token: one refresh, one more try.
        WriteServerResponseLog(QString::fromUtf8(body),
                               StatusLine(answer) + QStringLiteral("\r\n") + DecodeText(answer.body));
        // The tokens must be read again after the refresh, since the local set still holds the
        // refused one. If either step fails, its error text becomes the reason and nothing more is
        // sent.
        if (!m_signOn.Refresh(errString) || !m_signOn.CurrentTokens(tokens, errString)) {
            m_lastError = errString;
            outcome = errString;
            return SubmissionNotSignedIn;
        }
        // A second 401 is not tried again; it falls through to the sign-in error below.
        answer = send(body, tokens.accessToken, tokens.idToken);
    }
    // Kept apart from other transfer errors, because after a timeout it is unknown whether the
    // spot reached the server.
    if (answer.timedOut) {
        errString = TimeoutText;
        outcome = errString;
        return SubmissionTimedOut;
    }
    if (!answer.answered()) {
        // Stored first, because DescribeStatus on the next line builds its text from m_lastError.
        m_lastError = answer.error;
        outcome = DescribeStatus(SubmissionTransferError);
        return SubmissionTransferError;
    }
    WriteServerResponseLog(QString::fromUtf8(body),
                           StatusLine(answer) + QStringLiteral("\r\n") + DecodeText(answer.body));
    const QString reason = AnswerSummary(answer.body);
    // Stands for answers without a status of their own, such as HTTP 400 or 500.
    int status = SubmissionFailed;
    if (answer.ok()) {
        status = SubmissionAccepted;
        outcome = QStringLiteral("Spot submission succeeded.");
        return status;
    }
    if (answer.status == 401) {
        status = SubmissionNotSignedIn;
        errString = QStringLiteral("Spot sumission failed, SOTA did not take the sign-in (HTTP 401)");
    } else if (answer.status == 403) {
        status = SubmissionNotPermitted;
        errString = QStringLiteral("Spot sumission refused: the SOTA client id or the SOTA account may not post spots "
                                   "(HTTP 403)");
    } else {
        errString = QStringLiteral("Spot sumission failed (") + StatusLine(answer) + u')';
    }
    // The server's own reason, when it gives one, follows the general text: "Spot sumission failed
    // (HTTP 500): reason".
    if (!reason.isEmpty())
        errString += QStringLiteral(": ") + reason;
    m_lastError = errString;
    outcome = errString;
    return status;
}

// For the first three statuses m_lastError already holds a whole message and is returned as it is;
// other statuses pass it to SubmissionStatusText as a detail. The text therefore belongs to the
// latest submission and has to be asked for before the next one starts.
QString ApiSpotSubmitter::DescribeStatus(int status) const {
    switch (status) {
    case SubmissionNotSignedIn:
    case SubmissionNotPermitted:
    case SubmissionFailed:
        return m_lastError.isEmpty() ? SubmissionStatusText(status, 0, QString(), 0, QString()) : m_lastError;
    default:
        return SubmissionStatusText(status, 0, m_lastError, 0, m_lastError);
    }
}

} // namespace tarnlight
