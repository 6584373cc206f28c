// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "util/TextHelpers.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

namespace tarnlight {

namespace {
constexpr int MaxFieldsPerLine = 51;
constexpr int FrequencyColumnWidth = 11;
// Where the fields of a line stand until its S/N; the speed, type and time follow in this order
// on the CW/RTTY feed.
constexpr int StationField = 2;
constexpr int ModeField = 3;
constexpr int SignalToNoiseField = 4;
const QString RoutineName = QStringLiteral("ParseReverseBeaconSpots");

using Bytes = QByteArrayView;

Bytes TrimmedOfBlanks(Bytes text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    return text.sliced(start, end - start);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsIgnoringCase(Bytes text, Bytes upper) {
    if (text.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((text[i] >= 'a' && text[i] <= 'z' ? text[i] - ('a' - 'A') : text[i]) != upper[i])
            return false;
    return true;
}

QString Latin1(Bytes text) {
    return QString::fromLatin1(text);
}

// What a field of a line is; the reading of each is in ReadField.
enum class Role : char { Spotter, Frequency, Station, Mode, SignalToNoise, Speed, Type, Time, Other };

// The FT8/FT4 feed's lines, which have no speed field of their own.
bool IsDigitalMode(Bytes mode) {
    return EqualsIgnoringCase(mode, "FT8") || EqualsIgnoringCase(mode, "FT4");
}

bool IsTime(Bytes field) {
    return field.size() == 5 && std::all_of(field.begin(), field.end() - 1, IsDigit) && field.back() == 'Z';
}

bool IsSpeed(Bytes field) {
    const qsizetype digits = std::find_if_not(field.begin(), field.end(), IsDigit) - field.begin();
    const Bytes unit = field.sliced(digits);
    return digits > 0 && (unit == " WPM" || unit == " BPS");
}

// A Maidenhead locator of four or six characters ("FN42", "JO01ab").
bool IsLocator(Bytes field) {
    const auto letterUpTo = [](char c, char last) {
        const char upper = c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c;
        return upper >= 'A' && upper <= last;
    };
    return (field.size() == 4 || field.size() == 6) && letterUpTo(field[0], 'R') && letterUpTo(field[1], 'R') &&
           IsDigit(field[2]) && IsDigit(field[3]) &&
           (field.size() == 4 || (letterUpTo(field[4], 'X') && letterUpTo(field[5], 'X')));
}

// The fields of one spot line, as views into the line, cut at runs of two or more blanks as far
// as they are asked for; each is without carriage returns and line feeds and trimmed of blanks.
class LineFields {
public:
    explicit LineFields(Bytes line) : m_text(line), m_end(line.size()), m_firstLineBreak(FirstLineBreak(line)) {}

    Bytes operator[](int j) {
        cutTo(j);
        return j < m_fields.size() ? m_fields[j] : Bytes();
    }
    int count() {
        cutTo(MaxFieldsPerLine - 1);
        return static_cast<int>(m_fields.size());
    }

    // On the CW/RTTY feed the fields stand in a fixed order. The FT8/FT4 feed's lines have no
    // speed: after the S/N come a speed, a locator, the type and the time, each known by its form
    // but the type, the first field that is none of the others.
    Role role(int j) {
        static constexpr Role order[] = {Role::Spotter,       Role::Frequency, Role::Station, Role::Mode,
                                         Role::SignalToNoise, Role::Speed,     Role::Type,    Role::Time};
        if (j <= SignalToNoiseField || !isDigital())
            return j < int(std::size(order)) ? order[j] : Role::Other;
        if (m_digitalRoles.isEmpty()) {
            // Each role is taken by the first field of its form; a second one is just a field.
            const auto first = [this](Role r) {
                return std::find(m_digitalRoles.begin(), m_digitalRoles.end(), r) == m_digitalRoles.end();
            };
            for (int k = 0; k < count(); ++k) {
                const Bytes field = m_fields[k];
                Role r = Role::Other;
                if (k <= SignalToNoiseField)
                    r = order[k];
                else if (IsTime(field))
                    r = first(Role::Time) ? Role::Time : Role::Other;
                else if (IsSpeed(field))
                    r = first(Role::Speed) ? Role::Speed : Role::Other;
                else if (!IsLocator(field) && first(Role::Type))
                    r = Role::Type;
                m_digitalRoles.append(r);
            }
        }
        return j < m_digitalRoles.size() ? m_digitalRoles[j] : Role::Other;
    }
    Bytes type() {
        for (int j = SignalToNoiseField + 1; j < (isDigital() ? count() : MaxFieldsPerLine); ++j)
            if (role(j) == Role::Type)
                return (*this)[j];
        return {};
    }

private:
    bool isDigital() {
        if (!m_digital)
            m_digital = IsDigitalMode((*this)[ModeField]);
        return *m_digital;
    }

    void cutTo(int j) {
        while (m_fields.size() <= j && m_fields.size() < MaxFieldsPerLine && m_start >= 0 && !m_text.isEmpty())
            m_fields.append(clean(next()));
    }

    // The next piece up to a run of blanks; what is left loses its blanks at both ends.
    Bytes next() {
        const char* text = m_text.data();
        qsizetype at = m_start;
        // Two blanks begin at a character only when the one after it is a blank: a character
        // followed by one that is not lets the search skip both.
        while (at + 1 < m_end) {
            if (text[at + 1] != ' ')
                at += 2;
            else if (text[at] == ' ')
                break;
            else
                ++at;
        }
        if (at + 1 >= m_end) {
            const Bytes last = m_text.sliced(m_start, m_end - m_start);
            m_start = -1;
            return last;
        }
        const Bytes piece = m_text.sliced(m_start, at - m_start);
        qsizetype start = at + 2;
        while (m_end > start && text[m_end - 1] == ' ')
            --m_end;
        while (start < m_end && text[start] == ' ')
            ++start;
        m_start = start;
        return piece;
    }

    // A piece that reaches the first line break of the line loses its line breaks in a copy kept
    // here; every other piece is a view of the line.
    Bytes clean(Bytes piece) {
        if (piece.data() + piece.size() <= m_firstLineBreak)
            return TrimmedOfBlanks(piece);
        QByteArray& copy = m_cleaned.emplace_back();
        for (const char c : piece)
            if (c != '\r' && c != '\n')
                copy += c;
        return TrimmedOfBlanks(copy);
    }

    static const char* FirstLineBreak(Bytes line) {
        const char* end = line.data() + line.size();
        const void* carriageReturn = std::memchr(line.data(), '\r', line.size());
        // A line ends at its first line feed.
        const char* lineFeed = !line.isEmpty() && line.back() == '\n' ? end - 1 : end;
        return carriageReturn ? std::min(static_cast<const char*>(carriageReturn), lineFeed) : lineFeed;
    }

    Bytes m_text;
    qsizetype m_start = 0; // the rest is m_text[m_start, m_end); -1 once the last piece is cut
    qsizetype m_end;
    const char* m_firstLineBreak;
    // Room for the fields of a spot line; a longer line takes more.
    QVarLengthArray<Bytes, 10> m_fields;
    QVarLengthArray<QByteArray, 1> m_cleaned;
    std::optional<bool> m_digital;
    QVarLengthArray<Role, 10> m_digitalRoles;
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

QString Without(QString field, const QString& unwanted) {
    field.remove(unwanted);
    qsizetype start = 0;
    qsizetype end = field.size();
    while (start < end && field.at(start) == u' ')
        ++start;
    while (end > start && field.at(end - 1) == u' ')
        --end;
    return field.sliced(start, end - start);
}

// One field as the spot takes it: the text it adds to the spot's text, and the value it gives.
struct FieldReading {
    QString text;
    QString value;
    float number = 0;
    qint16 code = 0;
};

FieldReading ReadField(Role role, const QString& field) {
    FieldReading r{field, field};
    switch (role) {
    case Role::Spotter:
        r.text = r.value = Without(Without(field, QStringLiteral("DX de")), QStringLiteral("-#:"));
        break;
    case Role::Station:
        r.value = GetBaseCallsign(field);
        break;
    case Role::Mode:
        r.code = GetModeCode(field);
        break;
    case Role::SignalToNoise:
        r.text = Without(field, QStringLiteral("dB"));
        r.number = SingleValue(LeadingNumber(r.text));
        break;
    case Role::Speed:
        r.text = Without(field, QStringLiteral("WPM"));
        r.number = SingleValue(LeadingNumber(r.text));
        break;
    case Role::Type:
        r.text = r.value = field.toUpper();
        break;
    case Role::Time:
        r.value.clear();
        if (const qsizetype z = field.indexOf(u'Z'); z >= 1) {
            r.text.truncate(z);
            const QString time = r.text.trimmed();
            r.value = time.size() == 4 ? time.left(2) + u':' + time.right(2) : time;
        }
        break;
    case Role::Frequency:
    case Role::Other:
        break;
    }
    return r;
}

// A spot key with its folded form, which the duplicate window is asked for and filled under.
struct SpotKey {
    QString key;
    QString folded;
};

// The readings of one text that its lines repeat: a station is heard by many skimmers on one
// frequency, so its base callsign, its frequency, its spot key and its fields are worked out once
// a text.
class Readings {
public:
    // The base callsign of a station, valid until the next call.
    const QString& baseCallsign(Bytes station) {
        if (std::all_of(station.begin(), station.end(), [](char c) { return (c >= 'A' && c <= 'Z') || IsDigit(c); })) {
            m_plain.resize(station.size());
            std::copy(station.begin(), station.end(), m_plain.begin());
            return m_plain;
        }
        return cached(m_baseCallsigns, Role::Station, station, [](Bytes s) { return GetBaseCallsign(Latin1(s)); });
    }
    const Frequency& frequency(Bytes kHzText) {
        return cached(m_frequencies, Role::Frequency, kHzText, [](Bytes s) { return ReadFrequency(Latin1(s)); });
    }
    const SpotKey& spotKey(const QString& baseCallsign, Bytes kHzText) {
        const float mhz = frequency(kHzText).mhz;
        m_pair.resize(0);
        m_pair.append(baseCallsign).append(u'\n').append(QLatin1StringView(kHzText));
        auto it = m_spotKeys.constFind(m_pair);
        if (it == m_spotKeys.constEnd()) {
            SpotKey key{MakeSpotKey(baseCallsign, mhz), QString()};
            FoldCollectionKey(key.key, key.folded);
            it = m_spotKeys.insert(m_pair, key);
        }
        return *it;
    }
    const FieldReading& field(Role role, Bytes text) {
        return cached(m_fields, role, text, [role](Bytes s) { return ReadField(role, Latin1(s)); });
    }

private:
    template <typename Value, typename Read>
    const Value& cached(QHash<QByteArray, Value>& cache, Role role, Bytes text, Read read) {
        // The key is copied into a buffer kept for the purpose: a lookup allocates nothing.
        m_key.resize(text.size() + 1);
        m_key[0] = char(role);
        std::copy(text.begin(), text.end(), m_key.begin() + 1);
        auto it = cache.constFind(m_key);
        if (it == cache.constEnd())
            it = cache.insert(m_key, read(text));
        return *it;
    }

    QHash<QByteArray, QString> m_baseCallsigns;
    QHash<QByteArray, Frequency> m_frequencies;
    QHash<QByteArray, FieldReading> m_fields;
    QHash<QString, SpotKey> m_spotKeys;
    QByteArray m_key;
    QString m_plain;
    QString m_pair;
};

// The spot of a line: every field read, and the spot text of the fields as read, ending with the
// number of the piece.
Spot ReadSpot(LineFields& fields, const Frequency& frequency, int pieceIndex, Readings& readings) {
    Spot s;
    const int count = fields.count();
    qsizetype length = 16;
    for (int j = 0; j < count; ++j)
        length += fields[j].size() + 2;
    s.Spot.reserve(length);
    for (int j = 0; j < count; ++j) {
        const Role role = fields.role(j);
        const FieldReading& field = readings.field(role, fields[j]);
        switch (role) {
        case Role::Spotter:
            s.Spotter = field.value;
            break;
        case Role::Frequency:
            s.FrequencyString = frequency.mhzText;
            s.FrequencyInMhz = frequency.mhz;
            s.BandInMhz = frequency.band;
            s.FormattedFrequencyString = frequency.column;
            break;
        case Role::Station:
            s.Station = field.text;
            s.stationBaseCallsign = field.value;
            break;
        case Role::Mode:
            s.ModeString = field.value;
            s.mode = field.code;
            break;
        case Role::SignalToNoise:
            s.SignalToNoiseRatio = field.number;
            break;
        case Role::Speed:
            s.Speed = field.number;
            break;
        case Role::Type:
            s.SpotTypeString = field.value;
            break;
        case Role::Time:
            s.UTCTime = field.value;
            break;
        case Role::Other:
            break;
        }
        if (j > 0)
            s.Spot += QLatin1StringView("  ");
        s.Spot += field.text;
    }
    s.Spot += QLatin1StringView(" ---- <");
    s.Spot += QString::number(pieceIndex);
    s.Spot += u'>';
    return s;
}

// The duplicate window keeps the spots accepted less than the period ago. The spots of one text
// share their time, and working out a difference asks the time zone, so it is done once per time.
void PurgeDuplicateWindow(qint32 periodMinutes, const QDateTime& now, SpotCollection& prvColRecentRBNSpots) {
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

// The spot line a line of the stream is, once its control characters are gone: what follows
// "DX de" at its start (after blanks), trimmed of blanks; nothing for any other line.
std::optional<Bytes> SpotLine(Bytes line, QByteArray& storage) {
    const Bytes clean = StripControlCharacters(line, storage, true);
    qsizetype start = 0;
    while (start < clean.size() && clean[start] == ' ')
        ++start;
    if (!clean.sliced(start).startsWith(RBNSpotMarker))
        return std::nullopt;
    return TrimmedOfBlanks(clean.sliced(start + RBNSpotMarker.size()));
}
} // namespace

int ParseReverseBeaconSpots(QByteArrayView theText, const SpotFilter& objSpotFilter,
                            const TextCollection& colKnownActivators, const TextCollection& colAlertStations,
                            const AlertCollection& colAlerts, SpotCollection& prvColRecentRBNSpots,
                            SpotCollection& colNewSpots, qint32& rawLineCount, QString& errString) {
    rawLineCount = 0;
    errString.clear();
    // The entries of one call are written together: one opening of the log instead of one each.
    QStringList logEntries;
    std::optional<Failure> failure;
    try {
        const SpotFilter& f = objSpotFilter;
        // One text is read at one moment: the window is purged and every spot is dated by it.
        const QDateTime now = clock().LocalNow();
        bool purged = false;
        AlertMatches alertMatches(colAlerts, colAlertStations, f);
        Readings readings;
        QByteArray lineStorage;
        QString folded;

        qint32 orderReceived = 0;
        int pieceIndex = 0;
        const char* at = theText.data();
        const char* const end = at + theText.size();
        while (at < end) {
            const char* lineFeed = static_cast<const char*>(std::memchr(at, '\n', end - at));
            const char* const lineEnd = lineFeed ? lineFeed + 1 : end;
            const std::optional<Bytes> piece = SpotLine(Bytes(at, lineEnd - at), lineStorage);
            at = lineEnd;
            if (!piece)
                continue;
            ++pieceIndex;
            if (!purged) {
                PurgeDuplicateWindow(f.DuplicateSpotFilteringPeriod, now, prvColRecentRBNSpots);
                purged = true;
            }
            if (piece->isEmpty())
                continue;

            // The tests are decided on views of the line; the spot is read only once it is kept.
            LineFields fields(*piece);
            ++orderReceived;
            ++rawLineCount;
            const Bytes station = fields[StationField];
            const QString& baseCallsign = readings.baseCallsign(station);
            FoldCollectionKey(baseCallsign, folded);

            SOTAAlertPtr alert;
            if (colAlertStations.ContainsFolded(folded)) {
                const AlertMatches::Match& match = alertMatches.of(baseCallsign);
                alert = match.alert;
                if (!alert && match.unmatchedAlertCount >= 1)
                    logEntries << QString()
                               << RoutineName + QStringLiteral(" - Spot received for ") + Latin1(station) +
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
                    known = colKnownActivators.ContainsFolded(folded);
                return *known;
            };
            // Spot type CQ, known activator, alert match: the verdict is all these tests give, so
            // the cheapest goes first and a line dropped by it is cut no further.
            const bool accepted = (!f.FilterSotawatchMatchingAlert || alert) &&
                                  (!f.FilterKnownActivators || knownActivator()) &&
                                  (f.IncludeAllSpotTypes || EqualsIgnoringCase(fields.type(), "CQ"));
            if (!accepted)
                continue;

            const Bytes kHzText = fields[1];
            const Frequency& frequency = readings.frequency(kHzText);
            const SpotKey& spotKey = readings.spotKey(baseCallsign, kHzText);
            if (f.FilterDuplicateSpots && prvColRecentRBNSpots.ContainsFolded(spotKey.folded))
                continue;
            const bool isKnownActivator = knownActivator();
            auto spot = std::make_shared<Spot>(ReadSpot(fields, frequency, pieceIndex, readings));
            Spot& s = *spot;
            const auto spotterFails = [&](const QString& patterns, bool excluding) {
                return !patterns.isEmpty() && MatchesPatternList(patterns, GetBaseCallsign(s.Spotter)) == excluding;
            };
            if (FailsPatterns(f.RBNStation, s.stationBaseCallsign) ||
                (!f.RBNBand.isEmpty() && !MatchesPatternList(f.RBNBand, SingleToText(s.BandInMhz))) ||
                FailsPatterns(f.RBNMode, s.ModeString) || spotterFails(f.RBNSpotter, false) ||
                spotterFails(f.RBNSpotterExclude, true))
                continue;

            s.ID.reserve(s.UTCTime.size() + 10 + s.Station.size() + s.Spotter.size());
            s.ID.append(s.UTCTime).append(QString::number(orderReceived)).append(s.Station).append(s.Spotter);
            s.SpotKey = spotKey.key;
            s.OrderReceived = orderReceived;
            s.LocalDateAndTime = now;
            s.Origin = SpotOrigin::RBN;
            s.IsMatchedToAlert = alert != nullptr;
            s.IsKnownActivator = isKnownActivator;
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
            if (!prvColRecentRBNSpots.ContainsFolded(spotKey.folded))
                prvColRecentRBNSpots.AddFolded(spot, spotKey.key, spotKey.folded);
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
    WriteToEventLog(QString(), logEntries);
    if (!failure)
        return -1;
    LogFailure(RoutineName, *failure, &errString);
    return failure->number;
}

} // namespace tarnlight
