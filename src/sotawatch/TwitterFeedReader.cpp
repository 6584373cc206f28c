// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/TwitterFeedReader.h"

#include "sotawatch/SpotReading.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/Failure.h"
#include "util/InternetTransfer.h"
#include "util/KnownActivatorsFile.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"

#include <QStringList>
#include <exception>

namespace tarnlight {

namespace {

// Fetches the answer of a Twitter search and cuts the spots out of it by searching for text
// markers rather than by parsing the JSON. GetSotawatchSpotsFromTwitter fills in the address and
// downloads, ParseTwitterSearchResults walks through the messages, and MessageReading splits one
// message text into the fields of a Spot. The steps after that build on each other: base callsign,
// known activator, APRS rule, then self-spot flag and key. A station with two operators gives a
// second, hidden spot.
const QString IDStart = QStringLiteral("\"id\":");
const QString TextStart = QStringLiteral("\"text\":");
const QString TextEnd = QStringLiteral("\"},{");
const QString LastTextEnd = QStringLiteral("\"}],{");
const QString On = QStringLiteral(" on ");
const QString SpotSMSMark = QStringLiteral("[via SpotSMS]");
const QString SMSSpotterStart = QStringLiteral("*Spot[");
// A message timed this far ahead of now was sent before midnight.
constexpr qint64 MaxMinutesAhead = 90;

QString Decoded(const QString& text) {
    return DecodeHTMLText(text).trimmed();
}

// The text without its first and last character when it starts with open and ends with close.
QString Unwrapped(const QString& text, QChar open, QChar close) {
    return text.size() >= 2 && text.startsWith(open) && text.endsWith(close) ? text.mid(1, text.size() - 2) : text;
}

// The comparison is case-sensitive, so the caller must pass upper case, as readFrequencyAndMode
// does. Any other mode gives 0.
qint16 TwitterModeCode(const QString& mode) {
    if (mode == u"CW")
        return 1;
    if (mode == u"SSB")
        return 2;
    if (mode == u"FM")
        return 3;
    return 0;
}

// Reads one message text into a spot.
class MessageReading {
public:
    MessageReading(const QString& text, Spot& spot) : m_text(text), m_spot(spot) {
        // Empty parts are skipped so that doubled spaces do not shift the token numbers.
        m_tokens = text.split(u' ', Qt::SkipEmptyParts);
    }

    // In "10:15 N0CALL on XX/YY-001 7.032 CW: Calling [N0CALL]" tokens 0 and 1 are time and
    // station, token 3 the summit, 4 the frequency, 5 the mode and the last one the spotter. The
    // first two helpers must run before readSummitDetails, which relies on m_frequencyFound and
    // m_sourceName.
    void read() {
        m_spot.UTCTime = token(0);
        m_spot.Station = Decoded(token(1));
        readNameAndSummitToken();
        readSpotter();
        const qsizetype on = m_text.indexOf(On);
        const qsizetype nameOpen = m_text.indexOf(u'(');
        // The guard is needed because indexOf takes a negative start as counted from the end of
        // the text.
        const qsizetype nameClose = nameOpen < 0 ? -1 : m_text.indexOf(u')', nameOpen);
        // The brackets must close before " on ", or the summit details would pass for a name. This
        // also catches a name with a space, such as "(Mary Ann)", which the token split tears
        // apart.
        if (on >= 0 && nameOpen >= 0 && nameClose >= 0 && nameOpen < on && nameClose < on)
            m_spot.OperatorName = Decoded(m_text.mid(nameOpen + 1, nameClose - nameOpen - 1));
        readSummitDetails(on);
        // Stored last, because readSummitDetails may have taken the SpotSMS mark out of m_text.
        m_spot.Spot = m_text;
    }

private:
    // value() gives an empty string for an index past the end, so a short message leaves fields
    // empty instead of reading out of range.
    QString token(qsizetype index) const { return m_tokens.value(index); }

    void readNameAndSummitToken() {
        qsizetype summit = -1;
        if (token(2).toUpper() == u"ON") {
            summit = 3;
        } else {
            // A name is given in brackets right after the station.
            const QString name = token(2);
            if (name.startsWith(u'(') && name.endsWith(u')'))
                m_spot.OperatorName = Decoded(Unwrapped(name, u'(', u')'));
            for (qsizetype i = 0; i < m_tokens.size(); ++i) {
                if (m_tokens.at(i).toUpper() == u"ON") {
                    summit = i + 1;
                    break;
                }
            }
        }
        QString reference = summit >= 0 ? token(summit) : QString();
        // The text after the exact " on " takes precedence; the token found above remains the
        // reference only when the word is written differently, such as "ON".
        if (const qsizetype on = m_text.indexOf(On); on >= 0) {
            const qsizetype start = on + On.size();
            const qsizetype end = m_text.indexOf(u' ', start);
            reference = m_text.mid(start, end < 0 ? -1 : end - start);
        }
        // The backslashes come from JSON escaping, where a slash may be written as "\/".
        m_spot.SummitDesignator = Decoded(reference.remove(u'\\'));
        // The frequency right after the summit, then the mode (after a "MHz" when there is one).
        if (summit >= 0 && !token(summit + 1).startsWith(u'(')) {
            m_frequencyFound = true;
            const QString next = token(summit + 2);
            // "7.032 CW" takes the mode from the second token after the summit, "7.032 MHz CW"
            // from the third.
            readFrequencyAndMode(token(summit + 1), next.toUpper() == u"MHZ" ? token(summit + 3) : next);
        }
    }

