// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OidcTestProvider.h"

#include "signon/SotaSignOn.h"
#include "support/RecordingMonitorView.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace tarnlight::test {

namespace {
// Runs an OpenID Connect provider as a Node child process and drives it over HTTP. The constructor
// starts it and learns its port from its first output line, and issuer() builds the base address
// of the other calls from that port. Most helpers post JSON to /test/ paths through request(),
// which rests on the blocking Exchange. signIn() joins these parts into a whole browser sign-in.
constexpr int StartLimitMs = 30000;
constexpr int RequestLimitMs = 30000;

// Posts and waits in a local event loop, so the caller's signals and timers go on being handled
// meanwhile. The transfer timeout also ends in finished, so a silent server cannot hold the loop
// for ever. Errors are not reported: the caller gets whatever body arrived, perhaps none.
QByteArray Exchange(const QString& url, const QByteArray& contentType, const QByteArray& body) {
    QNetworkAccessManager network;
    // The provider listens on this machine, so a proxy set for the system must not come between.
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(RequestLimitMs);
    QNetworkReply* reply = network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return answer;
}
} // namespace

OidcTestProvider::OidcTestProvider() {
    m_node.setWorkingDirectory(QStringLiteral(TARNLIGHT_OIDC_SERVER_DIR));
    // Keeps error output out of the text searched for the port; it is read only for the failure
    // message.
    m_node.setProcessChannelMode(QProcess::SeparateChannels);
    m_node.start(QStringLiteral("node"), {QStringLiteral("server.mjs")});
    if (!m_node.waitForStarted(StartLimitMs)) {
        m_startError = QStringLiteral("node could not be started: ") + m_node.errorString();
        return;
    }
    QByteArray output;
    const bool listening = QTest::qWaitFor(
        [&] {
            output += m_node.readAllStandardOutput();
            // Also stops when the process has ended, so a failed start is reported at once instead
            // of after the whole limit. That makes the wait succeed without a port, hence the
            // check of the line's text below.
            return output.contains('\n') || m_node.state() == QProcess::NotRunning;
        },
        StartLimitMs);
    const QByteArray line = output.left(output.indexOf('\n')).trimmed();
    if (!listening || !line.startsWith("listening ")) {
        m_startError = QStringLiteral("the provider did not start (run npm ci in tests/support/oidc): ") +
                       QString::fromUtf8(output + m_node.readAllStandardError());
        return;
    }
    // Skips the 10 characters of "listening ", so "listening 40123" gives 40123.
    m_port = line.mid(10).toUShort();
}

OidcTestProvider::~OidcTestProvider() {
    if (m_node.state() == QProcess::NotRunning)
        return;
    // Closing its input stops it; it is killed if it does not.
    m_node.closeWriteChannel();
    // The second wait follows the kill so that the process has ended before m_node is destroyed.
    if (!m_node.waitForFinished(5000)) {
        m_node.kill();
        m_node.waitForFinished(5000);
    }
}

QString OidcTestProvider::issuer() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

// An answer that is empty or not a JSON object comes back as an empty object, so a failed exchange
// shows up as missing values in the callers.
QJsonObject OidcTestProvider::request(const QString& path, const QJsonObject& body) {
    return QJsonDocument::fromJson(
               Exchange(issuer() + path, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact)))
        .object();
}

QJsonObject OidcTestProvider::browse(const QString& authorizationAddress, bool visit, bool deny) {
    return request(QStringLiteral("/test/browse"), {{QStringLiteral("url"), authorizationAddress},
                                                    {QStringLiteral("visit"), visit},
                                                    {QStringLiteral("deny"), deny}});
}

QJsonObject OidcTestProvider::enterDeviceCode(const QString& userCode) {
    return request(QStringLiteral("/test/device"), {{QStringLiteral("user_code"), userCode}});
}

// Returns after the exchange has ended, so the next step of a test does not overtake the script;
// the provider's answer is dropped.
void OidcTestProvider::script(const QJsonArray& postStatuses, const QJsonArray& tokenAnswers) {
    request(QStringLiteral("/test/script"),
            {{QStringLiteral("statuses"), postStatuses}, {QStringLiteral("tokenAnswers"), tokenAnswers}});
}

QJsonArray OidcTestProvider::posts() {
    return request(QStringLiteral("/test/posts"), {}).value(QLatin1String("posts")).toArray();
}

// Reads the same answer as posts(), but another value of it; a missing value reads as 0.
int OidcTestProvider::tokenRequests() {
    return request(QStringLiteral("/test/posts"), {}).value(QLatin1String("tokenRequests")).toInt();
}

// The summit is split at the slash, G/LD-003 into G and LD-003, and the frequency is text, not a
// number, so a comparison with a sent body depends on both.
QJsonObject OidcTestProvider::ExpectedSpotBody(const QString& comment) {
    return {{QStringLiteral("callsign"), QString::fromLatin1(Callsign)},
            {QStringLiteral("activatorCallsign"), QStringLiteral("G4ABC/P")},
            {QStringLiteral("associationCode"), QStringLiteral("G")},
            {QStringLiteral("summitCode"), QStringLiteral("LD-003")},
            {QStringLiteral("frequency"), QStringLiteral("7.032")},
            {QStringLiteral("mode"), QStringLiteral("cw")},
            {QStringLiteral("type"), QStringLiteral("NORMAL")},
            {QStringLiteral("comments"), comment}};
}

// The body is held as a string inside the post's JSON, so it has to be parsed a second time.
QJsonObject OidcTestProvider::BodyOf(const QJsonObject& post) {
    return QJsonDocument::fromJson(post.value(QLatin1String("body")).toString().toUtf8()).object();
}

QString OidcTestProvider::signIn(SotaSignOn& signOn, RecordingMonitorView& view) {
    // The spy must exist before the sign-in starts, as it records only signals sent after its
    // creation.
    QSignalSpy finished(&signOn, &SotaSignOn::browserSignInFinished);
    QString error;
    if (!signOn.StartBrowserSignIn(view, error))
        return error;
    // Plays the user's browser with the address the view was last asked to open. This blocks in
    // Exchange's event loop, so the sign-in can already finish during the call.
    browse(view.opened.last());
    // The isEmpty() test comes first because wait() looks for a further signal and would time out
    // if the only one had already come.
    if (finished.isEmpty() && !finished.wait(10000))
        return QStringLiteral("the sign-in did not finish");
    // The signal's first argument is success and its second the error text; an empty result
    // therefore means signed in.
    return finished.at(0).at(0).toBool() ? QString() : finished.at(0).at(1).toString();
}

// Calls Exchange directly because this endpoint takes a form, while request() would send JSON. The
// answer is dropped, so a refusal goes unnoticed here.
void OidcTestProvider::revoke(const QString& token) {
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("token"), token);
    form.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(ClientId));
    Exchange(issuer() + QStringLiteral("/token/revocation"), "application/x-www-form-urlencoded",
             form.toString(QUrl::FullyEncoded).toUtf8());
}

} // namespace tarnlight::test
