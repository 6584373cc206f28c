// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/ReverseBeaconSpots.h"

#include "alerts/AlertMatching.h"
#include "rbn/RBNLine.h"
#include "rbn/RBNText.h"
#include "spots/SpotFilter.h"
#include "spots/SpotList.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/EventSlices.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"

#include <QHash>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <string_view>

namespace tarnlight {

namespace {
constexpr int FrequencyColumnWidth = 11;
constexpr int ReadingsWeighedEvery = 1024;
constexpr qsizetype ReadingsKeptAtMost = 1024;
constexpr qsizetype FrequenciesKeptAtMost = 2048;
constexpr qsizetype CommentsKeptAtMost = 1024;
const QString RoutineName = QStringLiteral("ParseReverseBeaconSpots");

using Bytes = QByteArrayView;
using Role = RBNField;
using LineFields = RBNLineFields;

QString Latin1(Bytes text) {
    return QString::fromLatin1(text);
}

// A number's decimal digits.
class NumberText {
public:
    explicit NumberText(int number) : m_end(std::to_chars(m_digits, m_digits + sizeof m_digits, number).ptr) {}
    QLatin1StringView view() const { return QLatin1StringView(m_digits, m_end - m_digits); }

private:
    char m_digits[16];
    const char* m_end;
};

// Writes texts one after another into a string allocated once, at its final size.
class TextWriter {
public:
    explicit TextWriter(qsizetype size) : m_text(size, Qt::Uninitialized), m_at(m_text.data()) {}
    TextWriter& operator<<(QStringView text) {
        m_at = std::copy(text.begin(), text.end(), m_at);
        return *this;
    }
    TextWriter& operator<<(QLatin1StringView text) {
        m_at = std::transform(text.begin(), text.end(), m_at, [](char c) { return QLatin1Char(c); });
        return *this;
    }
    QString take() {
        Q_ASSERT(m_at == m_text.constData() + m_text.size());
        return std::move(m_text);
    }

private:
    QString m_text;
    QChar* m_at;
};

// The frequency field read as MHz, band and list column, and the end of the spot key of a station
// on it (a spot key is the base callsign followed by it).
struct Frequency {
    QString mhzText;
    float mhz = 0;
    float band = 0;
    QString column;
    SpotKeyFrequency spotKeyEnd;
};

Frequency ReadFrequency(Bytes kHzText) {
    float mhz = 0;
    QString mhzText = FormatKHzAsMHz(QLatin1StringView(kHzText), mhz);
    const float band = GetBandFromFrequency(mhz);
    // The column's text gives the value the spot keeps.
    QString column = FormatFrequencyColumn(mhzText, mhz, FrequencyColumnWidth);
    return {std::move(mhzText), mhz, band, std::move(column), SpotKeyFrequency(mhz)};
}

// The field without every piece of unwanted text, and then without blanks at either end: a view of
// the field itself when it holds no such piece, else of the copy made in storage.
using FieldStorage = QVarLengthArray<char, 64>;
Bytes Without(Bytes field, Bytes unwanted, FieldStorage& storage) {
    // Looked for as the standard library does, from the first byte on: a field rarely holds it.
    const std::string_view text(field.data(), std::size_t(field.size()));
    const std::string_view piece(unwanted.data(), std::size_t(unwanted.size()));
    const auto find = [&](qsizetype from) {
        const std::size_t found = text.find(piece, std::size_t(from));
        return found == std::string_view::npos ? qsizetype(-1) : qsizetype(found);
    };
    if (qsizetype found = find(0); found >= 0) {
        storage.clear();
        qsizetype from = 0;
        for (; found >= 0; found = find(from)) {
            storage.append(field.data() + from, found - from);
            from = found + unwanted.size();
        }
        storage.append(field.data() + from, field.size() - from);
        field = Bytes(storage.data(), storage.size());
    }
    while (field.startsWith(' '))
        field = field.sliced(1);
    while (field.endsWith(' '))
        field.chop(1);
    return field;
}

// One field as the spot takes it: the text it adds to the spot's text, and the value it gives.
struct FieldReading {
    QString text;
    QString value;
    float number = 0;
    qint16 code = 0;
};

FieldReading ReadField(Role role, Bytes bytes) {
    FieldStorage storage;
    FieldStorage storageAfter;
    // The text of a number without its unit, and the number.
    const auto number = [&](Bytes unit) {
        const Bytes text = Without(bytes, unit, storage);
        return FieldReading{Latin1(text), {}, SingleValue(LeadingNumber(QLatin1StringView(text)))};
    };
    switch (role) {
    case Role::Spotter: {
        const QString spotter = Latin1(Without(Without(bytes, "DX de", storage), "-#:", storageAfter));
        return {spotter, spotter};
    }
    case Role::Mode: {
        const QString mode = Latin1(bytes);
        return {mode, mode, 0, GetModeCode(mode)};
    }
    case Role::SignalToNoise:
        return number("dB");
    case Role::Speed:
        return number("WPM");
    case Role::Type: {
        const QString type = Latin1(bytes).toUpper();
        return {type, type};
    }
    case Role::Time: {
        // The text before the "Z", and the time it gives: "0932" as "09:32".
        const qsizetype z = bytes.indexOf('Z');
        if (z < 1)
            return {Latin1(bytes), {}};
        const QString text = Latin1(bytes.first(z));
        const QString time = text.trimmed();
        if (time.size() != 4)
            return {text, time};
        const QStringView digits(time);
        return {text, (TextWriter(5) << digits.first(2) << QLatin1StringView(":") << digits.last(2)).take()};
    }
    case Role::Frequency:
    case Role::Station:
    case Role::Other:
        break;
    }
    const QString field = Latin1(bytes);
    return {field, field};
}

// The keys of a text collection that fold to lower-case letters and digits, for looking up a plain
// callsign of a line without making a string of it: its folded form is that of each letter with
// the bit 0x20 set, which leaves a digit as it is.
class PlainCallsignSet {
public:
    explicit PlainCallsignSet(const TextCollection& collection) {
        QString folded;
        for (const TextCollection::Entry& entry : collection.entries()) {
            FoldCollectionKey(entry.key, folded);
            if (!folded.isEmpty() && std::all_of(folded.begin(), folded.end(), [](QChar c) {
                    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
                }))
                m_keys.append(folded.toLatin1());
        }
        // Open addressing in a table at most an eighth full: nearly every station of a stream finds
        // an empty slot at once.
        qsizetype size = 1;
        while (size < 8 * m_keys.size())
            size *= 2;
        m_slots.resize(m_keys.isEmpty() ? 0 : size);
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            const Bytes key = m_keys[k];
            const quint64 start = PackCallsign(key).start;
            qsizetype slot = Hash(key, start) & (m_slots.size() - 1);
            for (; m_slots[slot].start != 0; slot = (slot + 1) & (m_slots.size() - 1))
                if (equals(m_slots[slot], key, start))
                    break;
            m_slots[slot] = {start | Fold, k};
        }
    }

