// SPDX-License-Identifier: GPL-3.0-or-later
#include "signon/SignOnHttp.h"

#include "util/TextFiles.h"
#include "util/TransferPolicy.h"
#include "util/Wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace tarnlight {

namespace {
// Carries out one HTTP exchange for the sign-in and waits for its end. ExchangeAndWait returns
// status, body and error text in one value, so callers need no signals. FormBody prepares a body
// to send, and AnswerSummary cuts a received one down to a short line.
constexpr int SummaryCharacters = 200;
} // namespace

HttpAnswer ExchangeAndWait(QNetworkAccessManager& network, const QString& url, const QByteArray& method,
                           const HttpHeaders& headers, const QByteArray& body, int timeoutSeconds,
                           qint64 answerLimitBytes) {
    HttpAnswer answer;
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != u"https" && address.scheme() != u"http")) {
        answer.error = QStringLiteral("not a web address: ") + url;
        return answer;
    }
    QNetworkRequest request(address);
    FollowNoRedirect(request);
    // Answers neither come from a cache nor stay in one, so each call asks the provider anew.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A timeout of 0 would switch the limit off, so 0 or less becomes 1000 ms.
    request.setTransferTimeout(std::max(timeoutSeconds, 1) * 1000);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    // The reply can be deleted during the wait, for instance together with its network manager.
    // The guarded pointers then turn null, the wait ends, and the answer is returned unfilled.
    QPointer<QNetworkReply> reply = network.sendCustomRequest(request, method, body);
    // Owned by the reply, and gone with it.
    QPointer<BoundedBody> bounded = new BoundedBody(*reply, answerLimitBytes, QStringLiteral("SOTA sign-in"));
    const bool finished = WaitUntil([&reply] { return !reply || reply->isFinished(); }, timeoutSeconds);
    if (!reply || !bounded)
        return answer;
    if (!finished) {
        reply->abort();
        answer.timedOut = true;
        answer.error = QStringLiteral("no answer within ") + QString::number(timeoutSeconds) + QStringLiteral(" s");
    } else if (bounded->Exceeded()) {
        answer.error = bounded->ExceededReason();
    } else {
        // Errors below 100 are of the connection (refused, closed midway, timed out); the others
        // are HTTP statuses, which are answers.
        const bool connectionFailed = reply->error() != QNetworkReply::NoError && reply->error() < 100;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A 404 is error 203, so its status and body are kept as an answer. A connection closed
        // midway is below 100 and gives status 0, even if a status line had already come.
        answer.status = status.isValid() && !connectionFailed ? status.toInt() : 0;
        answer.body = bounded->Take();
        if (!answer.answered())
            answer.error = reply->errorString();
    }
    reply->deleteLater();
    return answer;
}

// Joins the fields in their order: ("a b", "c&d") becomes "a%20b=c%26d". Without the encoding, an
// "&" or "=" inside a value would be read as a separator.
QByteArray FormBody(const QList<QPair<QString, QString>>& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// Trims before taking the first line, so leading blank lines do not make the summary empty: "\n
// Bad\r\nmore" gives "Bad". Control characters go before the cut, so they do not use up the
// length.
QString AnswerSummary(const QByteArray& body) {
    QString text = DecodeText(body).trimmed();
    text = text.left(text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n')).trimmed();
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text.left(SummaryCharacters);
}

} // namespace tarnlight
