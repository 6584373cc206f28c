#include "rbn/ReverseBeaconSpots.h"

#include "alerts/AlertMatching.h"
#include "rbn/RBNText.h"
#include "spots/SpotFilter.h"
#include "spots/SpotList.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/StringHelpers.h"

#include <QStringList>
#include <array>
#include <cstdlib>
#include <exception>
#include <optional>

namespace tarnlight {

namespace {
constexpr int MaxFieldsPerLine = 51;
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

QString TrimmedOfBlanks(const QString& text) {
    const QStringView trimmed = TrimmedOfBlanks(QStringView(text));
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

// The fields of one line, as views into the text, cut at runs of two or more blanks.
class LineFields {
public:
    explicit LineFields(QStringView line) : m_count(SplitStringViews(line, u"  ", m_fields.data(), MaxFieldsPerLine)) {}

    int count() const { return m_count; }
    QStringView raw(int j) const { return j < m_count ? m_fields[j] : QStringView(); }

    // A field without carriage returns, line feeds and bell characters, trimmed of blanks.
    QString clean(int j) const {
        QString field;
        const QStringView view = raw(j);
        field.reserve(view.size());
        for (const QChar c : view)
            if (c != u'\r' && c != u'\n' && c != u'\a')
                field.append(c);
        return TrimmedOfBlanks(field);
    }

private:
    std::array<QStringView, MaxFieldsPerLine> m_fields;
    int m_count;
};

// Everything read from one line.
struct LineValues {
    QString spotter;
    QString frequencyString;
    float frequencyInMhz = 0;
    float bandInMhz = 0;
    QString formattedFrequencyString;
    QString station;
    QString stationBaseCallsign;
    QString modeString;
    qint16 mode = 0;
    float signalToNoiseRatio = 0;
    float speed = 0;
    QString spotType;
    QString utcTime;
    QString spotText;
};

QString withoutText(QString field, const QString& unwanted) {
    return TrimmedOfBlanks(field.remove(unwanted));
}

// Reads every field of a line and builds its spot text, ending with the piece's number.
LineValues ReadLine(const LineFields& fields, int pieceIndex) {
    LineValues v;
    for (int j = 0; j < fields.count(); ++j) {
        QString field = fields.clean(j);
        switch (j) {
        case 0:
            field = withoutText(withoutText(field, QStringLiteral("DX de")), QStringLiteral("-#:"));
            v.spotter = field;
            break;
        case 1:
            v.frequencyString = FormatKHzAsMHz(field, v.frequencyInMhz);
            v.bandInMhz = GetBandFromFrequency(v.frequencyInMhz);
            v.formattedFrequencyString =
                FormatFrequencyColumn(v.frequencyString, v.frequencyInMhz, FrequencyColumnWidth);
            break;
        case 2:
            v.station = field;
            v.stationBaseCallsign = GetBaseCallsign(field);
            break;
        case 3:
            v.modeString = field;
            v.mode = GetModeCode(field);
            break;
        case 4:
            field = withoutText(field, QStringLiteral("dB"));
            v.signalToNoiseRatio = SingleValue(LeadingNumber(field));
            break;
        case 5:
            field = withoutText(field, QStringLiteral("WPM"));
            v.speed = SingleValue(LeadingNumber(field));
            break;
        case 6:
            field = field.toUpper();
            v.spotType = field;
            break;
        case 7: {
            const qsizetype z = field.indexOf(u'Z');
            if (z >= 1) {
                field.truncate(z);
                const QString time = field.trimmed();
                v.utcTime = time.size() == 4 ? time.left(2) + u':' + time.right(2) : time;
            }
            break;
        }
        default:
            break;
        }
        if (j > 0)
            v.spotText += QStringLiteral("  ");
        v.spotText += field;
    }
    v.spotText += QStringLiteral(" ---- <") + QString::number(pieceIndex) + u'>';
    return v;
}

// The duplicate window keeps the spots accepted less than the period ago.
void PurgeDuplicateWindow(qint32 periodMinutes, SpotCollection& prvColRecentRBNSpots) {
    if (prvColRecentRBNSpots.isEmpty())
        return;
    const QDateTime now = clock().LocalNow();
    SpotCollection kept;
    for (const SpotCollection::Entry& entry : prvColRecentRBNSpots.entries()) {
        const SpotPtr& spot = entry.item;
        const QDateTime when = spot ? spot->LocalDateAndTime : QDateTime();
        if (std::abs(WholeMinuteDifference(when, now)) < periodMinutes)
            kept.Add(entry.item, entry.key);
    }
    if (kept.Count() != prvColRecentRBNSpots.Count())
        prvColRecentRBNSpots = std::move(kept);
}

QString AlertComment(bool matched, const LineValues& v) {
    QString comment = QStringLiteral("Via RBN");
    if (matched)
        comment += QStringLiteral("/Sotawatch Alert Match");
    comment += QStringLiteral("  S/N=") + SingleToText(v.signalToNoiseRatio) + QStringLiteral(" dB");
    if (v.speed > 0)
        comment += QStringLiteral(", Speed=") + SingleToText(v.speed) + QStringLiteral(" WPM");
    return comment;
}

bool FailsPatterns(const QString& patterns, const QString& value) {
    return !patterns.isEmpty() && !MatchesPatternList(patterns, value);
}
} // namespace

int ParseReverseBeaconSpots(const QString& theText, const SpotFilter& objSpotFilter,
                            const TextCollection& colKnownActivators, const TextCollection& colAlertStations,
                            const AlertCollection& colAlerts, SpotCollection& prvColRecentRBNSpots,
                            SpotCollection& colNewSpots, qint32& rawLineCount, QString& errString) {
    rawLineCount = 0;
    errString.clear();
    const QStringView marker(RBNSpotMarker);
    if (!theText.startsWith(marker))
        return -1;
    // The entries of one call are written together: one opening of the log instead of one each.
    QStringList logEntries;
    std::optional<Failure> failure;
    try {
        const SpotFilter& f = objSpotFilter;
        PurgeDuplicateWindow(f.DuplicateSpotFilteringPeriod, prvColRecentRBNSpots);

        const QStringView text(theText);
        qint32 orderReceived = 0;
        qsizetype pieceStart = 0;
        for (int pieceIndex = 0; pieceStart <= text.size(); ++pieceIndex) {
            const qsizetype next = text.indexOf(marker, pieceStart);
            const qsizetype pieceEnd = next < 0 ? text.size() : next;
            const QStringView piece = TrimmedOfBlanks(text.sliced(pieceStart, pieceEnd - pieceStart));
            pieceStart = next < 0 ? text.size() + 1 : next + marker.size();
            if (piece.isEmpty())
                continue;

            const LineFields fields(piece);
            ++orderReceived;
            ++rawLineCount;
            const LineValues v = ReadLine(fields, pieceIndex);

            bool accepted = true;
            if (!f.IncludeAllSpotTypes && v.spotType != u"CQ")
                accepted = false;
            const bool knownActivator = KeyExists(colKnownActivators, v.stationBaseCallsign);
            if (f.FilterKnownActivators && !knownActivator)
                accepted = false;

            SOTAAlertPtr alert;
            if (KeyExists(colAlertStations, v.stationBaseCallsign)) {
                qint32 unmatchedAlertCount = 0;
                QString matchError;
                alert = GetBestMatchedAlert(v.stationBaseCallsign, QDateTime(), colAlerts, colAlertStations, f,
                                            unmatchedAlertCount, matchError);
                if (!alert && unmatchedAlertCount >= 1) {
                    logEntries << QString()
                               << RoutineName + QStringLiteral(" - Spot received for ") + v.station +
                                      QStringLiteral(" who has ") + QString::number(unmatchedAlertCount) +
                                      QStringLiteral(" alerts in Sotawatch but none of them are within ") +
                                      QString::number(f.MaxMinutesBeforeAlertTime) +
                                      QStringLiteral(" minutes before or ") +
                                      QString::number(f.MaxMinutesAfterAlertTime) +
                                      QStringLiteral(" minutes after the alert time.");
                }
            }
            const bool matched = alert != nullptr;
            if (f.FilterSotawatchMatchingAlert && !matched)
                accepted = false;

            QString spotKey;
            if (accepted) {
                spotKey = MakeSpotKey(v.stationBaseCallsign, v.frequencyInMhz);
                if (f.FilterDuplicateSpots && ObjectKeyExists(prvColRecentRBNSpots, spotKey))
                    accepted = false;
            }
            if (!accepted || FailsPatterns(f.RBNStation, v.stationBaseCallsign) ||
                FailsPatterns(f.RBNBand, SingleToText(v.bandInMhz)) || FailsPatterns(f.RBNMode, v.modeString))
                continue;
            const QString spotterBaseCallsign = GetBaseCallsign(v.spotter);
            if (FailsPatterns(f.RBNSpotter, spotterBaseCallsign) ||
                (!f.RBNSpotterExclude.isEmpty() && MatchesPatternList(f.RBNSpotterExclude, spotterBaseCallsign)))
                continue;

            auto spot = std::make_shared<Spot>();
            spot->ID = v.utcTime + QString::number(orderReceived) + v.station + v.spotter;
            spot->SpotKey = spotKey;
            spot->OrderReceived = orderReceived;
            spot->LocalDateAndTime = clock().LocalNow();
            spot->Spot = v.spotText;
            spot->UTCTime = v.utcTime;
            spot->Station = v.station;
            spot->stationBaseCallsign = v.stationBaseCallsign;
            spot->Spotter = v.spotter;
            spot->IsRBNSpot = true;
            spot->IsMatchedToAlert = matched;
            spot->IsKnownActivator = knownActivator;
            if (alert) {
                spot->SummitDesignator = alert->SummitDesignator;
                spot->SummitName = alert->SummitName;
                spot->SummitPoints = alert->SummitPoints;
                spot->SummitDescription = alert->SummitDescription;
                spot->OperatorName = alert->OperatorName;
            }
            spot->BandInMhz = v.bandInMhz;
            spot->FrequencyInMhz = v.frequencyInMhz;
            spot->FrequencyString = v.frequencyString;
            spot->FormattedFrequencyString = v.formattedFrequencyString;
            spot->mode = v.mode;
            spot->ModeString = v.modeString;
            spot->SignalToNoiseRatio = v.signalToNoiseRatio;
            spot->Speed = v.speed;
            spot->SpotTypeString = v.spotType;
            spot->Comment = AlertComment(matched, v);

            AddToCollection(spot, spot->ID, colNewSpots);
            if (!ObjectKeyExists(prvColRecentRBNSpots, spotKey))
                AddToCollection(spot, spotKey, prvColRecentRBNSpots);
            if (matched)
                logEntries << QString() << RoutineName + QStringLiteral(" - Alert-matched spot received:")
                           << SpotToDelimitedText(spot, QStringLiteral("|"));
            else if (knownActivator)
                logEntries << QString()
                           << RoutineName + QStringLiteral(" - Spot of known activator received, NOT alert matched:")
                           << SpotToDelimitedText(spot, QStringLiteral("|"));
        }
    } catch (const std::exception& e) {
        failure = Failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
    }
    WriteToEventLog(QString(), logEntries);
    if (!failure)
        return -1;
    LogFailure(RoutineName, *failure, &errString);
    return failure->number;
}

} // namespace tarnlight
