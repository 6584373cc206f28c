// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsPageReader.h"

#include "alerts/AlertDurationOverrides.h"
#include "alerts/AlertModifications.h"
#include "util/Clock.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/Failure.h"
#include "util/InternetTransfer.h"
#include "util/KnownActivatorsFile.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"
#include "util/TextHelpers.h"

#include <QStringList>
#include <algorithm>
#include <climits>
#include <exception>

namespace tarnlight {

namespace {
// Turns the text of a web page into alert records and keeps the modifications file in step with
// them. PageReader goes from date heading to date heading and from table to table, filling a
// PageAlert for each table. AlertRecordKeeper makes one record per callsign, refuses cancelled and
// opted-out ones, and stores those with custom windows in the modifications file when the page is
// done. FinishAlertsRefresh must come after that, because it purges that file, applies its lines
// to the collections and learns new activators from the result.
const QString Routine = QStringLiteral("GetAlertsFromSotawatchHTMLPage");

// These markers are matched letter for letter, so a change in the page's markup shows up as alerts
// not found, not as an error.
const QString DateHeadingStart = QStringLiteral("<span class=\"alertDate\">");
const QString SpanEnd = QStringLiteral("</span>");
const QString TableStart = QStringLiteral("<table class=\"spots\">");
const QString TableEnd = QStringLiteral("</table>");
const QString PopupStart = QStringLiteral("<tr onMouseOver=\"return overlib('");
const QString PopupEnd = QStringLiteral("',");
// Left open because a cell may carry attributes; ReadAlertTable looks for the ">" itself.
const QString CellStart = QStringLiteral("<td");
const QString CellEnd = QStringLiteral("</td>");
const QString CommentStart = QStringLiteral("<span class=\"comment\">");
const QString PosterStart = QStringLiteral("<span class=\"poster\">");

void Log(const QString& message) {
    WriteToEventLog(QString(), Routine + QStringLiteral(" - ") + message);
}

// Whole hours since the epoch, rounded down.
qint64 WholeHours(const QDateTime& dateTime) {
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    constexpr qint64 hourMs = 3600000;
    // Integer division rounds towards zero, so times before 1970 are rounded by hand: -1 ms gives
    // -((1 + 3599999) / 3600000) = -1, where plain division would give 0.
    return ms >= 0 ? ms / hourMs : -((-ms + hourMs - 1) / hourMs);
}

// The text between a start marker found from a position and the end marker after it; the search
// goes on after the end marker. False when either marker is missing.
bool Between(const QString& text, const QString& start, const QString& end, qsizetype& from, QString& between) {
    const qsizetype at = text.indexOf(start, from);
    if (at < 0)
        return false;
    const qsizetype endAt = text.indexOf(end, at + start.size());
    if (endAt < 0)
        return false;
    between = text.mid(at + start.size(), endAt - at - start.size());
    // The position moves only on success, so a table without a comment can still be searched for
    // its poster.
    from = endAt + end.size();
    return true;
}

// The date of a heading such as "Thursday 18th December 2026"; invalid when it does not read.
QDate HeadingDate(const QString& heading) {
    const QStringList tokens = heading.split(u' ', Qt::SkipEmptyParts);
    if (tokens.size() < 4)
        return {};
    // The endings are cut from the day alone, since over the whole heading the "st" of "August"
    // would go too.
    QString day = tokens.at(1);
    for (const char* suffix : {"st", "nd", "rd", "th"})
        day.remove(QString::fromLatin1(suffix));
    // The weekday is passed over and not checked: "Thursday 18th December 2026" is read as "18
    // December 2026".
    const QString text = day + u' ' + tokens.at(2) + u' ' + tokens.at(3);
    return IsValidDate(text) ? ReadDate(text, Qt::UTC).date() : QDate();
}

// What one alert table of the page announces.
struct PageAlert {
    QString operatorName;
    QString summitDescription;
    QString summitName;
    qint32 height = 0;
    qint16 points = 0;
    QString timeText;
    // Stays invalid when the cell does not read as a time, while timeText keeps the cell's words
    // either way.
    QTime timeOfDay;
    // Up to two from one cell; each later becomes a record of its own.
    QStringList callsigns;
    QString summitReference;
    QString frequencyModes;
    QString comment;
    QString poster;
};

// The page's text as plain text: the markup's entities decoded.
QString PlainText(const QString& text) {
    return OutsideField(DecodeHTMLText(text)).trimmed();
}

void ReadPopup(const QString& popup, PageAlert& alert) {
    QString text = popup.trimmed();
    // Tags become blanks and are not just removed, so the words on either side do not run
    // together.
    for (const char* tag : {"<strong>", "</strong>", "<br>"})
        text.replace(QString::fromLatin1(tag), QStringLiteral(" "));
    text = text.remove(QStringLiteral("Operator:")).trimmed();
    const qsizetype summitAt = text.indexOf(QStringLiteral("Summit:"));
    alert.operatorName = PlainText(summitAt < 0 ? text : text.left(summitAt));
    // 7 is the length of "Summit:". Without that word the whole popup counts as the operator, and
    // the summit stays empty.
    QString summit = summitAt < 0 ? QString() : text.mid(summitAt + 7).trimmed();
    // "points" must go before "point", or an "s" would be left behind.
    summit = summit.remove(QStringLiteral("points")).trimmed();
    summit = summit.remove(QStringLiteral("point")).trimmed();
    if (summit.endsWith(u'.'))
        summit.chop(1);
    alert.summitDescription = PlainText(summit);
    // The summit text is expected as name, height, points: "Hill, 945m, 8 points." has become
    // "Hill, 945m, 8" here and gives "Hill", 945 and 8. value() gives an empty text for a missing
    // part, so a short description does not fail.
    const QStringList parts = alert.summitDescription.split(u',');
    alert.summitName = parts.value(0).trimmed();
    alert.height = ClampToInt32(RoundedValue(LeadingNumber(parts.value(1).trimmed().remove(u'm'))));
    // Clamped before the cast, because 40000 cast to 16 bits would wrap to -25536; this way it
    // becomes 32767.
    alert.points = static_cast<qint16>(
        std::clamp<qint64>(RoundedValue(LeadingNumber(parts.value(2).trimmed())), SHRT_MIN, SHRT_MAX));
}

// Removes only the bold tags and leaves links in place, because ReadCell finds the summit
// reference inside one.
QString CellText(const QString& cell) {
    QString text = cell.trimmed().remove(QStringLiteral("&nbsp;"));
    text.replace(QStringLiteral("<strong>"), QStringLiteral(" "))
        .replace(QStringLiteral("</strong>"), QStringLiteral(" "));
    return text.remove(u'\n').remove(u'\t');
}

// Cells are told apart by position alone, counted from 1: time, callsigns with summit, then
// frequencies. Later cells are ignored.
void ReadCell(int position, const QString& text, PageAlert& alert) {
    if (position == 1) {
        alert.timeText = text;
        // Only the time of day is taken from the result; the date comes from the heading above the
        // table.
        const QDateTime time = ReadDate(text, Qt::UTC);
        if (time.isValid())
            alert.timeOfDay = time.time();
    } else if (position == 2) {
        // "<callsigns> on <a ...>summit</a>"
        const qsizetype onAt = text.indexOf(QStringLiteral("on"));
        // The search for "on" is case-sensitive, so the capitals of a Belgian callsign such as
        // ON4ABC do not end the list early.
        const QString callsigns = (onAt < 0 ? text : text.left(onAt)).trimmed();
        QString second;
        const QString first = GetBaseCallsign(PlainText(callsigns), second);
        // Empty results are left out. With no callsign at all, the table still counts as read but
        // makes no record.
        for (const QString& callsign : {first, second})
            if (!callsign.isEmpty())
                alert.callsigns.append(callsign);
        if (onAt >= 0) {
            const QString summit = text.mid(onAt + 2).trimmed();
            // The reference is the text between the first ">" and the next "<", so "<a
            // href=x>G/LD-001</a>" gives "G/LD-001". If either sign is missing it stays empty.
            const qsizetype gt = summit.indexOf(u'>');
            const qsizetype lt = gt < 0 ? -1 : summit.indexOf(u'<', gt + 1);
            if (lt >= 0)
                alert.summitReference = PlainText(summit.mid(gt + 1, lt - gt - 1));
        }
    } else if (position == 3) {
        alert.frequencyModes = PlainText(text);
    }
}

// Reads one alert table; false when it has no popup.
bool ReadAlertTable(const QString& table, PageAlert& alert) {
    // One position runs through the whole table, so the parts must come in this order: popup,
    // cells, then comment and poster after the last complete cell.
    qsizetype from = 0;
    QString popup;
    if (!Between(table, PopupStart, PopupEnd, from, popup))
        return false;
    ReadPopup(popup, alert);

    int position = 0;
    for (;;) {
        const qsizetype cellAt = table.indexOf(CellStart, from);
        const qsizetype gt = cellAt < 0 ? -1 : table.indexOf(u'>', cellAt);
        const qsizetype endAt = gt < 0 ? -1 : table.indexOf(CellEnd, gt);
        // One test covers three misses: without a cell start, a ">" or a cell end, endAt is -1,
        // which cannot be above gt.
        if (endAt <= gt)
            break;
        ReadCell(++position, CellText(table.mid(gt + 1, endAt - gt - 1)), alert);
        from = endAt + CellEnd.size();
    }

    QString comment;
    if (Between(table, CommentStart, SpanEnd, from, comment))
        alert.comment = PlainText(comment);
    QString poster;
    if (Between(table, PosterStart, SpanEnd, from, poster)) {
        const QString words = poster.remove(u'(').remove(u')').trimmed();
        // Takes the third word, so "(Posted by G4ABC)" gives "G4ABC". With fewer words value(2) is
        // an empty text.
        alert.poster = PlainText(words.split(u' ', Qt::SkipEmptyParts).value(2));
    }
    return true;
}

// Reads the whole page into the collections.
class PageReader {
public:
    PageReader(const QString& page, qint32 maxMinutesAfterAlertTime, qint32 maxAlertAgeInHours,
               AlertCollection& colAlerts, TextCollection& colAlertStations)
        : m_page(page), m_maxAlertAgeInHours(maxAlertAgeInHours), m_colAlerts(colAlerts),
          m_colAlertStations(colAlertStations),
          m_keeper(Routine, maxMinutesAfterAlertTime, colAlerts, colAlertStations), m_utcNow(clock().UTCNow()),
          m_localRetrieved(clock().LocalNow()) {}

