// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertMatching.h"
#include "spots/SpotFilter.h"
#include "support/AlertFixtures.h"
#include "support/FixedClock.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Checks which alerts of a station match a spot, which one is best and how many are left
// unmatched. Tests build a small alert list, and MatchAt runs GetMatchedAlerts on it with these
// default windows of 60 minutes before and 120 after, gathering the outputs in a Match. Two tests
// put the same question to GetBestMatchedAlert, so that both entry points must agree. Spot times
// are given in UTC, and one test fixes the clock because its spot has no time.
SpotFilter DefaultWindows() {
    SpotFilter filter;
    filter.MaxMinutesBeforeAlertTime = 60;
    filter.MaxMinutesAfterAlertTime = 120;
    return filter;
}

struct Match {
    std::optional<AlertCollection> alerts;
    QString bestID;
    // No result is negative, so a -1 left in either field shows that the call did not write it.
    qint32 distance = -1;
    qint32 unmatched = -1;
};

Match MatchAt(const AlertCollection& alerts, const QString& station, const QDateTime& spotTime,
              bool defaultWindowsOnly = false) {
    Match match;
    // Starts with text in it, so that the check after the call proves that a successful match
    // clears the string rather than leaving it untouched.
    QString errString = QStringLiteral("old");
    match.alerts = GetMatchedAlerts(station, spotTime, defaultWindowsOnly, alerts, StationsOf(alerts), DefaultWindows(),
                                    match.bestID, match.distance, match.unmatched, errString);
    // QCOMPARE and QVERIFY return without a value when they fail, which a function returning a
    // Match cannot do, so this ends the run instead.
    if (!errString.isEmpty())
        qFatal("errString not cleared");
    return match;
}
} // namespace

class TestAlertMatching : public QObject {
    Q_OBJECT

private slots:
    // One alert at 14:00 against spots around it, the filter giving 60 minutes before, 120 after.
    void window_data() {
        // These two columns are the alert's own windows in minutes; 0 leaves the choice to the
        // filter's 60 and 120.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<bool>("matches");
        QTest::newRow("an hour before, inclusive") << 0 << 0 << "2026-12-18 13:00:00" << true;
        QTest::newRow("one minute more before") << 0 << 0 << "2026-12-18 12:59:00" << false;
        QTest::newRow("two hours after, inclusive") << 0 << 0 << "2026-12-18 16:00:00" << true;
        // Distance is taken in whole minutes: 16:00:59 still lies 120 minutes after 14:00, and
        // 16:01:00 is the first to make 121.
        QTest::newRow("seconds do not count") << 0 << 0 << "2026-12-18 16:00:59" << true;
        QTest::newRow("one minute more after") << 0 << 0 << "2026-12-18 16:01:00" << false;
        QTest::newRow("at the alert time") << 0 << 0 << "2026-12-18 14:00:00" << true;
        // The time of day is the same, but the date counts: the spot is 1440 minutes after the
        // alert, far past 120.
        QTest::newRow("a day later") << 0 << 0 << "2026-12-19 14:00:00" << false;
        // 10:00 on the next day is 1200 minutes after the alert, inside its own 1440; the next
        // row, at 1441, is just outside.
        QTest::newRow("own after-window of a day") << 0 << 1440 << "2026-12-19 10:00:00" << true;
        QTest::newRow("own after-window, beyond it") << 0 << 1440 << "2026-12-19 14:01:00" << false;
        // An own window can also narrow the default: 13:49 is 11 minutes before the alert, which
        // the filter's 60 would have let in.
        QTest::newRow("own before-window of 10 minutes") << 10 << 0 << "2026-12-18 13:49:00" << false;
        QTest::newRow("own before-window, inside") << 10 << 0 << "2026-12-18 13:50:00" << true;
        QTest::newRow("negative own window is the default") << -5 << -5 << "2026-12-18 13:00:00" << true;
    }
    void window() {
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, spot);
        QFETCH(bool, matches);
        const AlertCollection alerts = AlertsOf({MakeAlert("G4ABC", "2026-12-18 14:00:00", before, after, "A")});
        const Match match = MatchAt(alerts, QStringLiteral("G4ABC"), Utc(spot));
        QCOMPARE(match.alerts.has_value(), matches);
        QCOMPARE(match.bestID, matches ? QStringLiteral("A") : QString());
        QCOMPARE(match.unmatched, matches ? 0 : 1);

