// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertModifications.h"
#include "alerts/SotaApiAlertReader.h"
#include "support/AlertFixtures.h"
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;

namespace {

// Runs SotaApiAlertReader against a local HTTP server and a fixed clock, so that no test depends
// on the network or the real time. Each test creates its own Service, whose constructor sets the
// answers for the epoch and list paths, then calls refresh() and looks at the collections, the
// event log, the modifications file or the server's request count. The reader keeps state between
// refreshes of one Service, and the tests on modifications and failures depend on that. refresh()
// gives -1 on success, 0 when a failed fetch leaves earlier alerts in place and -100 when nothing
// was ever fetched.
const QByteArray EpochPath = SotaApiAlertReader::EpochPath;
const QByteArray ListPath = SotaApiAlertReader::ListPath;
const QDateTime Now(QDate(2026, 9, 12), QTime(10, 0), Qt::UTC);

QByteArray FixtureAlerts() {
    return readDataFile(QStringLiteral("sotaapi/alerts.json"));
}

// A service on 127.0.0.1 with the fixture's thirty alerts, a reader pointed at it, the window's
// alert collections and a clock at 10:00 UTC.
struct Service {
    // Members are built in this order and destroyed in reverse, so the folder is there before the
    // reader and server and outlasts them.
    TempAppFolder folder;
    FixedClock clock{Now.toLocalTime()};
    TestHttpServer server;
    SotaApiAlertReader reader;
    SotaApiAccess access;
    AlertCollection colAlerts;
    TextCollection colAlertStations;
    TextCollection colKnownActivators;

    Service() {
        server.setAnswer(EpochPath, Answer::page("9d41e7b0-2c6a-4f13-8b5e-0a7c3e91d264"));
        server.setAnswer(ListPath, Answer::page(FixtureAlerts(), "application/json"));
        access.host = server.url(QString());
        access.userAgent = QStringLiteral("Tarnlight/2.03 (G4ABC)");
    }

    int refresh(int maxAlertAgeInHours = 72) {
        QString errString;
        return reader.GetAlertsFromSotaApi(access, 120, maxAlertAgeInHours, colAlerts, colAlertStations,
                                           colKnownActivators, errString);
    }
    // Returns the first alert with this base callsign, or null. The pointer belongs to the
    // collection, so don't hold it across a refresh, which rebuilds the list.
    const SOTAAlert* alertOf(const QString& station) const {
        for (const SOTAAlertPtr& alert : colAlerts)
            if (alert->stationBaseCallsign == station)
                return alert.get();
        return nullptr;
    }
    QString log() const { return QString::fromUtf8(folder.read(QStringLiteral("TarnlightEventLog.txt"))); }
};

} // namespace

class TestSotaApiAlertReader : public QObject {
    Q_OBJECT

private slots:
    void refresh_appliesTheAlertRules() {
        Service service;
        QCOMPARE(service.refresh(), -1);

        // 29 alerts have a planned time, one lies five days ahead, one names two operators; two
        // are cancelled and three opt out.
        QCOMPARE(service.colAlerts.Count(), 24);
        QCOMPARE(service.colAlertStations.Count(), 23); // DL9QZK announced two activations
        // Seven are missing: one without a time, one too far ahead, two cancelled and three opted
        // out. Thirty less seven is 23, and the alert with two operators counts twice, which makes
        // 24.
        for (const char* gone : {"ON4QQB", "G4QQT", "HB9QQR", "W7QQS", "VK2QQB", "ZS1QQT", "GW4QQW"})
            QVERIFY2(!service.alertOf(QString::fromLatin1(gone)), gone);
        QVERIFY(service.alertOf(QStringLiteral("F4QQE")));
        QVERIFY(service.alertOf(QStringLiteral("F5QQD")));
        QCOMPARE(service.log().count(QStringLiteral("GetAlertsFromSotaApi - A cancelled alert was not saved:")), 2);
        QCOMPARE(service.log().count(
                     QStringLiteral("GetAlertsFromSotaApi - An alert containing NOCAIRNLINK/RBNN was not saved:")),
                 3);

        const SOTAAlert* plain = service.alertOf(QStringLiteral("DL9QZK"));
        QVERIFY(plain);
        // Item counts from 1 and the list runs by time: I2QQL, planned for 23:00 the evening
        // before, precedes DL9QZK at 09:30.
        QCOMPARE(service.colAlerts.Item(1)->stationBaseCallsign, "I2QQL");
        QCOMPARE(service.alertOf(QStringLiteral("G4QQC"))->Station, "G4QQC");
        QCOMPARE(service.colKnownActivators.Count(), 23);
    }

