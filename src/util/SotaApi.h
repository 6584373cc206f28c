// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringView>

namespace tarnlight {

class InternetTransfer;

// Pieces shared by the two readers of the SOTA site's JSON service (spots and alerts): how a
// field of a list element is read, its time stamps, the User-Agent it is asked with, and the
// epoch gate that keeps the questions few.

// A text field, trimmed; empty when it is missing, null, not a text, or the text "(null)" that
// old entries hold.
QString ReadJsonText(const QJsonObject& object, QStringView key);

// A whole-number field; 0 when it is missing, null, not a number, not whole, or out of range.
qint64 ReadJsonInteger(const QJsonObject& object, QStringView key);

// A number field; 0 when it is missing, null, not a number or not finite.
double ReadJsonNumber(const QJsonObject& object, QStringView key);

// An ISO 8601 time stamp as a UTC date-time cut to the whole second ("2026-08-27T06:14:04.280987Z");
// a time without a zone is UTC. Invalid when the text is not such a date-time.
QDateTime ReadApiDateTime(const QString& text);

// A summit as one text gives it ("Hohe Kuppe, 1012m, 8 pts", also "1 pt", "2 points"): the
// description is the text without its unit word ("Hohe Kuppe, 1012m, 8"); the name may hold a
// comma. Without height and points the whole description is the name; numbers that do not read,
// or no summit can have, are 0.
struct SotaApiSummitDetails {
    QString description;
    QString name;
    int metres = 0;
    int points = 0;
};
SotaApiSummitDetails ReadSotaApiSummitDetails(const QString& details);

// The full summit reference of an association ("DM") and a local code ("HE-001"): "DM/HE-001". A
// code that is already full, or either part alone, is taken as it is.
QString SotaApiSummitReference(const QString& association, const QString& code);

// A number field that may also come as text ("14.328", read with a point whatever the locale); 0
// when it is neither, or not finite.
double ReadJsonNumberOrText(const QJsonObject& object, QStringView key);

// The program's User-Agent naming the callsign (UserAgent), the same as every other request's.
QString SotaApiUserAgent(const QString& callsign);

// The epoch a service answered: trimmed, surrounding quotes removed. Empty when the answer is not
// an epoch (a GUID-like text of letters, digits and "-", at most 64 characters).
QString ReadEpoch(const QString& answer);

// Decides when a list is asked for again: its epoch is asked at most once per interval, timed by
// clock(), and the list is fetched only when the epoch differs from the one of the list kept.
class EpochGate {
public:
    static constexpr int DefaultIntervalSeconds = 60;
    static constexpr int MinimumIntervalSeconds = 30;

    // The interval between two questions, never below the minimum.
    void SetIntervalSeconds(int seconds);
    int IntervalSeconds() const { return m_intervalSeconds; }

    // True before the first question, once the interval has passed since the last one, and when
    // the clock was set back before it.
    bool IsDue() const;
    // Notes that the epoch is being asked now.
    void MarkAsked();
    // True when the epoch differs from the one of the list kept (always before the first list).
    bool IsNew(const QString& epoch) const { return epoch != m_epoch; }
    // Notes the epoch of the list now kept.
    void Accept(const QString& epoch) { m_epoch = epoch; }

private:
    int m_intervalSeconds = DefaultIntervalSeconds;
    QDateTime m_lastAsked;
    QString m_epoch;
};

// Where and how the service is asked: its scheme and host ("https://api-db2.sota.org.uk"), the
// User-Agent sent with each request, and the least interval between two epoch questions.
struct SotaApiAccess {
    QString host;
    QString userAgent;
    int epochIntervalSeconds = EpochGate::DefaultIntervalSeconds;
};

// One list of the service behind its epoch gate, as the last successful fetch left it: the spot
// reader and the alert reader each keep one for as long as the window lives.
class SotaApiList {
public:
    // The paths of the list's epoch and of the list itself on the service's host, and the most
    // items the list asks for (0: as many as come); items past that are not kept.
    SotaApiList(QString epochPath, QString listPath, qsizetype maxItems = 0);

    // When the gate (timed by the access's interval) is due: asks the epoch and, when it changed, fetches the list and
    // keeps it. -1 when the kept list is current; -100 when a request got no answer or a status other than 2xx; 0 when
    // an answer was no epoch or no JSON list. After a failure the kept list stays, one event-log line under the
    // routine's name names the request and the reason, and the next attempt waits for the gate; until then the result
    // of the last attempt is returned again.
    int Refresh(const SotaApiAccess& access, const QString& routine);

    // Fetches the same list at another path (one that asks for maxItems of it) and keeps it in
    // place of the one kept, under the epoch kept; -1, or the failure result of Refresh, logged as
    // there.
    int FetchList(const SotaApiAccess& access, const QString& listPath, qsizetype maxItems, const QString& routine);

    // True once a list was fetched.
    bool HasList() const { return m_hasList; }
    const QJsonArray& Items() const { return m_items; }
    // The number of lists kept so far: it changes whenever Items does.
    qint64 ListsKept() const { return m_listsKept; }

private:
    int attempt(const SotaApiAccess& access, const QString& routine);
    // The body of a 2xx answer to a GET of the path, or the failure result (logged).
    int get(InternetTransfer& transfer, const SotaApiAccess& access, const QString& path, const QString& routine,
            QString& body) const;
    // Keeps the list in the body, at most maxItems of it (0: all); 0 (logged) when it is no JSON
    // list of objects.
    int keepList(const QString& body, const QString& url, qsizetype maxItems, const QString& routine);

    QString m_epochPath;
    QString m_listPath;
    qsizetype m_maxItems;
    EpochGate m_gate;
    QJsonArray m_items;
    bool m_hasList = false;
    qint64 m_listsKept = 0;
    int m_lastResult = -1;
};

} // namespace tarnlight