        // The same spot through the other entry point, which gives a null pointer instead of an
        // empty optional when nothing matches.
        qint32 unmatched = -1;
        QString errString;
        const SOTAAlertPtr best = GetBestMatchedAlert(QStringLiteral("G4ABC"), Utc(spot), alerts, StationsOf(alerts),
                                                      DefaultWindows(), unmatched, errString);
        QCOMPARE(best != nullptr, matches);
        QCOMPARE(unmatched, matches ? 0 : 1);
    }

    void defaultWindowsOnly_leavesCustomWindowsAlone() {
        // The spot at 15:00 is 60 minutes after the first two alerts and 360 after the third,
        // which is therefore the one unmatched. The second alert sets its windows itself, but to
        // the default values, and so does not count as custom.
        const AlertCollection alerts = AlertsOf({
            MakeAlert("G4ABC", "2026-12-18 14:00:00", 0, 1440, "custom"),
            MakeAlert("G4ABC", "2026-12-18 14:00:00", 60, 120, "same as the defaults"),
            MakeAlert("G4ABC", "2026-12-18 09:00:00", 0, 0, "default, missed"),
        });
        const Match all = MatchAt(alerts, QStringLiteral("G4ABC"), Utc("2026-12-18 15:00:00"));
        QCOMPARE(AlertIDsOf(*all.alerts), (QStringList{"custom", "same as the defaults"}));
        QCOMPARE(all.unmatched, 1);

        const Match defaults = MatchAt(alerts, QStringLiteral("G4ABC"), Utc("2026-12-18 15:00:00"), true);
        QCOMPARE(AlertIDsOf(*defaults.alerts), QStringList{"same as the defaults"});
        QCOMPARE(defaults.unmatched, 1);

        // 1200 minutes after the 14:00 alerts, the custom window of 1440 would still match, so an
        // empty result shows that the flag really leaves that alert out.
        const Match late = MatchAt(alerts, QStringLiteral("G4ABC"), Utc("2026-12-19 10:00:00"), true);
        QVERIFY(!late.alerts);
        QCOMPARE(late.unmatched, 2); // the custom alert is neither matched nor counted
    }

    void best_isTheClosestAndTheEarlierOnATie_data() {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("best");
        QTest::addColumn<int>("distance");
        // At 14:30, A is 50 minutes away, B 10 and C 30, so the best is neither the first nor the
        // last of the list.
        QTest::newRow("10 minutes beats 30") << "2026-12-18 14:30:00"
                                             << "B" << 10;
        // At 15:00, A (15:20) and B (14:40) are both 20 minutes away. A wins by its place in the
        // list, although its time is the later one.
        QTest::newRow("equal distance on both sides: the earlier in the list") << "2026-12-18 15:00:00"
                                                                               << "A" << 20;
    }
    void best_isTheClosestAndTheEarlierOnATie() {
        QFETCH(QString, spot);
        QFETCH(QString, best);
        QFETCH(int, distance);
        const AlertCollection alerts = AlertsOf({
            MakeAlert("G4ABC", "2026-12-18 15:20:00", 0, 0, "A"),
            MakeAlert("G4ABC", "2026-12-18 14:40:00", 0, 0, "B"),
            MakeAlert("M0XYZ", "2026-12-18 14:30:00", 0, 0, "other station"),
            MakeAlert("G4ABC", "2026-12-18 14:00:00", 0, 0, "C"),
        });
        const Match match = MatchAt(alerts, QStringLiteral("G4ABC"), Utc(spot));
        // Matches keep the order of the list and are not sorted by distance; the alert of the
        // other station is left out although its time would fit.
        QCOMPARE(AlertIDsOf(*match.alerts), (QStringList{"A", "B", "C"}));
        QCOMPARE(match.bestID, best);
        QCOMPARE(match.distance, distance);

        qint32 unmatched = 0;
        QString errString;
        QCOMPARE(GetBestMatchedAlert(QStringLiteral("G4ABC"), Utc(spot), alerts, StationsOf(alerts), DefaultWindows(),
                                     unmatched, errString)
                     ->ID,
                 best);
    }

    void station_isLookedUpInCapitals_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<int>("unmatched");
        // Only the alert of the 18th is near enough, 30 minutes before the spot; those of the 17th
        // and 19th are about a day away and make the 2 unmatched.
        QTest::newRow("lower-case query") << "g4abc" << true << 2;
        // The unmatched count covers the station asked for, not the whole list, so it is 0 here
        // although three alerts exist.
        QTest::newRow("activator without alerts") << "M0NON" << false << 0;
        QTest::newRow("empty callsign") << "" << false << 0;
    }
    void station_isLookedUpInCapitals() {
        QFETCH(QString, query);
        QFETCH(bool, matches);
        QFETCH(int, unmatched);
        const AlertCollection alerts = AlertsOf({
            MakeAlert("G4ABC", "2026-12-17 14:00:00"),
            MakeAlert("G4ABC", "2026-12-18 14:00:00"),
            MakeAlert("G4ABC", "2026-12-19 14:00:00"),
        });
        const Match match = MatchAt(alerts, query, Utc("2026-12-18 14:30:00"));
        QCOMPARE(match.alerts.has_value(), matches);
        QCOMPARE(match.unmatched, unmatched);
    }

    void noneInWindow_countsEveryAlertOfTheStation() {
        const AlertCollection alerts = AlertsOf({
            MakeAlert("G4ABC", "2026-12-17 14:00:00"),
            MakeAlert("M0XYZ", "2026-12-18 14:00:00"),
            MakeAlert("G4ABC", "2026-12-19 14:00:00"),
            MakeAlert("G4ABC", "2026-12-20 14:00:00"),
        });
        // The M0XYZ alert is at the very minute of the spot, yet it neither matches nor counts;
        // the 3 are the G4ABC alerts, one or two days away.
        const Match match = MatchAt(alerts, QStringLiteral("G4ABC"), Utc("2026-12-18 14:00:00"));
        QVERIFY(!match.alerts);
        QVERIFY(match.bestID.isEmpty());
        // With no match the distance is this large number, not 0 or -1, so code that compares
        // distances sees it as farther than any alert in a window.
        QCOMPARE(match.distance, 1000000000);
        QCOMPARE(match.unmatched, 3);
    }

    void alertWithoutTime_neverMatches() {
        // However wide its window, an alert whose time did not read is no match for any spot.
        const AlertCollection alerts = AlertsOf({MakeAlert("G4ABC", "", 2147483647, 2147483647, "no time")});
        const Match match = MatchAt(alerts, QStringLiteral("G4ABC"), Utc("2026-12-18 14:00:00"));
        QVERIFY(!match.alerts);
        // Being without a time does not drop the alert from the count: it is still one of the
        // station's alerts that did not match.
        QCOMPARE(match.unmatched, 1);
    }

    void spotWithoutTime_isMatchedAtTheCurrentUTCTime() {
        // The fixed clock takes local time, hence the conversion; the expected result is then the
        // same in whatever time zone the test runs. It has to be in place before MatchAt asks for
        // the time.
        const FixedClock clock(Utc("2026-12-18 15:30:00").toLocalTime());
        const AlertCollection alerts = AlertsOf({
            MakeAlert("G4ABC", "2026-12-18 10:00:00", 0, 0, "morning"),
            MakeAlert("G4ABC", "2026-12-18 15:00:00", 0, 0, "afternoon"),
        });
        const Match match = MatchAt(alerts, QStringLiteral("G4ABC"), QDateTime());
        // Against 15:30 UTC the morning alert is 330 minutes old, past the 120 allowed, and the
        // afternoon one 30.
        QCOMPARE(match.bestID, QStringLiteral("afternoon"));
        QCOMPARE(match.distance, 30);
        QCOMPARE(match.unmatched, 1);
    }
};

QTEST_GUILESS_MAIN(TestAlertMatching)
#include "TestAlertMatching.moc"
