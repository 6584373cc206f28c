// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/SotaApi.h"

#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/InternetTransfer.h"
#include "util/TextHelpers.h"
#include "util/Version.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace tarnlight {

// Reads JSON lists from a web service and keeps the last good one. Refresh goes to the network
// only when its gate says the interval has passed; attempt then fetches a short epoch text first,
// and the list itself only when that epoch is new or no list is held yet. Results are -1 for
// success, -100 for a failed transfer or HTTP status and 0 for an answer that cannot be used;
// failures are logged and leave the kept list alone. The field readers give an empty or zero value
// for what they cannot read.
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
    // Fractions and numbers past 2^53 give 0 rather than a rounded value (145.5 gives 0), which
    // also keeps the cast below within range.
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
        // Only the digits go, so a zone behind them survives: "10:59:59.9999+02:00" becomes
        // "10:59:59+02:00".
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
    // A result still in local time keeps its date and clock reading and is relabelled as UTC;
    // converting it instead would shift it by the computer's zone.
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime = QDateTime(dateTime.date(), dateTime.time(), Qt::UTC);
    return dateTime.toUTC();
}

// Takes the numbers from the end because a name may hold commas: "Hill, North, 1085m, 10 pts"
// gives 10 points, 1085 metres and the name "Hill, North". With fewer than three parts the whole
// text is the name.
SotaApiSummitDetails ReadSotaApiSummitDetails(const QString& details) {
    static const QRegularExpression unit(QStringLiteral("\\s*(points|point|pts|pt)\\.?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    SotaApiSummitDetails summit;
    summit.description = QString(details).remove(unit).trimmed();
    QStringList parts = summit.description.split(u',');
    if (parts.size() < 3) {
        summit.name = summit.description;
        return summit;
    }
    // Anything but a whole number of 0 or more counts as 0, so "1085.5m" gives 0 metres.
    const auto whole = [](QString text, const QString& strip) {
        bool ok = false;
        const int value = text.remove(strip, Qt::CaseInsensitive).trimmed().toInt(&ok);
        return ok && value >= 0 ? value : 0;
    };
    // Points must be taken before metres, as each takeLast shortens the list the next one reads.
    summit.points = std::min(whole(parts.takeLast(), QString()), 100);
    summit.metres = std::min(whole(parts.takeLast(), QStringLiteral("m")), 9000);
    summit.name = parts.join(u',').trimmed();
    return summit;
}

// A code that already holds a "/" passes as a full reference; otherwise "G" and "LD-001" give
// "G/LD-001". When one part is empty, the other is returned alone.
QString SotaApiSummitReference(const QString& association, const QString& code) {
    if (association.isEmpty() || code.isEmpty() || code.contains(u'/'))
        return code.isEmpty() ? association : code;
    return association + u'/' + code;
}

double ReadJsonNumberOrText(const QJsonObject& object, QStringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return ReadJsonNumber(object, key);
    bool ok = false;
    // The whole text must be a number, with "." as the point whatever the user's locale: "14.062"
    // is read, "14.062 MHz" gives 0.
    const double number = QLocale::c().toDouble(value.toString().trimmed(), &ok);
    return ok && std::isfinite(number) ? number : 0;
}

QString SotaApiUserAgent(const QString& callsign) {
    return UserAgent(callsign);
}

// Accepts up to 64 ASCII letters, digits and hyphens, with or without quotes around them. An error
// page sent with a success status thus gives empty text, and attempt stops before fetching the
// list.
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
    // A negative time means the clock was set back; without that test the gate would stay shut
    // until the clock caught up.
    return elapsed >= m_intervalSeconds || elapsed < 0;
}

void EpochGate::MarkAsked() {
    m_lastAsked = clock().UTCNow();
}

SotaApiList::SotaApiList(QString epochPath, QString listPath, qsizetype maxItems)
    : m_epochPath(std::move(epochPath)), m_listPath(std::move(listPath)), m_maxItems(maxItems) {}

// Within the interval the previous result is returned again, a failure included, without a
// request.
int SotaApiList::Refresh(const SotaApiAccess& access, const QString& routine) {
    m_gate.SetIntervalSeconds(access.epochIntervalSeconds);
    if (!m_gate.IsDue())
        return m_lastResult;
    // Marked before the attempt, so that a failed one also waits out the interval.
    m_gate.MarkAsked();
    m_lastResult = attempt(access, routine);
    return m_lastResult;
}

namespace {
QString HostOf(const SotaApiAccess& access) {
    QString base = access.host.trimmed();
    // The path is appended directly, so a "/" left here would double the one a path starts with.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

int Fail(int result, const QString& routine, const QString& url, const QString& reason) {
    WriteToEventLog(QString(), routine + QStringLiteral(" - The request GET ") + url + QStringLiteral(" failed: ") +
                                   reason + QStringLiteral("; the last list is kept."));
    return result;
}
} // namespace

int SotaApiList::get(InternetTransfer& transfer, const SotaApiAccess& access, const QString& path,
                     const QString& routine, QString& body) const {
    const QString url = HostOf(access) + path;
    // The body is overwritten even when the request fails, so callers use it only after -1.
    body = transfer.OpenURL(url);
    if (transfer.LastStatus() != -1)
        return Fail(-100, routine, url,
                    transfer.LastTimedOut()
                        ? QStringLiteral("no answer within %1 seconds").arg(InternetTransfer::DefaultTimeoutSeconds)
                        : transfer.LastErrorMessage());
    const int status = transfer.LastHttpStatus();
    if (status < 200 || status > 299)
        return Fail(-100, routine, url, QStringLiteral("HTTP status %1").arg(status));
    return -1;
}

// The members change only after the last check, so a refused answer leaves the earlier list in
// place.
int SotaApiList::keepList(const QString& body, const QString& url, qsizetype maxItems, const QString& routine) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (document.isNull())
        return Fail(0, routine, url,
                    QStringLiteral("the answer (%1 characters) is no JSON: ").arg(body.size()) + error.errorString());
    if (!document.isArray())
        return Fail(0, routine, url, QStringLiteral("the answer is no JSON list"));
    // A list that holds no object at all (lists nested in lists, numbers) is no list of spots or
    // alerts either: taken, it would drop every one kept.
    QJsonArray items = document.array();
    // A limit of 0 or less means no limit. With 25 items and a limit of 20, the last five are
    // dropped.
    if (maxItems > 0 && items.size() > maxItems) {
        WriteToEventLog(QString(), routine + QStringLiteral(" - The answer to GET ") + url +
                                       QStringLiteral(" holds %1 items where %2 were asked for: the rest are ignored.")
                                           .arg(items.size())
                                           .arg(maxItems));
        while (items.size() > maxItems)
            items.removeLast();
    }
    // An empty list passes and replaces the kept one.
    if (!items.isEmpty() && std::none_of(items.begin(), items.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return Fail(0, routine, url, QStringLiteral("the answer is a JSON list without objects"));
    m_items = items;
    m_hasList = true;
    ++m_listsKept;
    return -1;
}

int SotaApiList::attempt(const SotaApiAccess& access, const QString& routine) {
    InternetTransfer transfer;
    transfer.SetRequestHeader("User-Agent", access.userAgent.toUtf8());
    QString body;
    if (const int result = get(transfer, access, m_epochPath, routine, body); result != -1)
        return result;
    const QString epoch = ReadEpoch(body);
    if (epoch.isEmpty())
        return Fail(0, routine, HostOf(access) + m_epochPath,
                    QStringLiteral("the answer (%1 characters) is no epoch").arg(body.size()));
    // While no list is held, even a known epoch must not stop the fetch.
    if (m_hasList && !m_gate.IsNew(epoch))
        return -1;

    if (const int result = get(transfer, access, m_listPath, routine, body); result != -1)
        return result;
    const int result = keepList(body, HostOf(access) + m_listPath, m_maxItems, routine);
    // Accepted only once the list is kept: taken earlier, a failed list request would make the
    // next refresh see a known epoch and skip the list.
    if (result == -1)
        m_gate.Accept(epoch);
    return result;
}

// Fetches without asking the gate or the epoch, but the result replaces the same kept list that
// Refresh fills.
int SotaApiList::FetchList(const SotaApiAccess& access, const QString& listPath, qsizetype maxItems,
                           const QString& routine) {
    InternetTransfer transfer;
    transfer.SetRequestHeader("User-Agent", access.userAgent.toUtf8());
    QString body;
    if (const int result = get(transfer, access, listPath, routine, body); result != -1)
        return result;
    return keepList(body, HostOf(access) + listPath, maxItems, routine);
}

} // namespace tarnlight
