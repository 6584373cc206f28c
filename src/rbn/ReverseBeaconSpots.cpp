// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/ReverseBeaconSpots.h"

#include "alerts/AlertMatching.h"
#include "rbn/RBNText.h"
#include "spots/SpotFilter.h"
#include "spots/SpotList.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/EventSlices.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/StringHelpers.h"
#include "util/TextHelpers.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>

namespace tarnlight {

namespace {
constexpr int MaxFieldsPerLine = 51;
constexpr int ReadingsRenewedEvery = 1024;
constexpr int FrequencyColumnWidth = 11;
const QString RoutineName = QStringLiteral("ParseReverseBeaconSpots");

QStringView TrimmedOfBlanks(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.sliced(start, end - start);
}

bool IsLineControl(QChar c) {
    return c == u'\r' || c == u'\n' || c == u'\a';
}

// A field without carriage returns, line feeds and bell characters, trimmed of blanks: a view of
// the line itself when it holds none of them, as nearly every field does, else of the cleaned
// copy kept in storage.
QStringView CleanField(QStringView field, QString& storage) {
    if (std::none_of(field.begin(), field.end(), IsLineControl))
        return TrimmedOfBlanks(field);
    storage.clear();
    for (const QChar c : field)
        if (!IsLineControl(c))
            storage.append(c);
    return TrimmedOfBlanks(storage);
}

// The fields of one line, as views into the text, cut at runs of two or more blanks as far as
// they are asked for.
class LineFields {
public:
    explicit LineFields(QStringView line) : m_cutter(line, u"  ") {}

    QStringView operator[](int j) {
        cutTo(j);
        return j < m_fields.size() ? m_fields[j] : QStringView();
    }
    QString clean(int j) {
        QString storage;
        return CleanField((*this)[j], storage).toString();
    }
    int count() {
        cutTo(MaxFieldsPerLine - 1);
        return static_cast<int>(m_fields.size());
    }

private:
    void cutTo(int j) {
        while (m_fields.size() <= j && m_fields.size() < MaxFieldsPerLine && m_cutter.hasNext())
            m_fields.append(m_cutter.next());
    }

    TextCutter m_cutter;
    // Room for the fields of a spot line; a longer line takes more.
    QVarLengthArray<QStringView, 10> m_fields;
};

// The keys of a text collection folded as the collection compares them, so that looking up a
// view of a line needs no copy of it.
class FoldedKeys {
public:
    explicit FoldedKeys(const TextCollection& collection) {
        for (const TextCollection::Entry& entry : collection.entries())
            if (!entry.key.isEmpty())
                m_keys.insert(entry.key.toCaseFolded());
    }

    bool contains(QStringView key) const {
        if (m_keys.isEmpty() || key.isEmpty())
            return false;
        m_folded.resize(key.size());
        QChar* out = m_folded.data();
        for (qsizetype i = 0; i < key.size(); ++i) {
            const char16_t c = key[i].unicode();
            if (c > 0x7f) {
                m_folded = key.toString().toCaseFolded();
                break;
            }
            out[i] = QChar(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
        }
        return m_keys.contains(m_folded);
    }

private:
    QSet<QString> m_keys;
    mutable QString m_folded;
};

// The frequency field read as MHz, band and list column.
struct Frequency {
    QString mhzText;
    float mhz = 0;
    float band = 0;
    QString column;
};

Frequency ReadFrequency(const QString& kHzText) {
    Frequency f;
    f.mhzText = FormatKHzAsMHz(kHzText, f.mhz);
    f.band = GetBandFromFrequency(f.mhz);
    // The column's text gives the value the spot keeps.
    f.column = FormatFrequencyColumn(f.mhzText, f.mhz, FrequencyColumnWidth);
    return f;
}

// The readings of one text that its lines repeat: a station is heard by many skimmers on one
// frequency, so its base callsign, its frequency and its spot key are worked out once a text.
class Readings {
public:
    QStringView baseCallsign(QStringView station) {
        if (IsPlainCallsign(station))
            return station;
        return cached(m_baseCallsigns, station, [](const QString& s) { return GetBaseCallsign(s); });
    }
    const Frequency& frequency(QStringView kHzText) { return cached(m_frequencies, kHzText, ReadFrequency); }
    const QString& spotKey(QStringView baseCallsign, QStringView kHzText) {
        const float mhz = frequency(kHzText).mhz;
        m_pair.resize(0);
        m_pair.append(baseCallsign).append(u'\n').append(kHzText);
        auto it = m_spotKeys.constFind(m_pair);
        if (it == m_spotKeys.constEnd())
            it = m_spotKeys.insert(m_pair, MakeSpotKey(baseCallsign.toString(), mhz));
        return *it;
    }

private:
    template <typename Value, typename Read>
    const Value& cached(QHash<QString, Value>& cache, QStringView key, Read read) {
        // The key is copied into a buffer kept for the purpose: a lookup allocates nothing.
        m_key.resize(0);
        m_key.append(key);
        auto it = cache.constFind(m_key);
        if (it == cache.constEnd())
            it = cache.insert(m_key, read(m_key));
        return *it;
    }