    void readFrequencyAndMode(const QString& frequency, const QString& modeToken) {
        // Set before the return below, so a message without a mode still keeps its frequency.
        SetFrequency(m_spot, Decoded(frequency));
        // A token in square brackets is the spotter: the message names no mode.
        if (modeToken.startsWith(u'[') && modeToken.endsWith(u']'))
            return;
        m_spot.ModeString = Decoded(modeToken.toUpper().remove(u':'));
        m_spot.mode = TwitterModeCode(m_spot.ModeString);
        // Without the colon no comment is taken here, though readCommentAfterDetails may still
        // find one.
        if (!modeToken.endsWith(u':'))
            return;
        // The comment starts after the mode and runs to the spotter in square brackets.
        const qsizetype start = m_text.indexOf(modeToken) + modeToken.size();
        m_spot.Comment = Decoded(upToLastBracket(start));
    }

    // The text from start up to the last "[" (to the end when there is none after start).
    QString upToLastBracket(qsizetype start) const {
        const qsizetype bracket = m_text.lastIndexOf(u'[');
        return m_text.mid(start, bracket >= start ? bracket - start : -1);
    }

    void readSpotter() {
        QString spotter = Decoded(m_tokens.isEmpty() ? QString() : m_tokens.last());
        spotter.remove(u'[').remove(u']').remove(u'\\');
        // Here the last token names the SMS service, and the actual spotter stands in the text:
        // "*Spot[N0CALL]" gives N0CALL. Without that marker the service name stays as the spotter.
        if (spotter == u"SMS" || spotter == u"SMS_NA") {
            m_spot.Origin = SpotOrigin::SotawatchViaSMS;
            m_sourceName = spotter;
            if (const qsizetype start = m_text.indexOf(SMSSpotterStart); start >= 0) {
                const qsizetype from = start + SMSSpotterStart.size();
                const qsizetype end = m_text.indexOf(u']', from);
                spotter = m_text.mid(from, end < 0 ? -1 : end - from).remove(u'\\');
            }
        }
        m_spot.Spotter = spotter;
        m_spot.SpotterBaseCallsign = GetBaseCallsign(spotter);
    }

    // The summit details in brackets after " on ", the frequency after them when it did not follow
    // the summit, and the comment after the first ":" that follows them.
    void readSummitDetails(qsizetype on) {
        const qsizetype open = on < 0 ? -1 : m_text.indexOf(u'(', on);
        qsizetype close = open < 0 ? -1 : m_text.indexOf(u')', open);
        if (close < 0)
            return;
        // A summit name with brackets of its own: "(Name (Hill), 899m, 10pt)".
        const qsizetype innerOpen = m_text.indexOf(u'(', open + 1);
        const qsizetype secondClose = m_text.indexOf(u')', close + 1);
        const qsizetype colon = m_text.indexOf(u':', open);
        // In "(Name (Hill), 899m, 10pt):" the first ")" closes only "(Hill", so the end moves to
        // the second one. Requiring the colon to come after the inner "(" keeps brackets inside
        // the comment from having this effect.
        if (innerOpen >= 0 && secondClose >= 0 && colon > innerOpen)
            close = secondClose;

        m_spot.SummitDescription = m_text.mid(open + 1, close - open - 1);
        QStringList parts = m_spot.SummitDescription.split(u',');
        for (QString& part : parts)
            part = part.trimmed();
        // Four parts mean a comma within the name: "Peak, North, 899m, 10pt" gives the name "Peak,
        // North", with height and points at indexes 2 and 3 instead of 1 and 2.
        const bool nameHasComma = parts.size() == 4;
        const QString name = nameHasComma ? parts.at(0) + QStringLiteral(", ") + parts.at(1) : parts.value(0);
        // The QString copy lets remove work without altering parts; a missing part is read as
        // empty text.
        const double height = LeadingNumber(QString(parts.value(nameHasComma ? 2 : 1)).remove(u'm').trimmed());
        m_spot.SummitName = Decoded(name);
        m_spot.SummitElevationInMeters = static_cast<qint32>(RoundedValue(height));
        m_spot.SummitElevationInFeet = static_cast<qint32>(RoundedValue(MetersToFeet(height)));
        m_spot.SummitPoints = static_cast<qint16>(RoundedValue(
            LeadingNumber(QString(parts.value(nameHasComma ? 3 : 2)).remove(QStringLiteral("pt")).trimmed())));

        // Reached when the bracket followed the summit directly, as in "XX/YY-001 (Name, 899m,
        // 10pt) 7.032 CW:", so frequency and mode are the first tokens after the bracket.
        if (!m_frequencyFound) {
            const QStringList after = m_text.mid(close + 1).split(u' ', Qt::SkipEmptyParts);
            const QString next = after.value(1);
            readFrequencyAndMode(after.value(0),
                                 next.toUpper().startsWith(QStringLiteral("MHZ")) ? after.value(2) : next);
        }
        // Comes last, so a comment found here replaces the one readFrequencyAndMode may have set.
        readCommentAfterDetails(close);
    }