    // Whether the set holds a plain callsign, given with its packed start.
    bool contains(Bytes plainCallsign, quint64 start) const {
        // An empty callsign's start matches no key's.
        if (m_slots.isEmpty())
            return false;
        for (qsizetype slot = Hash(plainCallsign, start) & (m_slots.size() - 1); m_slots[slot].start != 0;
             slot = (slot + 1) & (m_slots.size() - 1))
            if (equals(m_slots[slot], plainCallsign, start))
                return true;
        return false;
    }

private:
    static constexpr quint64 Fold = 0x2020202020202020ull;

    // A key's slot: its folded packed start, never 0 for a key of one byte or more, and its place
    // among the keys; a start of 0 marks an empty slot.
    struct Slot {
        quint64 start = 0;
        qsizetype key = 0;
    };

    bool equals(const Slot& slot, Bytes callsign, quint64 start) const {
        if (slot.start != (start | Fold))
            return false;
        const QByteArray& key = m_keys[slot.key];
        // The start holds every byte of a key of eight or fewer.
        return key.size() == callsign.size() &&
               (key.size() <= 8 ||
                std::equal(key.begin(), key.end(), callsign.begin(), [](char k, char c) { return k == (c | 0x20); }));
    }

    // Of the folded bytes: the first eight and the last eight, packed. Short keys of the same
    // bytes share a start ("K1K" and "K1KK"), and their slots, told apart by their sizes.
    static qsizetype Hash(Bytes text, quint64 start) {
        quint64 bytes = start | Fold;
        if (text.size() > 8)
            bytes ^= std::rotl(PackedBytes(text.last(8)) | Fold, 29);
        return static_cast<qsizetype>((bytes * 0x9E3779B97F4A7C15ull) >> 33);
    }

