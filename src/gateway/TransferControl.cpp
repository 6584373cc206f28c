// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/TransferControl.h"

#include "util/SystemProxyFactory.h"
#include "util/TextFiles.h"
#include "util/Version.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <algorithm>

namespace tarnlight {

namespace {
// A request that has heard nothing for this long fails, so that no answer is awaited for ever.
constexpr int TransferTimeoutMs = 30000;
} // namespace

TransferControl::TransferControl(QObject* parent) : QObject(parent) {
    m_network.setProxyFactory(new SystemProxyFactory);
}

TransferControl::~TransferControl() {
    abandonRequest();
}

void TransferControl::Execute(const QString& url, const QString& method, const QByteArray& body,
                              const QStringList& headerLines, qint64 answerLimitBytes) {
    abandonRequest();
    m_body.clear();
    m_handedOut = 0;
    m_responseCode = 0;
    m_responseInfo.clear();

    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(TransferTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("User-Agent", ProgramUserAgent().toUtf8());
    // The body holds the password: it goes to the address configured and nowhere else.
    FollowNoRedirect(request);
    for (const QString& line : headerLines) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            request.setRawHeader(line.left(colon).trimmed().toLatin1(), line.mid(colon + 1).trimmed().toLatin1());
    }
    QNetworkReply* reply = m_network.sendCustomRequest(request, method.toLatin1(), body);
    m_reply = reply;
    m_answer = new BoundedBody(*reply, answerLimitBytes, QStringLiteral("TransferControl"));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void TransferControl::finished(QNetworkReply* reply) {
    reply->deleteLater();
    m_reply.clear();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    m_responseCode = status.isValid() ? status.toInt() : 0;
    const QString redirect = DescribeRedirect(*reply);
    const QByteArray page = m_answer ? m_answer->Take() : QByteArray();
    const bool tooLarge = m_answer && m_answer->Exceeded();
    // An answer with an error status is a failed request, like one that got no answer at all; so
    // is a redirect (which is not followed) and an answer page over the limit.
    const bool answered = status.isValid() && m_responseCode < 300 && reply->error() == QNetworkReply::NoError;
    if (tooLarge)
        m_responseInfo = m_answer->ExceededReason();
    else if (!redirect.isEmpty())
        m_responseInfo = redirect;
    else
        m_responseInfo = status.isValid() ? reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()
                                          : reply->errorString();
    if (answered && !tooLarge)
        m_body = DecodeText(page);
    emit StateChanged(answered && !tooLarge ? icResponseCompleted : icError);
}

QString TransferControl::GetChunk(int maxCharacters) {
    const QString piece = m_body.mid(m_handedOut, std::max(maxCharacters, 0));
    m_handedOut += piece.size();
    return piece;
}

void TransferControl::abandonRequest() {
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

} // namespace tarnlight