    void readCommentAfterDetails(qsizetype close) {
        const qsizetype colon = m_text.indexOf(u':', close);
        if (colon < 0)
            return;
        // The mark is taken out before the search for the last "[", which would otherwise stop at
        // the mark's own bracket when it stands at the end.
        if (m_text.indexOf(SpotSMSMark, colon) >= 0) {
            m_sourceName = QStringLiteral("SpotSMS");
            m_text.remove(SpotSMSMark);
        }
        const qsizetype bracket = m_text.lastIndexOf(u'[');
        // Without a bracket after the colon the comment stays as it was.
        if (bracket <= colon)
            return;
        QString comment = Decoded(m_text.mid(colon + 1, bracket - colon - 1));
        // "Calling" from source SMS becomes "Calling {Via SMS}"; an empty comment becomes just
        // "{Via SMS}".
        if (!m_sourceName.isEmpty())
            comment +=
                (comment.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("{Via ") + m_sourceName + u'}';
        m_spot.Comment = comment;
    }

    QString m_text;
    Spot& m_spot;
    QStringList m_tokens;
    bool m_frequencyFound = false;
    QString m_sourceName;
};

// Finds the next place of a marker from a position on. The text is searched again only once the
// position has passed the place found last, so that reading many messages stays linear in the
// length of the answer even when one of the end markers is far away or missing.
class MarkerSearch {
public:
    MarkerSearch(const QString& text, const QString& marker) : m_text(text), m_marker(marker) {}