    QHash<QString, QString> m_baseCallsigns;
    QHash<QString, Frequency> m_frequencies;
    QHash<QString, QString> m_spotKeys;
    QString m_key;
    QString m_pair;
};

QString Without(QString field, const QString& unwanted) {
    return TrimmedOfBlanks(field.remove(unwanted)).toString();
}

// The spot of a line: every field read, and the spot text of the fields as read, ending with the
// number of the piece.
Spot ReadSpot(LineFields& fields, const Frequency& frequency, int pieceIndex) {
    Spot s;
    for (int j = 0; j < fields.count(); ++j) {
        QString field = fields.clean(j);
        switch (j) {
        case 0:
            field = Without(Without(field, QStringLiteral("DX de")), QStringLiteral("-#:"));
            s.Spotter = field;
            break;
        case 1:
            s.FrequencyString = frequency.mhzText;
            s.FrequencyInMhz = frequency.mhz;
            s.BandInMhz = frequency.band;
            s.FormattedFrequencyString = frequency.column;
            break;
        case 2:
            s.Station = field;
            s.stationBaseCallsign = GetBaseCallsign(field);
            break;
        case 3:
            s.ModeString = field;
            s.mode = GetModeCode(field);
            break;
        case 4:
            field = Without(field, QStringLiteral("dB"));
            s.SignalToNoiseRatio = SingleValue(LeadingNumber(field));
            break;
        case 5:
            field = Without(field, QStringLiteral("WPM"));
            s.Speed = SingleValue(LeadingNumber(field));
            break;
        case 6:
            field = field.toUpper();
            s.SpotTypeString = field;
            break;
        case 7:
            if (const qsizetype z = field.indexOf(u'Z'); z >= 1) {
                field.truncate(z);
                const QString time = field.trimmed();
                s.UTCTime = time.size() == 4 ? time.left(2) + u':' + time.right(2) : time;
            }
            break;
        default:
            break;
        }
        if (j > 0)
            s.Spot += QStringLiteral("  ");
        s.Spot += field;
    }
    s.Spot += QStringLiteral(" ---- <") + QString::number(pieceIndex) + u'>';
    return s;
}

// The duplicate window keeps the spots accepted less than the period ago. The spots of one text
// share their time, and working out a difference asks the time zone, so it is done once per time.
void PurgeDuplicateWindow(qint32 periodMinutes, const QDateTime& now, SpotCollection& prvColRecentRBNSpots,
                          EventSlices* slices) {
    if (prvColRecentRBNSpots.isEmpty())
        return;
    SpotCollection kept;
    std::optional<QDateTime> previous;
    bool keepPrevious = false;
    for (const SpotCollection::Entry& entry : prvColRecentRBNSpots.entries()) {
        const QDateTime when = entry.item ? entry.item->LocalDateAndTime : QDateTime();
        const bool sameTime = previous && when.timeSpec() == previous->timeSpec() && when.date() == previous->date() &&
                              when.time() == previous->time();
        if (!sameTime) {
            previous = when;
            keepPrevious = std::abs(WholeMinuteDifference(when, now)) < periodMinutes;
        }
        if (keepPrevious)
            kept.Add(entry.item, entry.key);
        if (slices)
            slices->Between();
    }
    if (kept.Count() != prvColRecentRBNSpots.Count())
        prvColRecentRBNSpots = std::move(kept);
}

QString RBNComment(const Spot& s) {
    QString comment = QStringLiteral("Via RBN");
    if (s.IsMatchedToAlert)
        comment += QStringLiteral("/Sotawatch Alert Match");
    comment += QStringLiteral("  S/N=") + SingleToText(s.SignalToNoiseRatio) + QStringLiteral(" dB");
    if (s.Speed > 0)
        comment += QStringLiteral(", Speed=") + SingleToText(s.Speed) + QStringLiteral(" WPM");
    return comment;
}

bool FailsPatterns(const QString& patterns, const QString& value) {
    return !patterns.isEmpty() && !MatchesPatternList(patterns, value);
}

// The best alert of each alerted station, asked once per station for all lines read at one time.
class AlertMatches {
public:
    struct Match {
        SOTAAlertPtr alert;
        qint32 unmatchedAlertCount = 0;
    };

