// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/RSSFeedReader.h"

#include "settings/HiddenSettings.h"
#include "sotawatch/SpotReading.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/InternetTransfer.h"
#include "util/PathHelpers.h"
#include "util/RadioHelpers.h"
#include "util/TextFiles.h"
#include "util/TextHelpers.h"
#include "util/TimeHelpers.h"

#include <QStringList>
#include <exception>

namespace tarnlight {

namespace {

// Turns the text of the spot feed into spots in the caller's collection. GetSotawatchSpotsFromRSS
// fetches the text, stores a raw copy and passes the text to ReadRSSFeedText, which runs one
// FeedReading over it. The text is first cut so that the elements of interest start lines of their
// own; a small state machine then fills one Item per item element and completes it at the closing
// tag. The reading relies on the feed being newest first, because it ends at the first item that
// is too old or carries the ID the caller already has.
const QString ItemStart = QStringLiteral("<item>");
const QString ItemEnd = QStringLiteral("</item>");
const QString LastBuildDate = QStringLiteral("<lastBuildDate>");
const QString TitleStart = QStringLiteral("<title>");
const QString TitleEnd = QStringLiteral("</title>");
const QString PubDateStart = QStringLiteral("<pubDate>");
const QString PubDateEnd = QStringLiteral("</pubDate>");
const QString DescriptionStart = QStringLiteral("<description>");
const QString DescriptionEnd = QStringLiteral("</description>");
const QString PostedBy = QStringLiteral("Posted by");
const QString IDDateFormat = QStringLiteral("yyyyMMddHHmmss");

// The lines of the feed, each element the reader looks at starting a line of its own, so that a
// feed written on one line (or with several elements on a line) reads as one laid out line by line.
QStringList FeedLines(const QString& feedText) {
    static const QString markers[] = {ItemStart, ItemEnd, LastBuildDate, TitleStart, PubDateStart, DescriptionStart};
    QStringList lines;
    for (const QString& line : SplitLines(feedText)) {
        qsizetype start = 0;
        // The search starts at index 1 because a marker at index 0 already begins its line, and
        // cutting there would add an empty line.
        for (qsizetype at = line.indexOf(u'<', 1); at >= 0; at = line.indexOf(u'<', at + 1)) {
            for (const QString& marker : markers) {
                if (QStringView(line).mid(at).startsWith(marker)) {
                    lines.append(line.mid(start, at - start));
                    start = at;
                    break;
                }
            }
        }
        // The rest after the last cut, or the whole line when no marker was found inside it.
        lines.append(line.mid(start));
    }
    return lines;
}

// What one item has given so far.
struct Item {
    Spot spot;
    // Filled by readTitle when the station names two operators; finish then adds a second spot for
    // it.
    QString secondBaseCallsign;
    QDateTime utc; // invalid when the item has no valid date-time

    // Takes the fields by their distance from the word "on". In "CALL on REF - 14.062 cw" that
    // word is token 1, so the summit is token 2, the frequency token 4 and the mode token 5; token
    // 3, the dash, is skipped. Tokens missing at the end read as empty strings.
    void readTitle(const QString& line) {
        QString title = line;
        title.remove(TitleStart).remove(TitleEnd);
        const QStringList tokens = title.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (tokens.size() < 2)
            return;
        qsizetype on = 0;
        while (on < tokens.size() && tokens.at(on).trimmed().toUpper() != u"ON")
            ++on;
        // Without a usable "on" the title is read as if it stood at token 1, directly after a
        // one-word station.
        if (on == 0 || on == tokens.size())
            on = 1;
        // With "on" at token 2 the station was written as two words, and both are kept, joined by
        // a space.
        spot.Station = on == 2 ? tokens.at(0) + u' ' + tokens.at(1) : tokens.at(0);
        spot.stationBaseCallsign = GetBaseCallsign(spot.Station, secondBaseCallsign);
        spot.SummitDesignator = tokens.value(on + 1);
        spot.FrequencyString = tokens.value(on + 3);
        spot.ModeString = tokens.value(on + 4).toUpper();
    }

