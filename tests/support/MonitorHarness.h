// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SotaApiAlertReader.h"
#include "rbn/RBNConnection.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "sotawatch/SotaApiSpotReader.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QStringList>
#include <QTest>

namespace tarnlight::test {

// The SOTA API's element of one spot, at the given time (UTC), e.g.
// SotaApiSpot(412367, "W6ABC", QDateTime(...)).
inline QByteArray SotaApiSpot(int id, const QByteArray& station, const QDateTime& utcTime,
                              const QByteArray& summit = "W6/CT-001", const QByteArray& frequency = "14.062",
                              const QByteArray& mode = "CW") {
    return "{\"id\":" + QByteArray::number(id) + ",\"timeStamp\":\"" +
           utcTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.000000Z")).toLatin1() +
           "\",\"activatorCallsign\":\"" + station +
           "\",\"callsign\":\"G4XYZ\",\"comments\":\"QRV\",\"frequency\":" + frequency + ",\"mode\":\"" + mode +
           "\",\"summitCode\":\"" + summit + "\",\"summitName\":\"Hill\",\"points\":4,\"type\":\"NORMAL\"}";
}

// A Monitor in a fresh application folder (no settings file, as at a first start), with the clock
// standing at 18 December 2026 10:00:00 local time, a recording view, sound player and in-memory
// secret store, and every address it may reach pointing at stand-ins on this machine: one HTTP server for the Sotawatch
// services (the SOTA API with no spots and no alerts yet, the RSS feed, the Twitter search, the alerts page, Spotlite)
// and a telnet-style cluster for the RBN.
struct MonitorHarness {
    TempAppFolder folder;
    FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0))};
    TestHttpServer sotawatch;
    TelnetTestServer rbn;
    RecordingMonitorView view;
    RecordingSoundPlayer sound;
    InMemoryPasswordStore passwords;
    Monitor monitor{view, sound, passwords};

    MonitorHarness() {
        serveSotaApiSpots({});
        sotawatch.setAnswer(SotaApiAlertReader::EpochPath, TestHttpServer::Answer::page("alerts-0"));
        sotawatch.setAnswer(SotaApiAlertReader::ListPath, json("[]"));
        // Without a settings file these stay as they are; writeSettings names them in the file.
        HiddenSettings& hidden = state();
        hidden.prvURLSOTAAPI = sotawatch.url(QString());
        hidden.prvURLRSSFeed = sotawatch.url(QStringLiteral("/RssFeed"));
        hidden.prvURLTwitterSearch = sotawatch.url(QStringLiteral("/search.json?since_id=ZZZZ"));
        hidden.prvURLSotawatchAlerts = sotawatch.url(QStringLiteral("/alerts.php"));
        hidden.prvURLSpotliteSubmit = sotawatch.url(QStringLiteral("/Spotlite/postSpot"));
        hidden.prvURLSOTASSO = sotawatch.url(QStringLiteral("/sso"));
        hidden.prvRBNHost = QStringLiteral("127.0.0.1");
        hidden.prvRBNPort = rbn.port();
    }

    WindowState& state() { return monitor.state(); }
    Controls& controls() { return monitor.controls(); }

    // Writes Tarnlight.INI with these lines first (the first value of a key is the one read),
    // then the stand-ins' addresses, which a settings file must name.
    void writeSettings(const QByteArray& lines = QByteArray()) {
        folder.write(QStringLiteral("Tarnlight.INI"),
                     lines + "\r\n[URLTemplates]\r\nSOTAAPI=" + sotawatch.url(QString()).toUtf8() +
                         "\r\nRSSFeed=" + sotawatch.url(QStringLiteral("/RssFeed")).toUtf8() +
                         "\r\nTwitter=" + sotawatch.url(QStringLiteral("/search.json?since_id=ZZZZ")).toUtf8() +
                         "\r\nSotawatchAlerts=" + sotawatch.url(QStringLiteral("/alerts.php")).toUtf8() +
                         "\r\nSOTASSO=" + sotawatch.url(QStringLiteral("/sso")).toUtf8() +
                         "\r\n[Gateway]\r\nSpotliteSpotSubmitURL=" +
                         sotawatch.url(QStringLiteral("/Spotlite/postSpot")).toUtf8() +
                         "\r\n[ReverseBeaconNetwork]\r\nRBNHost=127.0.0.1\r\nRBNPort=" +
                         QByteArray::number(rbn.port()) + "\r\n");
    }

    // The SOTA API lists these spots (SotaApiSpot elements, newest first) from now on, under a new
    // epoch; the reader sees them when its epoch gate is next due.
    void serveSotaApiSpots(const QList<QByteArray>& spots) {
        sotawatch.setAnswer(SotaApiSpotReader::EpochPath,
                            TestHttpServer::Answer::page("spots-" + QByteArray::number(++m_spotEpoch)));
        sotawatch.setAnswer(SotaApiSpotReader::ListPath, json("[" + spots.join(',') + "]"));
    }
    // The SOTA API's spot element at the clock's time now.
    QByteArray apiSpot(int id, const QByteArray& station, const QByteArray& summit = "W6/CT-001",
                       const QByteArray& frequency = "14.062", const QByteArray& mode = "CW") const {
        return SotaApiSpot(id, station, clock.UTCNow(), summit, frequency, mode);
    }
    qsizetype asked(const char* path) const { return sotawatch.requestsFor(path).size(); }

    // Waits until the RBN source is logged in at the cluster.
    bool rbnLoggedIn() {
        return rbn.waitForLogin() &&
               QTest::qWaitFor([this] { return monitor.rbnSource().state().prvRBNLoggedIn; }, 5000);
    }
    // The cluster sends these bytes; true once they have reached the RBN source's socket.
    bool rbnSends(const QByteArray& bytes) {
        const RBNConnection& source = monitor.rbnSource();
        const qint64 before = source.sockets().BytesReceived(source.state().prvWinsockIndex);
        rbn.send(bytes);
        rbn.flush();
        return QTest::qWaitFor(
            [&] { return source.sockets().BytesReceived(source.state().prvWinsockIndex) >= before + bytes.size(); },
            5000);
    }

    // The event log's messages without their time stamps; a separator entry reads " ".
    QStringList eventLog() const { return EventLogMessages(folder); }

private:
    static TestHttpServer::Answer json(const QByteArray& body) {
        return TestHttpServer::Answer::page(body, "application/json");
    }
    int m_spotEpoch = 0;
};

} // namespace tarnlight::test
