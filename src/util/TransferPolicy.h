// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;
class QNetworkRequest;

namespace tarnlight {

// What a transfer may do: where it may be redirected and how large its answer may grow. Every
// request of the program goes through these rules.

// The most an answer may hold: a feed, a page or a list, and a gateway's answer page. Hidden
// settings may change them.
inline constexpr qint64 DefaultDownloadLimitBytes = 8 * 1024 * 1024;
inline constexpr qint64 DefaultGatewayAnswerLimitBytes = 1024 * 1024;
// The most redirects a download follows.
inline constexpr int MaxDownloadRedirects = 5;

// The limit downloads take (DefaultDownloadLimitBytes until the settings set another).
qint64 DownloadLimitBytes();
// A limit below 1 puts the default back.
void SetDownloadLimitBytes(qint64 bytes);

// A request that carries a password, a token or a form body follows no redirect: a redirect
// answer is its answer (see DescribeRedirect), and nothing goes to another address.
void FollowNoRedirect(QNetworkRequest& request);
// A download follows redirects only to the same scheme, host and port, and at most
// MaxDownloadRedirects of them; any other ends it with an error.
void FollowSameOriginRedirects(QNetworkRequest& request);

// "<code> <reason>, Location: <target>" for an answer with a redirect status (3xx); empty for
// any other answer.
QString DescribeRedirect(const QNetworkReply& reply);

// Takes a reply's body as it arrives and holds at most the limit: a Content-Length over the limit
// ends the transfer before the body comes, and so does the first byte past it. Each transfer
// ended so writes one event-log line under the routine's name.
class BoundedBody : public QObject {
public:
    BoundedBody(QNetworkReply& reply, qint64 limitBytes, QString routine);

    // True when the answer was larger than the limit and the transfer was ended.
    bool Exceeded() const { return m_exceeded; }
    // The body taken so far, and whatever arrived since.
    QByteArray Take();
    // "the answer is larger than <limit> bytes"
    QString ExceededReason() const;

private:
    void readArrived();
    void exceed();

    QPointer<QNetworkReply> m_reply;
    qint64 m_limit;
    QString m_routine;
    QByteArray m_body;
    bool m_exceeded = false;
};

} // namespace tarnlight
