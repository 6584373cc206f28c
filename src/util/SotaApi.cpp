#include "util/SotaApi.h"

#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/InternetTransfer.h"
#include "util/TextHelpers.h"
#include "util/Version.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace tarnlight {

QString ReadJsonText(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return QString();
    const QString text = OutsideField(value.toString()).trimmed();
    return text == u"(null)" ? QString() : text;
}

qint64 ReadJsonInteger(const QJsonObject& object, QStringView key) {
    const double number = ReadJsonNumber(object, key);
    // Doubles hold every whole number up to 2^53 exactly.
    constexpr double largest = 9007199254740992.0;
    if (number != std::trunc(number) || std::abs(number) > largest)
        return 0;
    return static_cast<qint64>(number);
}

double ReadJsonNumber(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    return std::isfinite(number) ? number : 0;
}

QDateTime ReadApiDateTime(const QString& text) {
    // The fraction of the second is cut off before reading: rounded, as the reader would do,
    // 10:59:59.9999 would become 11:00:00.
    QString whole = text.trimmed();
    const qsizetype point = whole.indexOf(u'.', whole.indexOf(u'T'));
    if (point > 0) {
        qsizetype end = point + 1;
        while (end < whole.size() && whole.at(end).isDigit())
            ++end;
        whole.remove(point, end - point);
    }
    // A time without a zone is read with "Z" added: read as local time, one in the hour a local
    // clock skips in spring would not exist.
    QDateTime dateTime = QDateTime::fromString(whole + u'Z', Qt::ISODate);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(whole, Qt::ISODate);
    if (!dateTime.isValid())
        return QDateTime();
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime = QDateTime(dateTime.date(), dateTime.time(), Qt::UTC);
    return dateTime.toUTC();
}

QString SotaApiUserAgent(const QString& callsign) {
    // The version is written with a point whatever the locale: the header is read by machines.
    const QString agent =
        QStringLiteral("Tarnlight/%1.%2").arg(VersionMajor).arg(VersionMinor, 2, 10, QLatin1Char('0'));
    // Only printable ASCII goes into the header: a callsign never needs more, and a line break
    // from a hand-edited settings file could otherwise add header lines of its own.
    QString printable;
    for (const QChar c : callsign)
        if (c.unicode() > 0x20 && c.unicode() < 0x7F && c != u'(' && c != u')')
            printable += c;
    return printable.isEmpty() ? agent : agent + QStringLiteral(" (") + printable + u')';
}

QString ReadEpoch(const QString& answer) {
    QString epoch = answer.trimmed();
    if (epoch.size() >= 2 && epoch.startsWith(u'"') && epoch.endsWith(u'"'))
        epoch = epoch.mid(1, epoch.size() - 2).trimmed();
    constexpr int longest = 64;
    if (epoch.isEmpty() || epoch.size() > longest)
        return QString();
    for (const QChar c : epoch)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-')
            return QString();
    return epoch;
}

void EpochGate::SetIntervalSeconds(int seconds) {
    m_intervalSeconds = std::max(seconds, MinimumIntervalSeconds);
}

bool EpochGate::IsDue() const {
    if (!m_lastAsked.isValid())
        return true;
    const qint64 elapsed = m_lastAsked.secsTo(clock().UTCNow());
    return elapsed >= m_intervalSeconds || elapsed < 0;
}

void EpochGate::MarkAsked() {
    m_lastAsked = clock().UTCNow();
}

SotaApiList::SotaApiList(QString epochPath, QString listPath, qsizetype maxItems)
    : m_epochPath(std::move(epochPath)), m_listPath(std::move(listPath)), m_maxItems(maxItems) {}

int SotaApiList::Refresh(const SotaApiAccess& access, const QString& routine) {
    m_gate.SetIntervalSeconds(access.epochIntervalSeconds);
    if (!m_gate.IsDue())
        return m_lastResult;
    m_gate.MarkAsked();
    m_lastResult = attempt(access, routine);
    return m_lastResult;
}

int SotaApiList::attempt(const SotaApiAccess& access, const QString& routine) {
    QString base = access.host.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    InternetTransfer transfer;
    transfer.SetRequestHeader("User-Agent", access.userAgent.toUtf8());

    QString url;
    const auto fail = [&](int result, const QString& reason) {
        WriteToEventLog(QString(), routine + QStringLiteral(" - The request GET ") + url + QStringLiteral(" failed: ") +
                                       reason + QStringLiteral("; the last list is kept."));
        return result;
    };
    // The body of an answer with a 2xx status, or the failure result.
    const auto get = [&](const QString& path, QString& body) {
        url = base + path;
        body = transfer.OpenURL(url);
        if (transfer.LastStatus() != -1)
            return fail(-100,
                        transfer.LastTimedOut()
                            ? QStringLiteral("no answer within %1 seconds").arg(InternetTransfer::DefaultTimeoutSeconds)
                            : transfer.LastErrorMessage());
        const int status = transfer.LastHttpStatus();
        if (status < 200 || status > 299)
            return fail(-100, QStringLiteral("HTTP status %1").arg(status));
        return -1;
    };

    QString body;
    if (const int result = get(m_epochPath, body); result != -1)
        return result;
    const QString epoch = ReadEpoch(body);
    if (epoch.isEmpty())
        return fail(0, QStringLiteral("the answer (%1 characters) is no epoch").arg(body.size()));
    if (m_hasList && !m_gate.IsNew(epoch))
        return -1;

    if (const int result = get(m_listPath, body); result != -1)
        return result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (document.isNull())
        return fail(0,
                    QStringLiteral("the answer (%1 characters) is no JSON: ").arg(body.size()) + error.errorString());
    if (!document.isArray())
        return fail(0, QStringLiteral("the answer is no JSON list"));
    // A list that holds no object at all (lists nested in lists, numbers) is no list of spots or
    // alerts either: taken, it would drop every one kept.
    QJsonArray items = document.array();
    if (m_maxItems > 0 && items.size() > m_maxItems) {
        WriteToEventLog(QString(), routine + QStringLiteral(" - The answer to GET ") + url +
                                       QStringLiteral(" holds %1 items where %2 were asked for: the rest are ignored.")
                                           .arg(items.size())
                                           .arg(m_maxItems));
        while (items.size() > m_maxItems)
            items.removeLast();
    }
    if (!items.isEmpty() && std::none_of(items.begin(), items.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return fail(0, QStringLiteral("the answer is a JSON list without objects"));
    m_items = items;
    m_hasList = true;
    m_gate.Accept(epoch);
    return -1;
}

} // namespace tarnlight
