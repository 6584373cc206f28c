// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "util/Collection.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace tarnlight {

// Where a spot came from.
enum class SpotOrigin : quint8 {
    // A Sotawatch spot, from the RSS feed, the SOTA API or Twitter.
    Sotawatch,
    // A Sotawatch spot posted through APRS: the spotter text named APRS.
    SotawatchViaAPRS,
    // A Sotawatch spot sent through the SMS spotting service.
    SotawatchViaSMS,
    // A skimmer spot of the Reverse Beacon Network.
    RBN,
    // A skimmer spot of the Reverse Beacon Network's FT8/FT4 feed.
    RBNDigital,
};

// Whether the spot came from the Reverse Beacon Network, from either of its feeds.
constexpr bool IsRBN(SpotOrigin origin) {
    return origin == SpotOrigin::RBN || origin == SpotOrigin::RBNDigital;
}

// One spot, from whichever source: an RSS item, a Twitter item or an RBN "DX de" line.
struct Spot {
    float BandInMhz = 0;
    QString Comment;
    QString FormattedFrequencyString;
    float FrequencyInMhz = 0;
    QString FrequencyString;
    bool HiddenFromDisplay = false;
    QString ID;
    bool IsKnownActivator = false;
    bool IsMatchedToAlert = false;
    SpotOrigin Origin = SpotOrigin::Sotawatch;
    bool IsSelfSpot = false;
    QDateTime LocalDateAndTime;
    QString LogLineFollowing;
    QString LogLinePreceeding;
    qint16 mode = 0;
    QString ModeString;
    QString OperatorName;
    qint32 OrderReceived = 0;
    float SignalToNoiseRatio = 0;
    float Speed = 0;
    QString Spot;
    QString SpotKey;
    QString Spotter;
    QString SpotterBaseCallsign;
    bool SpotterIsTrustedSpotter = false;
    QString SpotTypeString;
    QString Station;
    QString stationBaseCallsign;
    QString SummitDescription;
    QString SummitDesignator;
    qint32 SummitElevationInFeet = 0;
    qint32 SummitElevationInMeters = 0;
    QString SummitName;
    qint16 SummitPoints = 0;
    QDateTime UTCDateTime;
    QString UTCTime;

    // Makes this spot a member-by-member copy of another; nothing changes when it is absent.
    void CopyMyPropertiesFromThisSpot(const struct Spot* objSpot);

    bool operator==(const struct Spot& other) const = default;
};

using SpotPtr = std::shared_ptr<Spot>;
using SpotCollection = Collection<SpotPtr>;

// Makes a spot read from outside fit to keep: each text field read from outside, and the ID made of
// such fields, loses its control characters and is capped in length (OutsideField). False, with the event-log message naming the
// spot in rejection, when its station then holds anything but a callsign's characters: such a
// spot is dropped.
bool AdmitOutsideSpot(Spot& spot, QString& rejection);
// The verdict of AdmitOutsideSpot on a spot whose texts it would leave as they are: a reader that
// knows them free of control characters and within the cap asks only this.
bool AdmitCleanSpot(const Spot& spot, QString& rejection);

// The key of a spot in collections that hold one spot per station and kHz: the base callsign
// followed by the frequency in MHz rounded to three decimals (halves away from zero), as the
// shortest decimal text: 14.0620 gives "14.062", 7.0 gives "7". A float and a double of the same
// reading give the same key.
QString MakeSpotKey(const QString& baseCallsign, double frequencyInMhz);

// The frequency part of a spot key, the text MakeSpotKey puts after the base callsign, kept
// without a string of its own for building many keys.
class SpotKeyFrequency {
public:
    explicit SpotKeyFrequency(double frequencyInMhz = 0);
    QLatin1StringView text() const { return QLatin1StringView(m_buffer + m_start, m_size); }

private:
    // Room for a sign and the 39 whole digits of the largest float.
    char m_buffer[64];
    qint8 m_start = 0;
    qint8 m_size = 0;
};

// Test switches handed with each pass to the spot readers and the alert sounds.
struct TestSettings {
    qint16 TestMode1 = 0;
    QString TestMode1String;
    qint16 TestMode2 = 0;
    QString TestMode2String;
};

} // namespace tarnlight
