// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SotaApiSpotReader.h"

#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/KnownActivatorsFile.h"

#include <algorithm>
#include <utility>

namespace tarnlight {

namespace {
// Serves spots from a list kept between calls, and works out what changed whenever a newer list
// replaces it. Each call refreshes the list, extends it if it does not reach back to the spots
// seen before, records edits and deletions, and then reads the kept list into the caller's
// collection. The changes pile up in m_changes until TakeSpotChanges collects them, so they
// outlast the call that found them.
const QString Routine = QStringLiteral("GetSotawatchSpotsFromSotaApi");

void Log(const QString& message) {
    WriteToEventLog(QString(), Routine + QStringLiteral(" - ") + message);
}

// The ids of a list's elements, lowest and highest; both 0 for a list without one.
std::pair<qint64, qint64> IdRange(const QJsonArray& list) {
    qint64 lowest = 0;
    qint64 highest = 0;
    for (const QJsonValue& value : list) {
        const qint64 id = ReadJsonInteger(value.toObject(), u"id");
        if (id <= 0)
            continue;
        // 0 means no id yet, so the first id replaces it instead of being compared with it. Ids 7,
        // 5, 9 give 5 and 9.
        lowest = lowest == 0 ? id : std::min(lowest, id);
        highest = std::max(highest, id);
    }
    return {lowest, highest};
}

// The time of the oldest spot of a list; invalid when none has one.
QDateTime OldestTime(const QJsonArray& list) {
    QDateTime oldest;
    for (const QJsonValue& value : list) {
        const QDateTime time = ReadApiDateTime(ReadJsonText(value.toObject(), u"timeStamp"));
        if (time.isValid() && (!oldest.isValid() || time < oldest))
            oldest = time;
    }
    return oldest;
}

QString SpotText(const Spot& spot) {
    return QStringLiteral("The spot ") + spot.ID + QStringLiteral(" of ") + spot.Station;
}
} // namespace

// A count of 100 gives the same path as ListPath.
QString SotaApiSpotReader::ListPathFor(int count) {
    return QStringLiteral("/api/spots/%1/all/all").arg(count);
}

SotaApiSpotReader::SotaApiSpotReader()
    : m_list(QString::fromLatin1(EpochPath), QString::fromLatin1(ListPath), ListedSpots) {}

int SotaApiSpotReader::GetSotawatchSpotsFromSotaApi(const SotaApiAccess& access, const QString& getSpotsSinceThisSpotID,
                                                    bool keyByFrequency, int maxAgeMinutes,
                                                    TextCollection* colKnownActivators, QString& latestSpotID,
                                                    SpotCollection& colSpots, QString& errString) {
    errString.clear();
    // Saved before the refresh, which may replace the kept list.
    const QJsonArray before = m_list.Items();
    const qint64 listsKept = m_list.ListsKept();
    const int result = m_list.Refresh(access, Routine);
    // A changed counter shows that a new list was kept. The very first list is passed over, as
    // there is nothing to compare it with.
    if (m_list.ListsKept() != listsKept && listsKept > 0) {
        // Catching up comes first: the comparison ignores ids below the lowest of the new list, so
        // a list that does not reach back to the old spots would show no changes.
        catchUp(access, before);
        noteChanges(before);
    }
    // After a failed refresh the kept list is still the best knowledge of the spots on the service.
    QStringList newActivators;
    ReadSotaApiSpots(m_list.Items(), getSpotsSinceThisSpotID, keyByFrequency, maxAgeMinutes, colKnownActivators,
                     newActivators, latestSpotID, colSpots);
    if (!newActivators.isEmpty())
        AppendNewActivators(newActivators);
    return result;
}

// Doubles the count until the list overlaps the old one. If the newest old id is 500 and a list of
// 100 starts at 560, 200 are asked for, then 400 and 800 if needed. A failed request ends this
// without changing the result the caller gets.
void SotaApiSpotReader::catchUp(const SotaApiAccess& access, const QJsonArray& before) {
    const qint64 newestBefore = IdRange(before).second;
    if (newestBefore == 0)
        return;
    const QDateTime ageLimit = clock().UTCNow().addSecs(-qint64(CatchUpAgeLimitHours) * 3600);
    int count = int(m_list.Items().size());
    for (;;) {
        const QJsonArray& items = m_list.Items();
        // Worked out anew on each round, because a fetch changes the kept list.
        const qint64 lowest = IdRange(items).first;
        // The list reaches back to the spots read before, holds all there are, or is old enough.
        if (lowest == 0 || lowest <= newestBefore || items.size() < count)
            return;
        const QDateTime oldest = OldestTime(items);
        // A list without any valid time cannot stop here; the other limits still end the loop.
        if (oldest.isValid() && oldest < ageLimit)
            return;
        if (count >= MaxListCount) {
            Log(QStringLiteral("More than %1 spots arrived since the last list; older ones are not read.")
                    .arg(items.size()));
            return;
        }
        count = std::min(std::max(count, 1) * 2, MaxListCount);
        if (m_list.FetchList(access, ListPathFor(count), count, Routine) != -1)
            return;
    }
}

void SotaApiSpotReader::noteChanges(const QJsonArray& before) {
    const SotaApiSpotChanges changes = CompareSotaApiSpotLists(before, m_list.Items());
    for (const Spot& spot : changes.edited) {
        Log(SpotText(spot) + QStringLiteral(" was edited on Sotawatch: ") + spot.FrequencyString + u' ' +
            spot.ModeString + QStringLiteral(" {") + spot.Comment + u'}');
        // Appended rather than assigned, so changes from earlier refreshes that nobody has taken
        // yet are kept.
        m_changes.edited.append(spot);
    }
    for (const Spot& spot : changes.deleted) {
        Log(SpotText(spot) + QStringLiteral(" was deleted on Sotawatch."));
        m_changes.deleted.append(spot);
    }
}

SotaApiSpotChanges SotaApiSpotReader::TakeSpotChanges() {
    // Hands over the changes and leaves an empty set behind, so each change is delivered to one
    // caller only.
    return std::exchange(m_changes, SotaApiSpotChanges());
}

} // namespace tarnlight