    // The number of alerts read.
    int Read() {
        qsizetype headingAt = m_page.indexOf(DateHeadingStart);
        bool firstGroup = true;
        // The flag is set inside TakeAlert and ends both this loop and the one in ReadGroup.
        while (headingAt >= 0 && !m_ageLimitReached) {
            qsizetype from = headingAt;
            QString heading;
            if (!Between(m_page, DateHeadingStart, SpanEnd, from, heading))
                break;
            heading = heading.trimmed();
            const qsizetype nextHeadingAt = m_page.indexOf(DateHeadingStart, from);
            const QDate date = HeadingDate(heading);
            if (date.isValid()) {
                // The old alerts are dropped only when the first heading reads as a date, so a
                // page without headings, such as an error page, does not empty the collections.
                if (firstGroup) {
                    m_colAlerts.Clear();
                    m_colAlertStations.Clear();
                }
                ReadGroup(heading, date, from, nextHeadingAt);
            }
            firstGroup = false;
            headingAt = nextHeadingAt;
        }
        // Runs after the last group, when the keeper has seen each alert that was read, so the
        // modifications file is rewritten once per page and not once per alert.
        m_keeper.StoreCustomWindowAlerts();
        return m_parsed;
    }

private:
    void ReadGroup(const QString& heading, const QDate& date, qsizetype from, qsizetype nextHeadingAt) {
        while (!m_ageLimitReached) {
            const qsizetype tableAt = m_page.indexOf(TableStart, from);
            // A table behind the next heading belongs to another date and is left to the next
            // group. The last group has no next heading and runs to the end of the page.
            if (tableAt < 0 || (nextHeadingAt >= 0 && tableAt > nextHeadingAt))
                return;
            QString table;
            if (!Between(m_page, TableStart, TableEnd, from, table))
                return;
            table = table.trimmed();
            if (table.isEmpty())
                return;
            // A new one for each table, so a missing comment or time does not take over the value
            // of the table before.
            PageAlert alert;
            if (ReadAlertTable(table, alert))
                TakeAlert(heading, date, alert);
        }
    }

