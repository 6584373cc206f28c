// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class QNetworkAccessManager;

namespace tarnlight {

// Fetches one web resource per call with an HTTP GET and remembers how the last call went.
// The wait for the answer lets the window paint and sockets and timers run, but holds back user
// input; it ends after at most the time-out. Redirects are followed only to the same scheme, host
// and port, at most MaxDownloadRedirects of them; caches are bypassed and the system's proxy
// settings used (never for this computer's own addresses). An answer larger than
// DownloadLimitBytes() ends the transfer as it arrives (see BoundedBody).
class InternetTransfer {
public:
    static constexpr int DefaultTimeoutSeconds = 30;

    explicit InternetTransfer(int timeoutSeconds = DefaultTimeoutSeconds);
    ~InternetTransfer();
    InternetTransfer(const InternetTransfer&) = delete;
    InternetTransfer& operator=(const InternetTransfer&) = delete;

    // The whole body the server sent back, whatever its HTTP status (an error page included),
    // decoded as UTF-8, or as Latin-1 when it is not valid UTF-8. Empty when no answer came: the
    // host is unknown or refuses, the time-out passed, the connection broke before the body was
    // complete, a redirect led elsewhere, the body could not be inflated or was too large.
    QString OpenURL(const QString& theURL);

    // -1 when the last call obtained a body; 0 when the URL could not be opened; otherwise the
    // number of an unexpected failure. 0 before the first call.
    int LastStatus() const { return m_lastStatus; }
    // Empty after success, "Unable to open URL" when the URL could not be opened, else the
    // failure's description.
    QString LastErrorMessage() const { return m_lastErrorMessage; }
    // The HTTP status of the last answer (200, 404...); 0 when no answer came.
    int LastHttpStatus() const { return m_lastHttpStatus; }
    // True when the last call ended because the time-out passed.
    bool LastTimedOut() const { return m_lastTimedOut; }

    // An extra header line sent with every later request; a header of the same name set before
    // (the User-Agent included) is replaced.
    void SetRequestHeader(const QByteArray& name, const QByteArray& value);

private:
    QNetworkAccessManager& manager();

    int m_timeoutSeconds;
    int m_lastStatus = 0;
    QString m_lastErrorMessage;
    int m_lastHttpStatus = 0;
    bool m_lastTimedOut = false;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace tarnlight
