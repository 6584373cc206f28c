// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsTable.h"
#include "support/AlertFixtures.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Checks how a collection of alerts becomes table rows at a fixed moment, 10:30 UTC. Each test
// builds alerts with the fixture helpers, passes them with Now to AlertRowsOf and compares the
// returned rows: which alerts are left out, the order key, the origin text and the shortened
// comment. Since the time is passed in, the results don't depend on when the tests run.
const QDateTime Now = Utc(QStringLiteral("2026-09-12 10:30:00"));

QStringList KeysOf(const QList<AlertRow>& rows) {
    QStringList keys;
    for (const AlertRow& row : rows)
        keys.append(row.key);
    return keys;
}

} // namespace

class TestAlertsTable : public QObject {
    Q_OBJECT

private slots:
    // Upcoming alerts and those of the last hour are shown, in collection order; the order key
    // puts upcoming ones first, soonest first, then the past ones, latest first.
    void rows_upcomingAndTheLastHourOnly() {
        SOTAAlertPtr noTime = MakeAlert(QStringLiteral("G0NOT"), QString(), 0, 0, QStringLiteral("no time"));
        // The times are out of sequence on purpose, so that collection order and sorted order
        // differ. G4OLD at 09:29 is 61 minutes before Now, just outside the hour, and the alert
        // without a time gets no row either.
        const AlertCollection alerts = AlertsOf({
            MakeAlert(QStringLiteral("G4LATE"), QStringLiteral("2026-09-12 14:00:00")),
            MakeAlert(QStringLiteral("G4PAST"), QStringLiteral("2026-09-12 10:00:00")),
            MakeAlert(QStringLiteral("G4OLD"), QStringLiteral("2026-09-12 09:29:00")),
            MakeAlert(QStringLiteral("G4SOON"), QStringLiteral("2026-09-12 10:45:00")),
            MakeAlert(QStringLiteral("G4JUST"), QStringLiteral("2026-09-12 10:29:00")),
            noTime,
        });
        const QList<AlertRow> rows = AlertRowsOf(alerts, Now);
        QCOMPARE(KeysOf(rows), QStringList({"2026-09-12 14:00:00_G4LATE", "2026-09-12 10:00:00_G4PAST",
                                            "2026-09-12 10:45:00_G4SOON", "2026-09-12 10:29:00_G4JUST"}));
        QList<AlertRow> sorted = rows;
        // AlertRowsOf leaves its rows unsorted, so the order key is tested by sorting a copy with
        // it. G4JUST, one minute past, comes before G4PAST, thirty minutes past.
        std::sort(sorted.begin(), sorted.end(), [](const AlertRow& a, const AlertRow& b) { return a.order < b.order; });
        QStringList stations;
        for (const AlertRow& row : sorted)
            stations.append(row.station + (row.past ? "(past)" : ""));
        QCOMPARE(stations, QStringList({"G4SOON", "G4LATE", "G4JUST(past)", "G4PAST(past)"}));
        QCOMPARE(rows.first().time, QStringLiteral("2026-09-12 14:00"));
    }

    void rows_originOfEachAlert_data() {
        QTest::addColumn<bool>("selfSpot");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("origin");
        QTest::newRow("Sotawatch") << false << 0 << 0 << "Sotawatch";
        QTest::newRow("self-spot") << true << 0 << 0 << "Self-spot";
        // A window on either side is enough for "Modified", but the self-spot flag takes
        // precedence, as the last row shows with both set.
        QTest::newRow("own windows") << false << 30 << 0 << "Modified";
        QTest::newRow("own after-window") << false << 0 << 240 << "Modified";
        QTest::newRow("self-spot with windows") << true << 30 << 30 << "Self-spot";
    }
    void rows_originOfEachAlert() {
        QFETCH(bool, selfSpot);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, origin);
        SOTAAlertPtr alert = MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-09-12 11:00:00"), before, after);
        alert->IsSelfSpotAlert = selfSpot;
        const QList<AlertRow> rows = AlertRowsOf(AlertsOf({alert}), Now);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(AlertOriginText(rows.first().origin), origin);
    }

    // A comment of any length is shown on one line, cut with an ellipsis.
    void rows_longCommentCutOnOneLine() {
        SOTAAlertPtr alert = MakeAlert(QStringLiteral("G4ABC"), QStringLiteral("2026-09-12 11:00:00"));
        // CR and LF each turn into one blank, which is why two blanks are expected after QRV. The
        // 10000 letters force the cut, and the ellipsis counts towards the maximum length.
        alert->Comment = QStringLiteral("QRV\r\nfrom 11z ") + QString(10000, u'x');
        alert->SummitName = QStringLiteral("High\nPike");
        const AlertRow row = AlertRowsOf(AlertsOf({alert}), Now).first();
        QCOMPARE(row.comment.size(), MaxShownAlertCommentLength);
        QVERIFY(row.comment.startsWith(QStringLiteral("QRV  from 11z x")));
        QVERIFY(row.comment.endsWith(QChar(0x2026)));
        QCOMPARE(row.summitName, QStringLiteral("High Pike"));

        // A comment of exactly the maximum length must come through whole, without an ellipsis.
        alert->Comment = QString(MaxShownAlertCommentLength, u'y');
        QCOMPARE(AlertRowsOf(AlertsOf({alert}), Now).first().comment, alert->Comment);
    }
};

QTEST_GUILESS_MAIN(TestAlertsTable)
#include "TestAlertsTable.moc"
