// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/SotaApiSpots.h"

#include "sotawatch/SpotReading.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/SotaApi.h"
#include "util/TimeHelpers.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace tarnlight {

namespace {

// The frequency as the shortest decimal text of the MHz the service gave; empty when none.
QString FrequencyText(double mhz) {
    return mhz > 0 ? QString::number(mhz, 'g', QLocale::FloatingPointShortest) : QString();
}

// A spot of the "QRT" type shows "QRT" as its mode when it has none, and at the head of its comment.
void ShowQRT(const QJsonObject& element, QString& mode, QString& comment) {
    if (ReadJsonText(element, u"type").compare(u"QRT", Qt::CaseInsensitive) != 0)
        return;
    if (mode.isEmpty())
        mode = QStringLiteral("QRT");
    if (!comment.startsWith(u"QRT", Qt::CaseInsensitive))
        comment = comment.isEmpty() ? QStringLiteral("QRT") : QStringLiteral("QRT ") + comment;
}

void SetMode(Spot& spot, const QString& modeText) {
    spot.ModeString = modeText.toUpper();
    // "DATA" (FT8 and the other digital modes) gets the code of every mode without one of its own,
    // as the digital modes of the RBN do; the PSK code would claim a mode the spot may not be in.
    spot.mode = GetModeCode(spot.ModeString);
}

// The known-activator flag of a station; a station not yet known joins the list.
bool LearnActivator(const QString& baseCallsign, TextCollection* colKnownActivators, QStringList& newActivators) {
    if (colKnownActivators == nullptr)
        return false;
    if (colKnownActivators->Contains(baseCallsign))
        return true;
    if (baseCallsign.size() >= 2 && AddTextToCollection(baseCallsign, baseCallsign, *colKnownActivators))
        newActivators.append(baseCallsign);
    return false;
}

// The summit in either shape the service serves spots in: today's full "summitCode" with
// "summitName", "AltM", "AltFt" and "points", or the older host's "associationCode" beside the local
// "summitCode" and one "summitDetails" text ("Wasserkuppe, 950m, 10 points").
void ReadSummit(const QJsonObject& element, Spot& spot) {
    spot.SummitDesignator =
        SotaApiSummitReference(ReadJsonText(element, u"associationCode"), ReadJsonText(element, u"summitCode"));
    // A value no summit can have reads as none.
    const auto bounded = [&](QStringView key, qint64 highest) {
        const qint64 value = ReadJsonInteger(element, key);
        return value >= 0 && value <= highest ? value : 0;
    };
    spot.SummitName = ReadJsonText(element, u"summitName");
    spot.SummitPoints = static_cast<qint16>(bounded(u"points", 100));
    spot.SummitElevationInMeters = static_cast<qint32>(bounded(u"AltM", 9000));
    spot.SummitElevationInFeet = static_cast<qint32>(bounded(u"AltFt", 30000));
    const QString details = ReadJsonText(element, u"summitDetails");
    if (spot.SummitName.isEmpty() && !details.isEmpty()) {
        const SotaApiSummitDetails summit = ReadSotaApiSummitDetails(details);
        spot.SummitName = summit.name;
        spot.SummitPoints = static_cast<qint16>(summit.points);
        spot.SummitElevationInMeters = summit.metres;
    }
    if (spot.SummitElevationInFeet == 0 && spot.SummitElevationInMeters > 0)
        spot.SummitElevationInFeet = static_cast<qint32>(RoundedValue(MetersToFeet(spot.SummitElevationInMeters)));
}

struct Element {
    qint64 id;
    QJsonObject object;
};

// The elements that carry an id, newest (highest id) first.
QList<Element> ElementsNewestFirst(const QJsonArray& list) {
    QList<Element> elements;
    elements.reserve(list.size());
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        const qint64 id = ReadJsonInteger(object, u"id");
        if (id > 0)
            elements.append(Element{id, object});
    }
    std::stable_sort(elements.begin(), elements.end(), [](const Element& a, const Element& b) { return a.id > b.id; });
    return elements;
}

// What an edit on the service can change of a spot: its frequency, mode and comment, as the spot
// read from the element shows them.
struct Editable {
    QString frequency;
    QString mode;
    QString comment;
    bool operator==(const Editable&) const = default;
};

Editable ReadEditable(const QJsonObject& element) {
    Editable editable{FrequencyText(ReadJsonNumberOrText(element, u"frequency")),
                      ReadJsonText(element, u"mode").toUpper(), ReadJsonText(element, u"comments")};
    ShowQRT(element, editable.mode, editable.comment);
    return editable;
}

struct Listed {
    QJsonObject element;
    Editable editable;
};

// The elements of a list that count as spots, by id: the whole spot is read only of those that
// changed.
QHash<qint64, Listed> SpotsById(const QJsonArray& list) {
    QHash<qint64, Listed> spots;
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        const qint64 id = ReadJsonInteger(object, u"id");
        if (id <= 0 || ReadJsonText(object, u"type").compare(u"TEST", Qt::CaseInsensitive) == 0 ||
            GetBaseCallsign(ReadJsonText(object, u"activatorCallsign")).isEmpty())
            continue;
        spots.insert(id, Listed{object, ReadEditable(object)});
    }
    return spots;
}

// Gives a listed spot the frequency, mode and comment of its edited form.
void TakeEdit(const Spot& edited, Spot& listed) {
    SetFrequency(listed, edited.FrequencyString);
    SetMode(listed, edited.ModeString);
    listed.Comment = edited.Comment;
    listed.SpotKey = MakeSpotKey(listed.stationBaseCallsign, listed.FrequencyInMhz);
}

} // namespace