    // Positions must not go down from call to call. After a find at 500, asking from 300 returns
    // 500 without a search, while asking from 600 searches again. A -1 is final, since a marker
    // missing from an earlier position is missing from a later one too.
    qsizetype from(qsizetype position) {
        if (m_found == NotSearched || (m_found >= 0 && m_found < position))
            m_found = m_text.indexOf(m_marker, position);
        return m_found;
    }

private:
    static constexpr qsizetype NotSearched = -2;
    // Both are references, so the text and the marker must outlive the search object.
    const QString& m_text;
    const QString& m_marker;
    qsizetype m_found = NotSearched; // -1: none from the last position searched on
};

// Marks whether the spot's station is a known activator; an unknown one becomes known.
void TestKnownActivator(Spot& spot, TextCollection* colKnownActivators, QStringList& newActivators) {
    if (!colKnownActivators)
        return;
    const QString& base = spot.stationBaseCallsign;
    spot.IsKnownActivator = colKnownActivators->Contains(base);
    if (!spot.IsKnownActivator && base.size() >= 2) {
        // Added at once, so a later message of the same station in this answer already finds it
        // known, and it is listed only once for the file.
        colKnownActivators->Add(base, base);
        newActivators.append(base);
    }
}

// The spot's UTC date and time: its time today, or yesterday when that lies well ahead of now.
QDateTime MessageDateTime(const QString& timeText, const QDateTime& utcNow) {
    const QDateTime read = ReadDate(timeText, Qt::UTC);
    if (!read.isValid())
        return {};
    QDateTime dateTime(utcNow.date(), read.time(), Qt::UTC);
    // At 00:10 a message timed 23:50 would lie 1420 minutes ahead, more than 90, and so moves to
    // yesterday. At 12:00 one timed 13:00 is 60 minutes ahead and stays today.
    if (utcNow.secsTo(dateTime) > MaxMinutesAhead * 60)
        dateTime = dateTime.addDays(-1);
    return dateTime;
}

} // namespace

int ParseTwitterSearchResults(const QString& jsonText, const TestSettings* objTestSettings,
                              TextCollection* colKnownActivators, SpotCollection& colSpots) {
    try {
        const QString json = jsonText.trimmed();
        if (json.isEmpty())
            return -1;
        const bool replaceStation =
            objTestSettings && objTestSettings->TestMode1 && !objTestSettings->TestMode1String.isEmpty();
        const bool replaceSummit =
            objTestSettings && objTestSettings->TestMode2 && !objTestSettings->TestMode2String.isEmpty();
        const QDateTime utcNow = clock().UTCNow();
        QStringList newActivators;
        qsizetype position = 0;
        int counter = 0;
        MarkerSearch textEnds(json, TextEnd);
        MarkerSearch lastTextEnds(json, LastTextEnd);
        for (;;) {
            const qsizetype idStart = json.indexOf(IDStart, position);
            if (idStart < 0)
                break;
            const qsizetype idEnd = json.indexOf(u',', idStart + IDStart.size());
            if (idEnd < 0)
                break;
            const qsizetype textStart = json.indexOf(TextStart, position);
            if (textStart < 0)
                break;
            // The extra 1 steps over the opening quote of the value.
            const qsizetype textBegin = textStart + TextStart.size() + 1;
            const qsizetype end = textEnds.from(textBegin);
            const qsizetype lastEnd = lastTextEnds.from(textBegin);
            // The nearer of the two end markers closes this text; if one is missing, the other
            // decides.
            const qsizetype textEnd = end < 0 ? lastEnd : (lastEnd < 0 ? end : std::min(end, lastEnd));
            if (textEnd < 0)
                break;
            // Continuing from the end of this text makes the next round find the next message's id
            // and text, and moves forward each time, so the loop ends.
            position = textEnd;

            auto spot = std::make_shared<Spot>();
            spot->ID = json.mid(idStart + IDStart.size(), idEnd - idStart - IDStart.size()).trimmed();
            spot->LocalDateAndTime = clock().LocalNow();
            const QString text = json.mid(textBegin, textEnd - textBegin).trimmed();
            if (!text.isEmpty()) {
                spot->OrderReceived = ++counter;
                MessageReading(text, *spot).read();
                // The test values go in before the base callsign is derived, so the flags and the
                // key follow the test station.
                if (replaceStation)
                    spot->Station = objTestSettings->TestMode1String;
                if (replaceSummit)
                    spot->SummitDesignator = objTestSettings->TestMode2String;
            }
            QString secondBaseCallsign;
            spot->stationBaseCallsign = GetBaseCallsign(spot->Station, secondBaseCallsign);
            TestKnownActivator(*spot, colKnownActivators, newActivators);
            // Needs the station's base callsign from above and must precede the self-spot test,
            // which compares the spotter it may replace.
            ApplyAPRSRule(*spot);
            SetSelfSpotAndKey(*spot);
            spot->UTCDateTime = MessageDateTime(spot->UTCTime, utcNow);
            colSpots.Add(spot, spot->ID);

            if (!secondBaseCallsign.isEmpty()) {
                // Made only once the first spot is complete, so that the copy includes its time
                // and origin. The added B keeps the two IDs apart.
                SpotPtr second = MakeSecondOperatorSpot(*spot, spot->ID + u'B', secondBaseCallsign);
                // The copy holds the first operator's flag, and TestKnownActivator leaves it
                // untouched when there is no list.
                second->IsKnownActivator = false;
                TestKnownActivator(*second, colKnownActivators, newActivators);
                colSpots.Add(second, second->ID);
            }
        }
        if (!newActivators.isEmpty())
            AppendNewActivators(newActivators);
        return -1;
    } catch (const std::exception&) {
        return UnexpectedFailureNumber;
    }
}

int GetSotawatchSpotsFromTwitter(const QString& urlTemplate, const QString& getSpotsSinceThisSpotID,
                                 const TestSettings& objTestSettings, TextCollection& colKnownActivators,
                                 QString& latestSpotID, SpotCollection& colSpots, QString& errString) {
    errString.clear();
    try {
        QString url = urlTemplate;
        // The since-ID comes from the service's own answer: encoded, it can only ever be a value.
        url.replace(QStringLiteral("ZZZZ"), URLEncode(getSpotsSinceThisSpotID.trimmed()));
        InternetTransfer transfer;
        const QString answer = transfer.OpenURL(url);
        // A status other than -1 and an empty answer are treated alike: -100 makes Poll show the
        // no-connection label.
        if (transfer.LastStatus() != -1 || answer.isEmpty())
            return -100;
        ParseTwitterSearchResults(answer, &objTestSettings, &colKnownActivators, colSpots);
        // An answer without spots leaves the caller's ID unchanged, so the next request starts
        // from the same place.
        if (!colSpots.isEmpty())
            latestSpotID = colSpots.Item(1)->ID;
        return -1;
    } catch (const std::exception& e) {
        errString = QStringLiteral("GetSotawatchSpotsFromTwitter: ") + QString::fromLocal8Bit(e.what());
        return UnexpectedFailureNumber;
    }
}

} // namespace tarnlight