    void refresh_windowsFromTheComment_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("key");
        // Hours in the comment become minutes, S+2 giving 120 after and S-0.5 giving 30 before. A
        // window also puts the custom marker at the end of the key.
        QTest::newRow("S+2") << "DL9QZK" << 0 << 120 << "2026-09-12 09:30:00_DL9QZK_DM/BW-912_!CUSTOM_WINDOW!";
        QTest::newRow("S-1 S+4") << "M0QXA" << 60 << 240 << "2026-09-12 10:00:00_M0QXA_G/LD-051_!CUSTOM_WINDOW!";
        QTest::newRow("S-0.5 S+1.5") << "ZL1QQE" << 30 << 90 << "2026-09-12 23:00:00_ZL1QQE_ZL1/AK-001_!CUSTOM_WINDOW!";
        QTest::newRow("no window") << "S57QQT" << 0 << 0 << "2026-09-12 17:00:00_S57QQT_S5/GR-001_";
        QTest::newRow("first ten letters of the comment")
            << "I2QQL" << 0 << 0 << "2026-09-11 23:00:00_I2QQL_I/LO-001_lastnight";
    }

    void refresh_windowsFromTheComment() {
        QFETCH(QString, station);
        Service service;
        service.refresh();
        // The first alert of the fixture (DL9QZK) is planned for 09:30, the second in the list.
        const SOTAAlert* alert = nullptr;
        // The loop keeps the last match, and DL9QZK has two activations. Leaving out the summit of
        // the other one makes the result the alert the row describes.
        for (const SOTAAlertPtr& a : service.colAlerts)
            if (a->stationBaseCallsign == station && a->SummitDesignator != u"EA2/NV-140")
                alert = a.get();
        QVERIFY(alert);
        // QTEST needs the same type as the data column, hence the cast to int.
        QTEST(int(alert->MaxMinutesBeforeAlertTime), "before");
        QTEST(int(alert->MaxMinutesAfterAlertTime), "after");
        QTEST(alert->AlertKey, "key");
        QCOMPARE(alert->ID, alert->AlertKey);
        // An alert with a window of its own is stored so that it outlives the list.
        const bool custom = alert->AlertKey.endsWith(u"!CUSTOM_WINDOW!");
        QCOMPARE(service.folder.read(QStringLiteral("SOTAAlertModifications.txt")).contains(alert->AlertKey.toUtf8()),
                 custom);
    }

    void refresh_modificationsAppliedAgainWithoutAskingTheService() {
        Service service;
        service.refresh();
        const qsizetype requests = service.server.requests().size();
        // Copied, because the next refresh rebuilds the collection that owns the original.
        const SOTAAlertPtr removed = std::make_shared<SOTAAlert>(*service.alertOf(QStringLiteral("S57QQT")));

        // A self-spot removed the alert and added one of its own: the next refresh within the
        // interval asks nothing, rebuilds from the kept list, and keeps both changes.
        SOTAAlert selfSpot = *MakeAlert(QStringLiteral("OH8QQH"), QStringLiteral("2026-09-12 09:58:00"));
        selfSpot.IsSelfSpotAlert = true;
        AppendAlertModifications(QString(), {AlertModificationLine(QStringLiteral("DEL"), *removed),
                                             AlertModificationLine(QStringLiteral("ADD"), selfSpot)});
        service.clock.advanceSeconds(30);
        QCOMPARE(service.refresh(), -1);
        QCOMPARE(service.server.requests().size(), requests);
        QVERIFY(!service.alertOf(QStringLiteral("S57QQT")));
        // The added alert goes to the front rather than into time order: at 09:58 it still stands
        // before I2QQL from the previous evening.
        QCOMPARE(service.colAlerts.Item(1)->ID, selfSpot.ID);
    }

    void refresh_stopsAtTheAgeLimit_data() {
        QTest::addColumn<int>("maxAlertAgeInHours");
        QTest::addColumn<int>("alerts");
        // Zero switches the limit off, so the alert five days ahead is kept and the count is one
        // higher than at 72 hours.
        QTest::newRow("no limit") << 0 << 25;
        QTest::newRow("72 hours") << 72 << 24;
        QTest::newRow("10 hours") << 10 << 18;
    }

    void refresh_stopsAtTheAgeLimit() {
        QFETCH(int, maxAlertAgeInHours);
        Service service;
        service.refresh(maxAlertAgeInHours);
        QTEST(int(service.colAlerts.Count()), "alerts");
    }

    void failedRefresh_keepsTheAlerts() {
        Service service;
        service.refresh();
        const QStringList before = AlertIDsOf(service.colAlerts);

        service.clock.advanceSeconds(60);
        // A changed epoch makes the reader fetch the list again. That answer is HTML instead of
        // JSON, so the refresh fails after the epoch request has succeeded.
        service.server.setAnswer(EpochPath, Answer::page("0b7c0000-0000-4000-8000-000000000002"));
        service.server.setAnswer(ListPath, Answer::page("<html>Internal error</html>"));
        QCOMPARE(service.refresh(), 0);
        QCOMPARE(AlertIDsOf(service.colAlerts), before);
        QVERIFY(service.log().contains(QStringLiteral("GetAlertsFromSotaApi - The request GET ") +
                                       service.server.url(QStringLiteral("/api/alerts")) +
                                       QStringLiteral(" failed: ")));

        // Never fetched: the collections are left alone.
        Service down;
        down.server.setAnswer(EpochPath, Answer::withStatus(503));
        // Added by hand, so that a reader clearing the collection before its first successful
        // fetch would be noticed.
        down.colAlerts.Add(MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-09-12 12:00:00")),
                           QStringLiteral("k"));
        QCOMPARE(down.refresh(), -100);
        QCOMPARE(down.colAlerts.Count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSotaApiAlertReader)
#include "TestSotaApiAlertReader.moc"