    void readPubDate(const QString& line) {
        QString text = line;
        text.remove(PubDateStart).remove(PubDateEnd).remove(QStringLiteral("GMT"));
        // The comma separates the weekday from the date and time; only the second part is parsed.
        // Text with no comma, or with more than one, leaves the item undated.
        const QStringList parts = text.trimmed().split(u',');
        if (parts.size() != 2)
            return;
        // Read once: a text that gives no date-time is not a valid date.
        const QDateTime read = ReadDate(parts.at(1).trimmed(), Qt::UTC);
        if (!read.isValid())
            return;
        utc = read;
        spot.UTCDateTime = utc;
        spot.UTCTime = utc.toString(QStringLiteral("HH:mm"));
    }

    void readDescription(const QString& line) {
        QString text = line;
        text = text.remove(DescriptionStart).remove(DescriptionEnd).trimmed();
        // Splits "Nice signal. Posted by CALL" into the comment "Nice signal" and the spotter
        // "CALL". Without the "Posted by" text the whole description is the comment and there is
        // no spotter.
        const qsizetype postedBy = text.indexOf(PostedBy);
        QString comment = text;
        if (postedBy >= 0) {
            spot.Spotter = text.mid(postedBy).remove(PostedBy).trimmed();
            spot.SpotterBaseCallsign = GetBaseCallsign(spot.Spotter);
            comment = text.left(postedBy).trimmed();
            if (comment.endsWith(u'.'))
                comment.chop(1);
        }
        // HTML is decoded only after the split, so decoded characters cannot affect where the
        // spotter is found.
        spot.Comment = DecodeHTMLText(comment).trimmed();
    }
};

// One pass over one feed text: it holds the caller's limits, the running order number and the
// newest ID, so an object serves a single read.
class FeedReading {
public:
    FeedReading(const QString& sinceID, bool keyByFrequency, int maxAgeMinutes, SpotCollection& colSpots)
        : m_sinceID(sinceID), m_keyByFrequency(keyByFrequency), m_maxAgeMinutes(maxAgeMinutes), m_colSpots(colSpots),
          m_start(clock().LocalNow()) {}

    void read(const QString& feedText) {
        enum class State { Header, BetweenItems, InItem } state = State::Header;
        Item item;
        for (const QString& line : FeedLines(feedText)) {
            switch (state) {
            case State::Header:
                // Everything up to the build date is skipped, which keeps the feed's own title and
                // description from being taken for a spot's.
                if (line.contains(LastBuildDate))
                    state = State::BetweenItems;
                break;
            case State::BetweenItems:
                // Starts from an empty item, so that a field missing from the next one is not
                // inherited from the one before.
                item = Item();
                if (line.contains(ItemStart))
                    state = State::InItem;
                break;
            case State::InItem:
                // Only the closing tag completes an item; one cut off by the end of the text adds
                // no spot.
                if (line.contains(ItemEnd)) {
                    if (!finish(item))
                        return;
                    state = State::BetweenItems;
                    break;
                }
                if (line.contains(TitleStart))
                    item.readTitle(line);
                if (line.contains(PubDateStart))
                    item.readPubDate(line);
                if (line.contains(DescriptionStart))
                    item.readDescription(line);
                break;
            }
        }
    }

