// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/InternetTransfer.h"

#include "util/Failure.h"
#include "util/SystemProxyFactory.h"
#include "util/TextFiles.h"
#include "util/TransferPolicy.h"
#include "util/Version.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <exception>

namespace tarnlight {

namespace {

const QString UnableToOpenURL = QStringLiteral("Unable to open URL");

// True when the server answered with a status line: its body is the result, whatever the status.
// A connection that failed, broke off before the body was complete or was given up is no answer,
// and so is a body that could not be inflated (an error with a status below 400).
bool serverAnswered(const QNetworkReply& reply) {
    const QNetworkReply::NetworkError error = reply.error();
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool anHTTPStatusError =
        error >= QNetworkReply::ContentAccessDenied && error != QNetworkReply::ProtocolUnknownError &&
        error != QNetworkReply::ProtocolInvalidOperationError && error != QNetworkReply::ProtocolFailure &&
        status.toInt() >= 400;
    return status.isValid() && (error == QNetworkReply::NoError || anHTTPStatusError);
}

} // namespace

InternetTransfer::InternetTransfer(int timeoutSeconds) : m_timeoutSeconds(timeoutSeconds) {
    SetRequestHeader("User-Agent", ProgramUserAgent().toUtf8());
}

InternetTransfer::~InternetTransfer() = default;

void InternetTransfer::SetRequestHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : m_headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    m_headers.append({name, value});
}

QNetworkAccessManager& InternetTransfer::manager() {
    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_manager->setProxyFactory(new SystemProxyFactory);
    }
    return *m_manager;
}

QString InternetTransfer::OpenURL(const QString& theURL) {
    m_lastStatus = 0;
    m_lastErrorMessage = UnableToOpenURL;
    m_lastHttpStatus = 0;
    m_lastTimedOut = false;
    try {
        // Read as a browser reads a typed address: a blank, "|" or "{" in it is sent encoded.
        const QUrl url(theURL.trimmed());
        if (!url.isValid() || url.isRelative())
            return QString();

        QNetworkRequest request(url);
        // Always fetched again from the server: no cache here, and none on the way.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        for (const auto& [name, value] : m_headers)
            request.setRawHeader(name, value);
        FollowSameOriginRedirects(request);

        std::unique_ptr<QNetworkReply> reply(manager().get(request));
        BoundedBody body(*reply, DownloadLimitBytes(), QStringLiteral("OpenURL"));
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&timeout, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
        timeout.start(m_timeoutSeconds * 1000);
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);

        m_lastTimedOut = !timeout.isActive();
        const QByteArray bytes = body.Take();
        if (body.Exceeded()) {
            m_lastErrorMessage = body.ExceededReason();
            return QString();
        }
        if (!serverAnswered(*reply))
            return QString();
        m_lastHttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        m_lastStatus = -1;
        m_lastErrorMessage.clear();
        return DecodeText(bytes);
    } catch (const std::exception& e) {
        m_lastStatus = UnexpectedFailureNumber;
        m_lastErrorMessage = QString::fromLocal8Bit(e.what());
        return QString();
    }
}

} // namespace tarnlight
