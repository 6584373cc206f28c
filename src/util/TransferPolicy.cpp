// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/TransferPolicy.h"

#include "util/EventLog.h"
#include "util/TextHelpers.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace tarnlight {

namespace {
// Sets the redirect rules of requests and caps the bytes an answer may bring. The getter and
// setter share this one variable, while a BoundedBody copies the limit given to it, so a later
// change does not reach a transfer under way. The announced length is checked when the headers
// arrive and the real size at every read; both checks end in exceed, which drops the body, logs
// and aborts.
qint64 downloadLimit = DefaultDownloadLimitBytes;
} // namespace

qint64 DownloadLimitBytes() {
    return downloadLimit;
}

void SetDownloadLimitBytes(qint64 bytes) {
    downloadLimit = bytes < 1 ? DefaultDownloadLimitBytes : bytes;
}

void FollowNoRedirect(QNetworkRequest& request) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}

void FollowSameOriginRedirects(QNetworkRequest& request) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxDownloadRedirects);
}

QString DescribeRedirect(const QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 300 || status > 399)
        return QString();
    return QString::number(status) + u' ' +
           StripControlCharacters(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()) +
           QStringLiteral(", Location: ") + StripControlCharacters(QString::fromLatin1(reply.rawHeader("Location")));
}

BoundedBody::BoundedBody(QNetworkReply& reply, qint64 limitBytes, QString routine)
    : QObject(&reply), m_reply(&reply), m_limit(limitBytes), m_routine(std::move(routine)) {
    // A missing length passes here, since readArrived still counts the bytes; a length equal to
    // the limit passes too.
    const auto checkLength = [this] {
        const QVariant length = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (length.isValid() && length.toLongLong() > m_limit)
            exceed();
    };
    connect(&reply, &QNetworkReply::metaDataChanged, this, checkLength);
    connect(&reply, &QNetworkReply::readyRead, this, &BoundedBody::readArrived);
}

QByteArray BoundedBody::Take() {
    readArrived();
    return m_exceeded ? QByteArray() : m_body;
}

QString BoundedBody::ExceededReason() const {
    return QStringLiteral("the answer is larger than %1 bytes").arg(m_limit);
}

void BoundedBody::readArrived() {
    if (!m_reply || m_exceeded || !m_reply->isOpen())
        return;
    const qint64 room = m_limit - m_body.size();
    // Asking for one byte more than fits makes an overrun visible: with a limit of 100 and 60
    // held, up to 41 bytes are read, and a total of 101 calls exceed.
    m_body += m_reply->read(room + 1);
    if (m_body.size() > m_limit)
        exceed();
}

void BoundedBody::exceed() {
    if (m_exceeded)
        return;
    // Set before the abort, which makes the reply emit signals at once: a slot that calls Exceeded
    // or Take then already sees the ended state.
    m_exceeded = true;
    m_body.clear();
    m_body.squeeze();
    WriteToEventLog(QString(), m_routine + QStringLiteral(" - The transfer from ") +
                                   StripControlCharacters(m_reply->url().toDisplayString()) +
                                   QStringLiteral(" was ended: ") + ExceededReason());
    m_reply->abort();
}

} // namespace tarnlight
