// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SpotliteAnswers.h"
#include "support/TelnetTestServer.h"
#include "support/TestHttpServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <utility>

namespace tarnlight::test {

// One gateway pass from end to end, around the minute (UTC) the skimmers hear the activators: the
// alerts page announces three activations shortly before, the feed already shows one of those
// activators on the frequency the skimmers will hear, and the skimmers hear the alerted activator
// twice on two bands, an opted-out activator and the activator already on Sotawatch. Exactly one
// spot is news: the first of the alerted activator.
class GatewayScenario {
public:
    static inline const QString Password = QStringLiteral("Top&Secret=1");
    // The one post, as Spotlite receives it.
    static inline const QByteArray ExpectedPost =
        "actCallsign=G4ABC%2FP&assoc=G&summit=LD%2D003&freq=7%2E032&mode=cw&callsign=G4XYZ"
        "&password=Top%26Secret%3D1&submit=SPOT!"
        "&comments=CQ%20CQ%20at%2022%20wpm%2E%20S%2FN%3D18%20dB%20at%20EA5XX%20%7BVia%20Cairnlink%7D";

    explicit GatewayScenario(const QDateTime& heardUtc) : m_heard(heardUtc) {}

    // Answers the alerts page, Spotlite (accepting, after spotliteDelayMs) and, on every other
    // path, the feed.
    void serve(TestHttpServer& web, int spotliteDelayMs = 0) const {
        const QByteArray page = alertsPage();
        const QByteArray feed = this->feed();
        web.setHandler([page, feed, spotliteDelayMs](const TestHttpServer::Request& request) {
            if (request.pathOnly() == spotlite::Path) {
                TestHttpServer::Answer accepted = spotlite::Accepted(request);
                accepted.delayMs = spotliteDelayMs;
                return accepted;
            }
            return request.pathOnly() == "/alerts.php" ? TestHttpServer::Answer::page(page)
                                                       : TestHttpServer::Answer::page(feed, "application/rss+xml");
        });
    }

    // Tarnlight.INI pointing at the servers, with the gateway on; extra lines go to [General].
    QByteArray settings(const TestHttpServer& web, const TelnetTestServer& rbn, const QByteArray& general = {}) const {
        return "[General]\r\nSotawatchSource=1\r\nEnableLogging1=1\r\nLogFile1=SOTASpotLog.txt\r\nEnableLogging2="
               "0\r\n" +
               general +
               "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=G4XYZ\r\n"
               "RBNHost=127.0.0.1\r\nRBNPort=" +
               QByteArray::number(rbn.port()) +
               "\r\nFilterKnownActivators=0\r\nFilterSotawatchMatchingAlert=1\r\nRBNConnectionTimeout=3\r\n"
               "[Gateway]\r\nSotawatchLogin=G4XYZ\r\nRBNSendAllSpotsToSotawatch=1\r\n"
               "SpotliteSpotSubmitURL=" +
               web.url(QString::fromLatin1(spotlite::Path)).toUtf8() +
               "\r\n"
               "[URLTemplates]\r\nSOTAAPI=http://127.0.0.1:1\r\nSotawatchAlerts=" +
               web.url(QStringLiteral("/alerts.php")).toUtf8() +
               "\r\nRSSFeed=" + web.url(QStringLiteral("/RssFeed")).toUtf8() + "\r\n";
    }

    // What the skimmers send.
    QByteArray skimmerLines() const {
        const QByteArray z = m_heard.toString(QStringLiteral("hhmm")).toLatin1() + "Z\r\n";
        return "DX de EA5XX-#:    7032.0  G4ABC/P        CW    18 dB  22 WPM  CQ      " + z +
               "DX de DL8LAS-#:  14062.0  G4ABC/P        CW    12 dB  20 WPM  CQ      " + z +
               "DX de EA5XX-#:    7034.0  M0OPT          CW    15 dB  18 WPM  CQ      " + z +
               "DX de DL8LAS-#:  14062.0  G4DUP          CW    20 dB  25 WPM  CQ      " + z;
    }

private:
    QByteArray minutesBefore(int minutes, const QString& format) const {
        return QLocale(QLocale::English).toString(m_heard.addSecs(-60 * minutes), format).toLatin1();
    }