    QList<QByteArray> m_keys;
    QList<Slot> m_slots;
};

// A text of up to fifteen bytes packed with its size in two words: the key a reading of a field is
// kept under, made and compared without a string.
struct PackedText {
    static constexpr qsizetype MaxSize = 15;
    quint64 words[2];
    bool operator==(const PackedText&) const = default;
};
std::optional<PackedText> Packed(Bytes text) {
    if (text.size() > PackedText::MaxSize)
        return std::nullopt;
    char bytes[sizeof(PackedText::words)] = {};
    std::copy_n(text.data(), text.size(), bytes);
    bytes[PackedText::MaxSize] = char(text.size());
    PackedText packed;
    std::memcpy(packed.words, bytes, sizeof bytes);
    return packed;
}
// Seeded as the program's hash tables are, so that a stream cannot choose texts that collide.
std::size_t qHash(const PackedText& text, std::size_t seed) {
    return qHashMulti(seed, text.words[0], text.words[1]);
}

// Readings under the texts they are of, looked up by a view of the line: a lookup copies nothing.
// A text too long to pack is read each time. A reading stays where it is until the next lookup;
// a line looks each cache up once at most. Once it holds as many readings as it keeps, the cache
// starts afresh.
template <typename Value> class ReadingsByText {
public:
    explicit ReadingsByText(qsizetype keptAtMost = std::numeric_limits<qsizetype>::max()) : m_keptAtMost(keptAtMost) {}

    template <typename Read> const Value& of(Bytes text, Read read) {
        const std::optional<PackedText> key = Packed(text);
        if (!key) {
            m_unpacked = read(text);
            return m_unpacked;
        }
        auto it = m_kept.constFind(*key);
        if (it == m_kept.constEnd()) {
            if (m_kept.size() >= m_keptAtMost)
                m_kept.clear();
            it = m_kept.insert(*key, read(text));
        }
        return *it;
    }
    qsizetype size() const { return m_kept.size(); }

private:
    QHash<PackedText, Value> m_kept;
    Value m_unpacked;
    qsizetype m_keptAtMost;
};

// The readings of one text that its lines repeat: a station is heard by many skimmers on one
// frequency, and skimmers, modes, S/N, speeds, types and times recur, so each is worked out once a
// text.
class Readings {
public:
    // Takes the station of a line; what follows is about it until the next one is taken.
    void takeStation(Bytes station, bool plain) {
        m_station = station;
        m_stationText.clear();
        m_base = nullptr;
        m_plain = plain;
    }
    // Whether the station is a plain callsign, its own base callsign.
    bool plain() const { return m_plain; }
    // Whether a collection holds the base callsign: a plain callsign is looked up as it stands on
    // the line.
    bool baseCallsignIn(const TextCollection& collection) {
        return m_plain ? collection.Contains(QLatin1StringView(m_station.data(), m_station.size()))
                       : collection.Contains(baseCallsign());
    }
    // The station taken last, and its base callsign: the same text for a plain callsign.
    const QString& station() {
        if (m_stationText.isNull())
            m_stationText = Latin1(m_station);
        return m_stationText;
    }
    const QString& baseCallsign() {
        if (m_plain)
            return station();
        if (!m_base)
            m_base = &m_baseCallsigns.of(m_station, [](Bytes s) { return GetBaseCallsign(Latin1(s)); });
        return *m_base;
    }
    // The base callsign in a buffer kept for looking it up, valid until the next station: a plain
    // callsign takes no string of its own.
    const QString& baseCallsignToLookUp() {
        if (!m_plain)
            return baseCallsign();
        m_lookup.resize(m_station.size());
        std::copy(m_station.begin(), m_station.end(), m_lookup.begin());
        return m_lookup;
    }
    // The spot key of the station on a frequency, in a buffer kept for looking it up: valid until
    // the next call.
    QStringView spotKeyToLookUp(const Frequency& frequency) {
        const QString& base = baseCallsignToLookUp();
        const QLatin1StringView end = frequency.spotKeyEnd.text();
        m_lookupKey.resize(base.size() + end.size());
        std::transform(end.begin(), end.end(), std::copy(base.begin(), base.end(), m_lookupKey.begin()),
                       [](char c) { return QLatin1Char(c); });
        return m_lookupKey;
    }
    // The spot key, a string of its own.
    QString spotKey(const Frequency& frequency) {
        const QString& base = baseCallsign();
        const QLatin1StringView end = frequency.spotKeyEnd.text();
        return (TextWriter(base.size() + end.size()) << base << end).take();
    }
    const FieldReading& field(Role role, Bytes text) {
        return m_fields[std::size_t(role)].of(text, [role](Bytes s) { return ReadField(role, s); });
    }
    // The number of readings kept.
    qsizetype size() const {
        qsizetype kept = m_baseCallsigns.size();
        for (const ReadingsByText<FieldReading>& fields : m_fields)
            kept += fields.size();
        return kept;
    }

private:
    ReadingsByText<QString> m_baseCallsigns;
    std::array<ReadingsByText<FieldReading>, std::size_t(Role::Other) + 1> m_fields;
    Bytes m_station;
    QString m_stationText;
    bool m_plain = false;
    // The base callsign of a station that is not plain, looked up once a station.
    const QString* m_base = nullptr;
    // The buffers of the lookups.
    QString m_lookup;
    QString m_lookupKey;
};

// Reads a line into a spot: every field, and the spot text of the fields as read, ending with the
// number of the piece.
void ReadSpot(LineFields& fields, const Frequency& frequency, int pieceIndex, Readings& readings, Spot& s) {
    const int count = fields.count();
    // What each field adds to the spot text: the text of its reading, or the line's own bytes. Each
    // role but Other stands once on a line, so each cache is looked up once and a view of its
    // reading holds for the call.
    struct Piece {
        QStringView text;
        Bytes bytes;
        bool read = false;
    };
    QVarLengthArray<Piece, 12> pieces(count);
    for (int j = 0; j < count; ++j) {
        const Role role = fields.role(j);
        if (role == Role::Frequency) {
            pieces[j].bytes = fields[j];
            s.FrequencyString = frequency.mhzText;
            s.FrequencyInMhz = frequency.mhz;
            s.BandInMhz = frequency.band;
            s.FormattedFrequencyString = frequency.column;
            continue;
        }
        if (role == Role::Station) {
            pieces[j].bytes = fields[j];
            s.Station = readings.station();
            s.stationBaseCallsign = readings.baseCallsign();
            continue;
        }
        // Any other field adds its own text; a line may have many.
        if (role == Role::Other) {
            pieces[j].bytes = fields[j];
            continue;
        }
        const FieldReading& field = readings.field(role, fields[j]);
        pieces[j] = {field.text, {}, true};
        switch (role) {
        case Role::Spotter:
            s.Spotter = field.value;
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
        case Role::Frequency:
        case Role::Station:
        case Role::Other:
            break;
        }
    }
    constexpr QLatin1StringView Separator("  ");
    constexpr QLatin1StringView PieceStart(" ---- <");
    const NumberText number(pieceIndex);
    qsizetype length = std::max(count - 1, 0) * Separator.size() + PieceStart.size() + number.view().size() + 1;
    for (const Piece& piece : pieces)
        length += piece.read ? piece.text.size() : piece.bytes.size();
    TextWriter text(length);
    for (int j = 0; j < count; ++j) {
        if (j > 0)
            text << Separator;
        if (pieces[j].read)
            text << pieces[j].text;
        else
            text << QLatin1StringView(pieces[j].bytes);
    }
    text << PieceStart << number.view() << QLatin1StringView(">");
    s.Spot = text.take();
}

// The ID of a spot: its time, its order and the station and the spotter.
QString SpotID(const Spot& s) {
    const NumberText order(s.OrderReceived);
    return (TextWriter(s.UTCTime.size() + order.view().size() + s.Station.size() + s.Spotter.size())
            << s.UTCTime << order.view() << s.Station << s.Spotter)
        .take();
}

// The duplicate window keeps the spots accepted less than the period ago. The spots of one text
// share their time, and working out a difference asks the time zone, so it is done once per time.
// Those that grew old are removed one at a time, where they lie, so that the window of a busy
// stream, whose entries tend to grow old together, is never freed in one go.
void PurgeDuplicateWindow(qint32 periodMinutes, const QDateTime& now, SpotCollection& prvColRecentRBNSpots,
                          EventSlices* slices) {
    std::optional<QDateTime> previous;
    bool keepPrevious = false;
    for (int position = 1; position <= prvColRecentRBNSpots.Count();) {
        const SpotPtr& item = prvColRecentRBNSpots.Item(position);
        const QDateTime when = item ? item->LocalDateAndTime : QDateTime();
        const bool sameTime = previous && when.timeSpec() == previous->timeSpec() && when.date() == previous->date() &&
                              when.time() == previous->time();
        if (!sameTime) {
            previous = when;
            keepPrevious = std::abs(WholeMinuteDifference(when, now)) < periodMinutes;
        }
        if (keepPrevious)
            ++position;
        else
            prvColRecentRBNSpots.RemoveAt(position);
        if (slices)
            slices->Between();
    }
}

// The comment of a spot of the RBN, of its alert match, S/N and speed.
QString RBNComment(const Spot& s) {
    QVarLengthArray<char, 256> comment;
    const auto append = [&comment](QLatin1StringView text) { comment.append(text.data(), text.size()); };
    append(QLatin1StringView("Via RBN"));
    if (s.IsMatchedToAlert)
        append(QLatin1StringView("/Sotawatch Alert Match"));
    append(QLatin1StringView("  S/N="));
    append(SingleText(s.SignalToNoiseRatio).view());
    append(QLatin1StringView(" dB"));
    if (s.Speed > 0) {
        append(QLatin1StringView(", Speed="));
        append(SingleText(s.Speed).view());
        append(QLatin1StringView(" WPM"));
    }
    return QString::fromLatin1(comment.data(), comment.size());
}

// The comment of a spot, one string shared by the spots of the same alert match, S/N and speed.
QString Comment(const Spot& s, ReadingsByText<QString>& comments) {
    char key[2 * sizeof(float) + 1];
    std::memcpy(key, &s.SignalToNoiseRatio, sizeof(float));
    std::memcpy(key + sizeof(float), &s.Speed, sizeof(float));
    key[2 * sizeof(float)] = char(s.IsMatchedToAlert);
    return comments.of(Bytes(key, sizeof key), [&s](Bytes) { return RBNComment(s); });
}

// Whether every text of the spot of a line is free of control characters and within the cap of
// a field from outside, so that AdmitOutsideSpot would leave them as they are. A line holds no
// control character once read but its line breaks, which its fields are without; a spot text
// takes the fields with no more blanks between them than the line has, but a type in capitals may
// take two letters for one ("ß" gives "SS"). So the spot of a short line fits the cap when none of
// its texts come from an alert; the texts the parser makes itself, the comment and the
// frequencies, are short and clean.
bool TextsAreClean(Bytes piece, const SOTAAlertPtr& alert) {
    // The most characters the spot text adds to those of its fields: its piece number.
    constexpr qsizetype pieceNumber = 20;
    return !alert && piece.size() <= (MaxOutsideFieldLength - pieceNumber) / 2;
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
        auto it = m_matches.constFind(stationBaseCallsign);
        if (it == m_matches.constEnd()) {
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

int ParseReverseBeaconSpots(QByteArrayView theText, const SpotFilter& objSpotFilter,
                            const TextCollection& colKnownActivators, const TextCollection& colAlertStations,
                            const AlertCollection& colAlerts, SpotCollection& prvColRecentRBNSpots,
                            SpotCollection& colNewSpots, qint32& rawLineCount, QString& errString,
                            EventSlices* slices) {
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
        const PlainCallsignSet alertCallsigns(colAlertStations);
        Readings readings;
        // The frequencies and the comments are kept apart: the stations of a busy band are many,
        // their frequencies and comments few.
        ReadingsByText<Frequency> frequencies(FrequenciesKeptAtMost);
        ReadingsByText<QString> comments(CommentsKeptAtMost);
        QByteArray lineStorage;
        QByteArray fieldStorage;

        qint32 orderReceived = 0;
        int pieceIndex = 0;
        const char* at = theText.data();
        const char* const end = at + theText.size();
        while (at < end) {
            const std::optional<RBNSpotLine> line = ReadRBNSpotLine(at, end, lineStorage);
            if (slices)
                slices->Between();
            if (!line)
                continue;
            ++pieceIndex;
            // The readings' caches start afresh once they have grown large: a pass never ends by
            // freeing a whole contest's worth of them at once.
            if (pieceIndex % ReadingsWeighedEvery == 0 && readings.size() > ReadingsKeptAtMost)
                readings = Readings();
            if (!purged) {
                PurgeDuplicateWindow(f.DuplicateSpotFilteringPeriod, now, prvColRecentRBNSpots, slices);
                purged = true;
            }
            if (line->piece.isEmpty())
                continue;

            // The tests are decided on views of the line; the spot is read only once it is kept.
            LineFields fields(*line, fieldStorage);
            ++orderReceived;
            ++rawLineCount;
            const Bytes station = fields[LineFields::StationField];
            const PackedCallsign packedStation = PackCallsign(station);
            readings.takeStation(station, packedStation.plain);

            SOTAAlertPtr alert;
            if (readings.plain() ? alertCallsigns.contains(station, packedStation.start)
                                 : colAlertStations.Contains(readings.baseCallsign())) {
                const AlertMatches::Match& match = alertMatches.of(readings.baseCallsignToLookUp());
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
                    known = readings.baseCallsignIn(colKnownActivators);
                return *known;
            };
            // Spot type CQ, known activator, alert match: the verdict is all these tests give, so
            // the cheapest goes first and a line dropped by it is cut no further.
            const bool accepted = (!f.FilterSotawatchMatchingAlert || alert) &&
                                  (!f.FilterKnownActivators || knownActivator()) &&
                                  (f.IncludeAllSpotTypes || EqualsIgnoringAsciiCase(fields.type(), "CQ"));
            if (!accepted)
                continue;

            const Frequency& frequency = frequencies.of(fields[LineFields::FrequencyField], ReadFrequency);
            if (f.FilterDuplicateSpots && prvColRecentRBNSpots.Contains(readings.spotKeyToLookUp(frequency)))
                continue;
            const bool isKnownActivator = knownActivator();
            auto spot = std::make_shared<Spot>();
            Spot& s = *spot;
            ReadSpot(fields, frequency, pieceIndex, readings, s);
            const auto spotterFails = [&](const QString& patterns, bool excluding) {
                return !patterns.isEmpty() && MatchesPatternList(patterns, GetBaseCallsign(s.Spotter)) == excluding;
            };
            if (FailsPatterns(f.RBNStation, s.stationBaseCallsign) ||
                (!f.RBNBand.isEmpty() && !MatchesPatternList(f.RBNBand, SingleToText(s.BandInMhz))) ||
                FailsPatterns(f.RBNMode, s.ModeString) || spotterFails(f.RBNSpotter, false) ||
                spotterFails(f.RBNSpotterExclude, true))
                continue;

            s.OrderReceived = orderReceived;
            s.ID = SpotID(s);
            s.SpotKey = readings.spotKey(frequency);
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
            s.Comment = Comment(s, comments);
            if (QString rejection;
                !(TextsAreClean(line->piece, alert) ? AdmitCleanSpot(s, rejection) : AdmitOutsideSpot(s, rejection))) {
                logEntries << RoutineName + QStringLiteral(" - ") + rejection;
                continue;
            }

            AddToCollection(spot, s.ID, colNewSpots);
            prvColRecentRBNSpots.Add(spot, s.SpotKey);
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
