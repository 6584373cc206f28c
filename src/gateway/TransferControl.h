// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "util/TransferPolicy.h"

class QNetworkReply;

namespace tarnlight {

// An HTTP request that runs without blocking and reports how it ended through a state number: a
// form post hands its answer page back in pieces, with the response code and its text. Only one
// request runs at a time: starting one abandons the one before, which then reports nothing. The
// system's proxy settings are used, never for this computer's own addresses. A request follows no
// redirect: a redirect answer ends it as a failure whose ResponseInfo names the code and the
// Location. An answer page larger than the limit given ends the transfer as a failure too.
class TransferControl : public QObject {
    Q_OBJECT

public:
    // The state numbers the transfer reports.
    enum State { icError = 11, icResponseCompleted = 12 };

    explicit TransferControl(QObject* parent = nullptr);
    ~TransferControl() override;

    // Starts the request. headerLines are "Name: value" lines. Returns at once; StateChanged
    // tells how it ended. A request that has heard nothing within the transfer timeout fails.
    void Execute(const QString& url, const QString& method, const QByteArray& body, const QStringList& headerLines,
                 qint64 answerLimitBytes = DefaultGatewayAnswerLimitBytes);

    // The next piece of the answer page, at most maxCharacters long; empty once all was handed out.
    QString GetChunk(int maxCharacters);

    // The HTTP status code of the answer (0 when none came) and its reason phrase, or the
    // description of the failure when the request got no answer.
    int ResponseCode() const { return m_responseCode; }
    QString ResponseInfo() const { return m_responseInfo; }

signals:
    void StateChanged(int state);

private:
    void finished(QNetworkReply* reply);
    void abandonRequest();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QPointer<BoundedBody> m_answer;
    QString m_body;
    qsizetype m_handedOut = 0;
    int m_responseCode = 0;
    QString m_responseInfo;
};

} // namespace tarnlight