    // The heading of a day on the alerts page: "Friday 18th December 2026".
    static QByteArray dateHeading(const QDate& date) {
        const int day = date.day();
        const char* suffix = day / 10 == 1   ? "th"
                             : day % 10 == 1 ? "st"
                             : day % 10 == 2 ? "nd"
                             : day % 10 == 3 ? "rd"
                                             : "th";
        const QLocale english(QLocale::English);
        return "<h2><span class=\"alertDate\">" +
               (english.toString(date, QStringLiteral("dddd")) + u' ' + QString::number(day) +
                QString::fromLatin1(suffix) + u' ' + english.toString(date, QStringLiteral("MMMM yyyy")))
                   .toLatin1() +
               "</span></h2>\n";
    }

    // One alert of the Sotawatch alerts page.
    static QByteArray alertRow(const QByteArray& time, const QByteArray& call, const QByteArray& summit,
                               const QByteArray& comment) {
        return "<table class=\"spots\">\n  <tr onMouseOver=\"return overlib('<strong>Operator:</strong> Op<br><strong>"
               "Summit:</strong> Hill, 900m, 10 points.', CAPTION, '" +
               summit + "');\" onMouseOut=\"return nd();\">\n    <td class=\"alertTime\">" + time +
               "</td>\n    <td class=\"alertCall\">" + call + " on <a href=\"/summits.php?summit=" + summit + "\">" +
               summit +
               "</a></td>\n    <td class=\"alertFreq\">7.032-cw, 14.062-cw</td>\n  </tr>\n"
               "  <tr class=\"alertText\"><th colspan=\"3\"><span class=\"comment\">" +
               comment + "</span> <span class=\"poster\">(Posted by " + call + ")</span></th></tr>\n</table>\n";
    }

    // Each alert under the heading of its own day, should midnight fall between them.
    QByteArray alertsPage() const {
        struct Alert {
            int minutesEarlier;
            QByteArray call, summit, comment;
        };
        const Alert alerts[] = {{30, "G4ABC/P", "G/LD-003", "QRV from the summit cairn"},
                                {20, "M0OPT", "G/LD-010", "No RBN spots please: NoCairnlink"},
                                {15, "G4DUP", "G/SP-004", "Sunny"}};
        QByteArray page = "<!DOCTYPE html>\n<html>\n<body>\n";
        QDate day;
        for (const Alert& alert : alerts) {
            const QDateTime time = m_heard.addSecs(-60 * alert.minutesEarlier);
            if (std::exchange(day, time.date()) != time.date())
                page += dateHeading(time.date());
            page +=
                alertRow(time.toString(QStringLiteral("hh:mm")).toLatin1(), alert.call, alert.summit, alert.comment);
        }
        return page + "</body>\n</html>\n";
    }

    QByteArray feed() const {
        const QString rfc = QStringLiteral("ddd, dd MMM yyyy hh:mm:00 'GMT'");
        return "<?xml version=\"1.0\"?>\n<rss version=\"2.0\">\n<channel>\n<lastBuildDate>" + minutesBefore(1, rfc) +
               "</lastBuildDate>\n"
               "<item>\n<title>G4DUP on G/SP-004 - 14.062 cw</title>\n<pubDate>" +
               minutesBefore(2, rfc) +
               "</pubDate>\n"
               "<description>Loud. Posted by M0XYZ</description>\n</item>\n"
               "<item>\n<title>OK1ABC on OK/US-001 - 3.560 cw</title>\n<pubDate>" +
               minutesBefore(5, rfc) +
               "</pubDate>\n"
               "<description>CQ. Posted by OK1XYZ</description>\n</item>\n"
               "</channel>\n</rss>\n";
    }

    QDateTime m_heard;
};

} // namespace tarnlight::test