    const QString& newestID() const { return m_newestID; }

private:
    // Adds the item's spots; false when reading stops here.
    bool finish(Item& item) {
        Spot& spot = item.spot;
        // Must precede the age check, which compares local times.
        spot.LocalDateAndTime = UTCToLocal(item.utc);
        // An item without a date has no age that could be within the limit.
        if (m_maxAgeMinutes > 0 && WholeMinuteDifference(spot.LocalDateAndTime, m_start) > m_maxAgeMinutes)
            return false;
        ApplyAPRSRule(spot);
        spot.OrderReceived = ++m_counter;

        // An undated item is stamped with the present local time, so its ID still starts with 14
        // digits.
        const QString dateText = (item.utc.isValid() ? item.utc : clock().LocalNow()).toString(IDDateFormat);
        spot.ID = dateText + spot.Station + spot.Spotter;
        // The frequency is set before SetSelfSpotAndKey, since the spot's key is made from the
        // base callsign and the frequency.
        SetFrequency(spot, spot.FrequencyString);
        spot.mode = GetModeCode(spot.ModeString);
        SetSelfSpotAndKey(spot);

        // Recorded before the check against the known ID, so the newest ID is reported even when
        // the first item is already known and nothing is added.
        if (m_newestID.isEmpty())
            m_newestID = spot.ID;
        if (!m_sinceID.isEmpty() && m_sinceID == spot.ID)
            return false;
        // The collection gets a copy of its own, because the item is reset for the next one.
        add(std::make_shared<Spot>(spot));

        if (!item.secondBaseCallsign.isEmpty()) {
            // The second operator uses up an order number too: after a first item with two
            // operators, numbered 1, the next item gets 3.
            ++m_counter;
            // The second base callsign takes the station's place in the ID, which keeps the two
            // spots of one item apart.
            add(MakeSecondOperatorSpot(spot, dateText + item.secondBaseCallsign + spot.Spotter,
                                       item.secondBaseCallsign));
        }
        return true;
    }

    // A spot whose key is taken already is left out.
    void add(const SpotPtr& spot) { m_colSpots.Add(spot, m_keyByFrequency ? spot->SpotKey : spot->ID); }

    const QString m_sinceID;
    const bool m_keyByFrequency;
    const int m_maxAgeMinutes;
    SpotCollection& m_colSpots;
    // Taken once, so that all items are measured against the same moment however long the reading
    // lasts.
    const QDateTime m_start;
    int m_counter = 0;
    QString m_newestID;
};

} // namespace

void ReadRSSFeedText(const QString& feedText, const QString& getSpotsSinceThisSpotID, bool keyByFrequency,
                     int maxAgeMinutes, QString& latestSpotID, SpotCollection& colSpots) {
    FeedReading reading(getSpotsSinceThisSpotID, keyByFrequency, maxAgeMinutes, colSpots);
    reading.read(feedText);
    // When no item got as far as having an ID, the caller's latest ID stays as it was.
    if (!reading.newestID().isEmpty())
        latestSpotID = reading.newestID();
}

int GetSotawatchSpotsFromRSS(const QString& feedURL, const QString& getSpotsSinceThisSpotID, bool keyByFrequency,
                             int maxAgeMinutes, QString& latestSpotID, SpotCollection& colSpots, QString& errString) {
    errString.clear();
    try {
        InternetTransfer transfer;
        const QString feedText = transfer.OpenURL(feedURL.isEmpty() ? DefaultURLRSSFeed : feedURL);
        if (transfer.LastStatus() != -1)
            return -100;
        // An empty feed returns 0 with errString still empty, which tells it apart from a failure
        // caught below.
        if (feedText.isEmpty())
            return 0;
        // The raw copy is only a copy: the spots read from the feed go on without it.
        const QString rawCopy = AppFilePath(RSSRawCopyFileName);
        // Written before the text is parsed, so a feed that makes the reading fail can still be
        // inspected.
        if (QString reason; !WriteTextFileAtomically(rawCopy, feedText, &reason))
            LogFailure(QStringLiteral("GetSotawatchSpotsFromRSS"),
                       Failure{FileAccessFailureNumber, reason + QStringLiteral(": ") + rawCopy});
        ReadRSSFeedText(feedText, getSpotsSinceThisSpotID, keyByFrequency, maxAgeMinutes, latestSpotID, colSpots);
        return -1;
    } catch (const std::exception& e) {
        // The spots read before the failure stay; the latest ID is left as it was.
        errString = QString::fromLocal8Bit(e.what());
        return 0;
    }
}

} // namespace tarnlight
