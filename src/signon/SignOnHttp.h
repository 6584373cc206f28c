// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/TransferPolicy.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QNetworkAccessManager;

namespace tarnlight {

// How one request to the sign-on provider or the posting endpoint ended.
struct HttpAnswer {
    // The HTTP status, 0 when no answer came.
    int status = 0;
    QByteArray body;
    // Why no answer came (connection refused, host not found...); empty when one came.
    QString error;
    bool timedOut = false;

    bool answered() const { return status != 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Sends one request and waits for its answer at most timeoutSeconds, letting events run meanwhile.
// Redirects are never followed: a redirect is the answer (a post or a token request that followed
// one would hand its tokens to another address). Answers are read up to answerLimitBytes; a longer
// one counts as no answer.
HttpAnswer ExchangeAndWait(QNetworkAccessManager& network, const QString& url, const QByteArray& method,
                           const HttpHeaders& headers, const QByteArray& body, int timeoutSeconds,
                           qint64 answerLimitBytes = DefaultGatewayAnswerLimitBytes);

// A form body (application/x-www-form-urlencoded) of the fields in their order.
QByteArray FormBody(const QList<QPair<QString, QString>>& fields);

// The text of an answer as it may appear in a message or a log: its first line, at most 200
// characters, without control characters.
QString AnswerSummary(const QByteArray& body);

} // namespace tarnlight