Spot ReadSotaApiSpot(const QJsonObject& element) {
    Spot spot;
    const qint64 id = ReadJsonInteger(element, u"id");
    spot.ID = id > 0 ? QString::number(id) : QString();

    spot.Station = ReadJsonText(element, u"activatorCallsign");
    spot.stationBaseCallsign = GetBaseCallsign(spot.Station);
    spot.OperatorName = ReadJsonText(element, u"activatorName");
    spot.Spotter = ReadJsonText(element, u"callsign");
    spot.SpotterBaseCallsign = GetBaseCallsign(spot.Spotter);
    ApplyAPRSRule(spot);

    ReadSummit(element, spot);
    SetFrequency(spot, FrequencyText(ReadJsonNumberOrText(element, u"frequency")));
    SetMode(spot, ReadJsonText(element, u"mode"));
    spot.Comment = ReadJsonText(element, u"comments");
    ShowQRT(element, spot.ModeString, spot.Comment);

    spot.UTCDateTime = ReadApiDateTime(ReadJsonText(element, u"timeStamp"));
    if (spot.UTCDateTime.isValid()) {
        spot.UTCTime = spot.UTCDateTime.toString(QStringLiteral("HH:mm"));
        spot.LocalDateAndTime = UTCToLocal(spot.UTCDateTime);
    }

    SetSelfSpotAndKey(spot);
    return spot;
}

void ReadSotaApiSpots(const QJsonArray& list, const QString& getSpotsSinceThisSpotID, bool keyByFrequency,
                      int maxAgeMinutes, TextCollection* colKnownActivators, QStringList& newActivators,
                      QString& latestSpotID, SpotCollection& colSpots) {
    // An ID of another source (or none) is no number: every spot is then new.
    const qint64 sinceID = getSpotsSinceThisSpotID.trimmed().toLongLong();
    const QDateTime start = clock().LocalNow();
    qint32 orderReceived = 0;
    qint64 newestID = 0;

    for (const Element& element : ElementsNewestFirst(list)) {
        if (element.id <= sinceID)
            break;
        if (ReadJsonText(element.object, u"type").compare(u"TEST", Qt::CaseInsensitive) == 0)
            continue;
        Spot spot = ReadSotaApiSpot(element.object);
        // A spot that names no station is nobody's: it would be an empty line in the list and logs.
        if (spot.stationBaseCallsign.isEmpty())
            continue;
        // A spot without a time has no age: with an age limit it ends the reading.
        if (maxAgeMinutes > 0 && WholeMinuteDifference(spot.LocalDateAndTime, start) > maxAgeMinutes)
            break;
        newestID = std::max(newestID, element.id);

        QString secondBase;
        GetBaseCallsign(spot.Station, secondBase);
        spot.OrderReceived = ++orderReceived;
        spot.IsKnownActivator = LearnActivator(spot.stationBaseCallsign, colKnownActivators, newActivators);
        auto first = std::make_shared<Spot>(spot);
        colSpots.Add(first, keyByFrequency ? first->SpotKey : first->ID);

        if (secondBase.isEmpty())
            continue;
        ++orderReceived;
        auto second = std::make_shared<Spot>(spot);
        second->ID = spot.ID + u'B';
        second->Station = secondBase;
        second->stationBaseCallsign = secondBase;
        second->IsSelfSpot = IsSelfSpotOf(spot.SpotterBaseCallsign, secondBase, spot.Comment);
        second->SpotKey = MakeSpotKey(secondBase, spot.FrequencyInMhz);
        second->HiddenFromDisplay = true;
        second->IsKnownActivator = LearnActivator(secondBase, colKnownActivators, newActivators);
        colSpots.Add(second, keyByFrequency ? second->SpotKey : second->ID);
    }
    if (newestID > 0)
        latestSpotID = QString::number(newestID);
}

SotaApiSpotChanges CompareSotaApiSpotLists(const QJsonArray& before, const QJsonArray& after) {
    SotaApiSpotChanges changes;
    const QHash<qint64, Listed> now = SpotsById(after);
    if (now.isEmpty())
        return changes;
    const qint64 lowest = *std::min_element(now.keyBegin(), now.keyEnd());
    const QHash<qint64, Listed> then = SpotsById(before);
    QList<qint64> ids = then.keys();
    std::sort(ids.begin(), ids.end(), std::greater<>());
    for (const qint64 id : std::as_const(ids)) {
        if (id < lowest)
            continue;
        const Listed& was = *then.constFind(id);
        const auto found = now.constFind(id);
        if (found == now.constEnd())
            changes.deleted.append(ReadSotaApiSpot(was.element));
        else if (found->editable != was.editable)
            changes.edited.append(ReadSotaApiSpot(found->element));
    }
    return changes;
}

QList<SpotPtr> ApplySotaApiSpotChanges(const SotaApiSpotChanges& changes, SpotCollection& spots) {
    QList<SpotPtr> changed;
    for (const Spot& edited : changes.edited)
        for (const QString& id : {edited.ID, edited.ID + u'B'})
            if (const SpotPtr* listed = spots.Find(id)) {
                TakeEdit(edited, **listed);
                changed.append(*listed);
            }
    for (const Spot& deleted : changes.deleted)
        for (const QString& id : {deleted.ID, deleted.ID + u'B'})
            if (const SpotPtr* listed = spots.Find(id)) {
                changed.append(*listed);
                spots.Remove(id);
            }
    return changed;
}

} // namespace tarnlight
