// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsCatalogue.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "support/FixedClock.h"
#include "support/GatewayScenario.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotliteAnswers.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

const QString Password = GatewayScenario::Password;

QStringList LinesOf(const QByteArray& text) {
    return QString::fromUtf8(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList Messages(const TempAppFolder& folder) {
    QStringList messages;
    for (const QString& line : LinesOf(folder.read(QStringLiteral("TarnlightEventLog.txt"))))
        messages.append(line.mid(line.indexOf(QStringLiteral(": ")) + 2));
    return messages;
}

} // namespace

class TestGatewayEndToEnd : public QObject {
    Q_OBJECT

private slots:
    // The whole program: the settings file points it at local servers; one pass reads the
    // alerts page and the feed, takes the skimmer lines and posts the one spot that is news.
    void onePass_postsTheAlertedActivatorOnceAndNothingElse() {
        TempAppFolder folder;
        FixedClock clock{QDateTime(QDate(2026, 12, 18), QTime(10, 0, 30))};
        TestHttpServer web;
        TelnetTestServer rbn;
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        const GatewayScenario scenario(QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC));
        scenario.serve(web);
        const QString settings = folder.write(QStringLiteral("Tarnlight.INI"), scenario.settings(web, rbn));
        passwords.secrets.insert(SotawatchPasswordStoreKey(settings), Password);

        Monitor monitor(view, sound, passwords);
        monitor.FormLoad(QString());
        QVERIFY(rbn.waitForLogin());
        QVERIFY(QTest::qWaitFor([&monitor] { return monitor.state().prvRBNLoggedIn; }, 5000));
        rbn.send(scenario.skimmerLines());
        rbn.flush();
        QTest::qWait(200);
        monitor.tmrCheckSpots_Timer();

        // Exactly one post, of the alerted activator, with the comment from the template.
        const QList<TestHttpServer::Request> posts = web.requestsFor(spotlite::Path);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.at(0).body, GatewayScenario::ExpectedPost);

        // The event log tells each decision.
        const QStringList messages = Messages(folder);
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - The spot was sent successfully!")));
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - Spot not sent because the gateway sent a "
                                                 "spot for the same station 0 seconds ago (min sec for respot=15).")));
        QVERIFY(!messages.filter(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch:"))
                     .filter(QStringLiteral("G4DUP"))
                     .isEmpty());
        QVERIFY(messages.filter(QStringLiteral("M0OPT")).filter(QStringLiteral("PerformGatewayProcessing")).isEmpty());

        // The gateway spot log: the sent spot with its outcome, the duplicate with the spot it repeats.
        const QStringList gatewayLog = LinesOf(folder.read(QStringLiteral("GatewaySpotLog.txt")));
        QCOMPARE(gatewayLog.size(), 9);
        QVERIFY(gatewayLog.at(1).contains(QStringLiteral("G4ABC/P")));
        QCOMPARE(gatewayLog.at(2), QStringLiteral("Spot submission succeeded."));
        QVERIFY(gatewayLog.at(4).contains(QStringLiteral("G4DUP")));
        QCOMPARE(gatewayLog.at(5), QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch."));
        QCOMPARE(gatewayLog.at(6), QStringLiteral("This is the duplicate spot:"));
        QVERIFY(gatewayLog.at(7).contains(QStringLiteral("Loud")));

        // The server response log holds the one answer, the password masked.
        const QStringList responses = LinesOf(folder.read(QStringLiteral("GatewayServerResponseLog.txt")));
        QVERIFY(responses.at(1).contains(QStringLiteral("&password=********&")));

        // The spot list and the spot log show the RBN spots with the gateway's lines around them.
        QCOMPARE(view.spotListText.count(QStringLiteral("G4ABC/P")), 2);
        QVERIFY(view.spotListText.contains(QStringLiteral("G4DUP")));
        QVERIFY(!view.spotListText.contains(QStringLiteral("M0OPT")));
        const QString spotLog = QString::fromUtf8(folder.read(QStringLiteral("SOTASpotLog.txt")));
        QVERIFY(spotLog.contains(QStringLiteral("Spot submission succeeded.")));
        QVERIFY(spotLog.contains(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch.")));

        // No file of the folder holds the password but the settings store, which here is memory.
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QVERIFY2(!folder.read(name).contains(Password.toUtf8()) &&
                         !folder.read(name).contains(QUrl::toPercentEncoding(Password)),
                     qPrintable(name));

        monitor.FormQueryUnload();
        monitor.FormUnload();
    }
};

QTEST_GUILESS_MAIN(TestGatewayEndToEnd)
#include "TestGatewayEndToEnd.moc"