    void TakeAlert(const QString& heading, const QDate& date, const PageAlert& alert) {
        // A time that does not read leaves the alert without a time: it is listed but never matched.
        const QDateTime alertTime = alert.timeOfDay.isValid() ? QDateTime(date, alert.timeOfDay, Qt::UTC) : QDateTime();
        // The age counts ahead from now: with a limit of 48, an alert 49 whole hours in the future
        // ends the reading, while past alerts pass. A limit of 0 or less turns the check off.
        if (m_maxAlertAgeInHours > 0 && alertTime.isValid() &&
            WholeHours(alertTime) - WholeHours(m_utcNow) > m_maxAlertAgeInHours) {
            // Stops the whole page, not just this alert, which relies on the page listing its
            // alerts in order of time.
            m_ageLimitReached = true;
            return;
        }
        // Counted before the keeper can refuse the alert, so a page with only cancelled alerts is
        // not reported as one that could not be parsed.
        ++m_parsed;
        SOTAAlert shared;
        shared.Comment = alert.comment;
        shared.FrequencyModes = alert.frequencyModes;
        shared.LocalDateAndTimeRetrieved = m_localRetrieved;
        shared.OperatorName = alert.operatorName;
        shared.Spotter = alert.poster;
        shared.SummitDescription = alert.summitDescription;
        shared.SummitDesignator = alert.summitReference;
        shared.SummitName = alert.summitName;
        shared.SummitElevationInMeters = alert.height;
        shared.SummitPoints = alert.points;
        shared.UTCAlertDateStr = heading;
        shared.UTCAlertDate = QDateTime(date, QTime(0, 0), Qt::UTC);
        shared.UTCAlertDateAndTime = alertTime;
        shared.UTCAlertTimeStr = alert.timeText;
        // QDateTime needs a date, so a fixed day is used and these values differ only by time of
        // day.
        if (alert.timeOfDay.isValid())
            shared.UTCAlertTime = QDateTime(QDate(1899, 12, 30), alert.timeOfDay, Qt::UTC);
        m_keeper.TakeAlert(shared, alert.callsigns);
    }