    AlertMatches(const AlertCollection& colAlerts, const TextCollection& colAlertStations, const SpotFilter& filter)
        : m_alerts(colAlerts), m_stations(colAlertStations), m_filter(filter), m_utcNow(clock().UTCNow()) {}

    const Match& of(const QString& stationBaseCallsign) {
        auto it = m_matches.find(stationBaseCallsign);
        if (it == m_matches.end()) {
            Match match;
            QString errString;
            match.alert = GetBestMatchedAlert(stationBaseCallsign, m_utcNow, m_alerts, m_stations, m_filter,
                                              match.unmatchedAlertCount, errString);
            it = m_matches.insert(stationBaseCallsign, match);
        }
        return *it;
    }

private:
    const AlertCollection& m_alerts;
    const TextCollection& m_stations;
    const SpotFilter& m_filter;
    const QDateTime m_utcNow;
    QHash<QString, Match> m_matches;
};
} // namespace

int ParseReverseBeaconSpots(const QString& receivedText, const SpotFilter& objSpotFilter,
                            const TextCollection& colKnownActivators, const TextCollection& colAlertStations,
                            const AlertCollection& colAlerts, SpotCollection& prvColRecentRBNSpots,
                            SpotCollection& colNewSpots, qint32& rawLineCount, QString& errString,
                            EventSlices* slices) {
    rawLineCount = 0;
    errString.clear();
    // No control character of the stream (a terminal escape, a NUL) goes any further.
    const QString theText = StripControlCharacters(receivedText, true);
    const QStringView marker(RBNSpotMarker);
    if (!theText.startsWith(marker))
        return -1;
    // The entries of one call are written together: one opening of the log instead of one each.
    QStringList logEntries;
    std::optional<Failure> failure;
    try {
        const SpotFilter& f = objSpotFilter;
        // One text is read at one moment: the window is purged and every spot is dated by it.
        const QDateTime now = clock().LocalNow();
        PurgeDuplicateWindow(f.DuplicateSpotFilteringPeriod, now, prvColRecentRBNSpots, slices);
        const FoldedKeys alertStations(colAlertStations);
        AlertMatches alertMatches(colAlerts, colAlertStations, f);
        Readings readings;

        const QStringView text(theText);
        qint32 orderReceived = 0;
        qsizetype pieceStart = 0;
        for (int pieceIndex = 0; pieceStart <= text.size(); ++pieceIndex) {
            const qsizetype next = FindText(text, marker, pieceStart);
            const qsizetype pieceEnd = next < 0 ? text.size() : next;
            const QStringView piece = TrimmedOfBlanks(text.sliced(pieceStart, pieceEnd - pieceStart));
            pieceStart = next < 0 ? text.size() + 1 : next + marker.size();
            if (slices)
                slices->Between();
            // The readings' caches start afresh now and then: a pass never ends by freeing a
            // whole contest's worth of them at once.
            if (pieceIndex % ReadingsRenewedEvery == ReadingsRenewedEvery - 1)
                readings = Readings();
            if (piece.isEmpty())
                continue;

            // The tests are decided on views of the line; the spot is read only once it is kept.
            LineFields fields(piece);
            ++orderReceived;
            ++rawLineCount;
            QString stationStorage, typeStorage, frequencyStorage;
            const QStringView station = CleanField(fields[2], stationStorage);
            const QStringView baseCallsign = readings.baseCallsign(station);

            SOTAAlertPtr alert;
            if (alertStations.contains(baseCallsign)) {
                const AlertMatches::Match& match = alertMatches.of(baseCallsign.toString());
                alert = match.alert;
                if (!alert && match.unmatchedAlertCount >= 1)
                    logEntries << QString()
                               << RoutineName + QStringLiteral(" - Spot received for ") + station.toString() +
                                      QStringLiteral(" who has ") + QString::number(match.unmatchedAlertCount) +
                                      QStringLiteral(" alerts in Sotawatch but none of them are within ") +
                                      QString::number(f.MaxMinutesBeforeAlertTime) +
                                      QStringLiteral(" minutes before or ") +
                                      QString::number(f.MaxMinutesAfterAlertTime) +
                                      QStringLiteral(" minutes after the alert time.");
            }
            std::optional<bool> known;
            auto knownActivator = [&] {
                if (!known)
                    known = KeyExists(colKnownActivators, baseCallsign.toString());
                return *known;
            };
            // Spot type CQ, known activator, alert match: the verdict is all these tests give, so
            // the cheapest goes first and a line dropped by it is cut no further.
            const bool accepted =
                (!f.FilterSotawatchMatchingAlert || alert) && (!f.FilterKnownActivators || knownActivator()) &&
                (f.IncludeAllSpotTypes || CleanField(fields[6], typeStorage).compare(u"CQ", Qt::CaseInsensitive) == 0);
            if (!accepted)
                continue;

            const QStringView kHzText = CleanField(fields[1], frequencyStorage);
            const Frequency& frequency = readings.frequency(kHzText);
            const QString spotKey = readings.spotKey(baseCallsign, kHzText);
            if (f.FilterDuplicateSpots && ObjectKeyExists(prvColRecentRBNSpots, spotKey))
                continue;
            auto spot = std::make_shared<Spot>(ReadSpot(fields, frequency, pieceIndex));
            Spot& s = *spot;
            const QString spotterBaseCallsign = GetBaseCallsign(s.Spotter);
            if (FailsPatterns(f.RBNStation, s.stationBaseCallsign) ||
                FailsPatterns(f.RBNBand, SingleToText(s.BandInMhz)) || FailsPatterns(f.RBNMode, s.ModeString) ||
                FailsPatterns(f.RBNSpotter, spotterBaseCallsign) ||
                (!f.RBNSpotterExclude.isEmpty() && MatchesPatternList(f.RBNSpotterExclude, spotterBaseCallsign)))
                continue;

            s.ID = s.UTCTime + QString::number(orderReceived) + s.Station + s.Spotter;
            s.SpotKey = spotKey;
            s.OrderReceived = orderReceived;
            s.LocalDateAndTime = now;
            s.Origin = SpotOrigin::RBN;
            s.IsMatchedToAlert = alert != nullptr;
            s.IsKnownActivator = knownActivator();
            if (alert) {
                s.SummitDesignator = alert->SummitDesignator;
                s.SummitName = alert->SummitName;
                s.SummitPoints = alert->SummitPoints;
                s.SummitDescription = alert->SummitDescription;
                s.OperatorName = alert->OperatorName;
            }
            s.Comment = RBNComment(s);
            if (QString rejection; !AdmitOutsideSpot(s, rejection)) {
                logEntries << RoutineName + QStringLiteral(" - ") + rejection;
                continue;
            }

            AddToCollection(spot, s.ID, colNewSpots);
            if (!ObjectKeyExists(prvColRecentRBNSpots, spotKey))
                AddToCollection(spot, spotKey, prvColRecentRBNSpots);
            if (s.IsMatchedToAlert)
                logEntries << QString() << RoutineName + QStringLiteral(" - Alert-matched spot received:")
                           << SpotToDelimitedText(spot, QStringLiteral("|"));
            else if (s.IsKnownActivator)
                logEntries << QString()
                           << RoutineName + QStringLiteral(" - Spot of known activator received, NOT alert matched:")
                           << SpotToDelimitedText(spot, QStringLiteral("|"));
        }
    } catch (const std::exception& e) {
        failure = Failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
    }
    WriteToEventLog(QString(), logEntries, slices);
    if (!failure)
        return -1;
    LogFailure(RoutineName, *failure, &errString);
    return failure->number;
}

} // namespace tarnlight