    // Held by reference like the collections, so the caller's objects must outlive the reader.
    const QString& m_page;
    const qint32 m_maxAlertAgeInHours;
    AlertCollection& m_colAlerts;
    TextCollection& m_colAlertStations;
    AlertRecordKeeper m_keeper;
    // Taken once, so that the alerts of one page are measured against the same moment.
    const QDateTime m_utcNow;
    const QDateTime m_localRetrieved;
    int m_parsed = 0;
    bool m_ageLimitReached = false;
};

// The end of an alert key taken from its comment: the first 10 characters that are not white
// space, in the form the one-line record keeps ("||" written as "-"). A line feed, a tab or "||"
// kept in the key would be changed on the way through the modifications file, and the ID read back
// would then no longer find the alert. Characters are counted as code points: ten UTF-16 units
// could end in half of a surrogate pair, which the file cannot hold.
QString CommentKeyPart(const QString& comment) {
    QString part;
    int taken = 0;
    for (const uint c : QStringView(comment).toUcs4()) {
        if (taken == 10)
            break;
        if (QChar::isSpace(char32_t(c)))
            continue;
        part += QStringView(QChar::fromUcs4(char32_t(c)));
        ++taken;
    }
    // Replaced after the ten characters are counted, so the part can be shorter: "QRV 14MHz||CW"
    // is cut to "QRV14MHz||" and becomes "QRV14MHz-".
    return part.replace(SOTAAlert::DataDelimiter(), QStringLiteral("-"));
}

// A key as the modifications file gives it back: a surrogate without its partner (JSON text may
// carry one) cannot be written as UTF-8 and would come back as another character, so the key
// takes that character from the start.
QString StorableKey(const QString& key) {
    return QString::fromUtf8(key.toUtf8());
}

// Adds every alerted activator not yet known to the known activators and to their file, when
// that file exists.
void LearnActivators(const TextCollection& colAlertStations, TextCollection& colKnownActivators) {
    QStringList newOnes;
    for (const QString& station : colAlertStations) {
        // Add refuses a key that is already there, so its result picks out the new stations. The
        // length test comes first and keeps texts of one or two characters out of both the
        // collection and the file.
        if (station.size() > 2 && colKnownActivators.Add(station, station))
            newOnes.append(station);
    }
    AppendNewActivators(newOnes);
}
} // namespace

AlertRecordKeeper::AlertRecordKeeper(const QString& routine, qint32 maxMinutesAfterAlertTime,
                                     AlertCollection& colAlerts, TextCollection& colAlertStations)
    : m_routine(routine), m_maxMinutesAfterAlertTime(maxMinutesAfterAlertTime), m_colAlerts(colAlerts),
      m_colAlertStations(colAlertStations) {}

void AlertRecordKeeper::TakeAlert(const SOTAAlert& shared, const QStringList& callsigns) {
    // shared holds what the operators of one alert have in common; each callsign gets its own copy
    // with its own key and windows.
    for (const QString& callsign : callsigns) {
        bool custom = false;
        const SOTAAlertPtr record = MakeRecord(shared, GetBaseCallsign(callsign), custom);
        TakeRecord(record, custom);
    }
}

SOTAAlertPtr AlertRecordKeeper::MakeRecord(const SOTAAlert& shared, const QString& baseCallsign, bool& custom) const {
    // The file's minutes come first, and the comment can then replace each side on its own: with
    // 60 and 480 in the file, "S+3" gives 60 and 180. A side that stays 0 takes the filter's
    // minutes when alerts are matched.
    AlertWindows windows = ReadAlertDurationOverrides(baseCallsign);
    const QString upper = shared.Comment.toUpper();
    const double hoursBefore = GetNumberAfterKeyword(upper, QStringLiteral("S-"));
    if (hoursBefore > 0)
        windows.MaxMinutesBeforeAlertTime = ClampToInt32(RoundedValue(hoursBefore * 60));
    const double hoursAfter = GetNumberAfterKeyword(upper, QStringLiteral("S+"));
    if (hoursAfter > 0)
        windows.MaxMinutesAfterAlertTime = ClampToInt32(RoundedValue(hoursAfter * 60));
    // The hours are tested as well, because a tiny value such as 0.001 rounds to 0 minutes, which
    // IsCustom does not count.
    custom = windows.IsCustom() || hoursBefore > 0 || hoursAfter > 0;

    auto record = std::make_shared<SOTAAlert>(shared);
    // A custom-window alert ends in a fixed word and not in its comment, so it keeps its ID when
    // the comment is edited, and its stored line can be found and replaced.
    record->AlertKey = StorableKey(AlertDateTimeText(shared.UTCAlertDateAndTime) + u'_' + baseCallsign + u'_' +
                                   shared.SummitDesignator + u'_' +
                                   (custom ? QStringLiteral("!CUSTOM_WINDOW!") : CommentKeyPart(shared.Comment)));
    // Both must be equal: TakeRecord files the alert under AlertKey, while DEL and ADD lines look
    // it up by ID.
    record->ID = record->AlertKey;
    record->IsSelfSpotAlert = false;
    record->Station = baseCallsign;
    record->stationBaseCallsign = baseCallsign;
    record->SummitElevationInFeet = 0;
    record->MaxMinutesBeforeAlertTime = windows.MaxMinutesBeforeAlertTime;
    record->MaxMinutesAfterAlertTime = windows.MaxMinutesAfterAlertTime;
    return record;
}

void AlertRecordKeeper::TakeRecord(const SOTAAlertPtr& record, bool custom) {
    const QString upper = record->Comment.toUpper();
    bool kept = true;
    if (upper.contains(QStringLiteral("CANCELLED")) || upper.contains(QStringLiteral("CANCELED"))) {
        Refuse(*record, custom, QStringLiteral("A cancelled alert was not saved:"));
        kept = false;
    }
    // Checked even when the alert is already refused, so a comment that meets both conditions is
    // logged with both reasons.
    if (CommentOptsOut(record->Comment)) {
        Refuse(*record, custom, QStringLiteral("An alert containing NOCAIRNLINK/RBNN was not saved:"));
        kept = false;
    }
    // The first record under a key wins. A duplicate changes neither the stations nor the stored
    // copies.
    if (!kept || !m_colAlerts.Add(record, record->AlertKey))
        return;
    AddAlertStation(record->stationBaseCallsign, m_colAlertStations);
    if (custom)
        SetStoredCopy(*record, AlertModificationLine(QStringLiteral("ADD"), *record));
}

void AlertRecordKeeper::Refuse(const SOTAAlert& record, bool custom, const QString& why) {
    // An empty line marks the copy for removal: the old line is purged and no new one is written,
    // so a cancelled alert does not come back from the file.
    if (custom)
        SetStoredCopy(record, QString());
    WriteToEventLog(QString(), m_routine + QStringLiteral(" - ") + why);
    WriteToEventLog(QString(), record.DelimitedData());
}

void AlertRecordKeeper::SetStoredCopy(const SOTAAlert& record, const QString& addLine) {
    // Removed first because Add would refuse the key and keep the older line; this way the latest
    // state of an alert counts.
    m_storedCopies.Remove(record.ID);
    m_storedCopies.Add(addLine, record.ID);
}

void AlertRecordKeeper::StoreCustomWindowAlerts() const {
    // Without custom-window alerts on the page the file is not touched here.
    if (m_storedCopies.isEmpty())
        return;
    TextCollection ids;
    // Takes the IDs of refused alerts too, so their old lines go together with those about to be
    // replaced.
    for (const auto& copy : m_storedCopies.entries())
        ids.Add(copy.key, copy.key);
    QString errString;
    PurgeAlertModifications(QString(), m_maxMinutesAfterAlertTime, ids, errString);
    // An alert that a self-spot removed is not stored again: its ADD line, after the DEL line,
    // would bring it back while the DEL line is in force.
    QStringList modifications;
    LoadAlertModifications(QString(), modifications, errString);
    const TextCollection removed = RemovedAlertIDs(modifications);
    QStringList lines;
    for (const auto& copy : m_storedCopies.entries())
        if (!copy.item.isEmpty() && !removed.Contains(copy.key))
            lines.append(copy.item);
    // Appended only after the purge has dropped the old lines of these IDs; in the other order the
    // purge would drop the new lines as well.
    AppendAlertModifications(QString(), lines);
}

void FinishAlertsRefresh(qint32 maxMinutesAfterAlertTime, AlertCollection& colAlerts, TextCollection& colAlertStations,
                         TextCollection& colKnownActivators, QString& errString) {
    QString purgeError;
    // No keys are given, so only lines whose time has passed go. The error is kept apart, so a
    // failed purge does not reach the caller while a failed load does.
    PurgeAlertModifications(QString(), maxMinutesAfterAlertTime, TextCollection(), purgeError);
    QStringList modifications;
    LoadAlertModifications(QString(), modifications, errString);
    ApplyAlertModifications(modifications, colAlerts, colAlertStations);
    // Comes after the modifications, because an ADD line can bring in a station that the page does
    // not list.
    LearnActivators(colAlertStations, colKnownActivators);
}

int ReadAlertsFromSotawatchHTMLPage(const QString& page, qint32 maxMinutesAfterAlertTime, qint32 MaxAlertAgeInHours,
                                    AlertCollection& colAlerts, TextCollection& colAlertStations,
                                    TextCollection& colKnownActivators, QString& errString) {
    errString.clear();
    try {
        // Returns before a reader is made, so an empty download leaves the collections as they
        // were.
        if (page.isEmpty()) {
            WriteToEventLog(QString(), QString());
            Log(QStringLiteral("Attempted to download Alert HTML from Sotawatch but ZERO bytes received."));
            return 0;
        }
        PageReader reader(page, maxMinutesAfterAlertTime, MaxAlertAgeInHours, colAlerts, colAlertStations);
        // A page without alerts is logged but still counts as read: the modifications are applied
        // and the result is -1.
        if (reader.Read() == 0) {
            WriteToEventLog(QString(), QString());
            Log(QStringLiteral("Alert HTML was downloaded from Sotawatch (") + QString::number(page.size()) +
                QStringLiteral(" bytes) but NO alerts were successfully parsed."));
        }
        FinishAlertsRefresh(maxMinutesAfterAlertTime, colAlerts, colAlertStations, colKnownActivators, errString);
        return -1;
    } catch (const std::exception& e) {
        // The collections may be partly filled by now. The result is 0 as for an empty page, and
        // errString tells the two apart.
        LogFailure(Routine, Failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())}, &errString);
        return 0;
    }
}

int GetAlertsFromSotawatchHTMLPage(const QString& theURL, qint32 maxMinutesAfterAlertTime, qint32 MaxAlertAgeInHours,
                                   AlertCollection& colAlerts, TextCollection& colAlertStations,
                                   TextCollection& colKnownActivators, QString& errString) {
    errString.clear();
    InternetTransfer transfer;
    const QString page = transfer.OpenURL(theURL);
    // -1 is the status of a completed transfer. A failed one gives -100, distinct from the 0 of an
    // empty page, and leaves the collections untouched and errString empty.
    if (transfer.LastStatus() != -1)
        return -100;
    return ReadAlertsFromSotawatchHTMLPage(page, maxMinutesAfterAlertTime, MaxAlertAgeInHours, colAlerts,
                                           colAlertStations, colKnownActivators, errString);
}

} // namespace tarnlight
