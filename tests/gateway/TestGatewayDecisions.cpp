// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewayDecisions.h"
#include "spots/Spot.h"
#include "support/FixedClock.h"
#include "support/RecordingMonitorView.h"
#include "support/TempAppFolder.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

// Checks the lines of the gateway's decision log in both directions. A decision is recorded and
// must appear as the same line in the log file and in the monitor view, and that line must read
// back into its fields. Another test writes a log by hand and asks for its latest decisions to be
// shown, and the last one feeds in lines that must be refused. Each _data method fills the table
// from which the test of the same name takes one row per run.
class TestGatewayDecisions : public QObject {
    Q_OBJECT

private slots:
    // A script splits the line at "|": the fields never hold one, but the last may.
    void line_readsBackField_byField_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << QStringLiteral("G4ABC/P") << QStringLiteral("status -1")
                               << QStringLiteral("DECISION|2026-12-18T10:00:00Z|G4ABC/P|14062.1|posted|all checks "
                                                 "passed|status -1");
        // The station's bar becomes a blank and its trailing line break is dropped, which gives
        // "G4 ABC". The detail keeps its bar, being the last field, and only its line break turns
        // into a blank.
        QTest::newRow("a bar and a line break from outside")
            << QStringLiteral("G4|ABC\r\n") << QStringLiteral("RSS shows G4|ABC\non 14.062")
            << QStringLiteral("DECISION|2026-12-18T10:00:00Z|G4 ABC|14062.1|posted|all checks passed|RSS shows G4|ABC "
                              "on 14.062");
    }
    void line_readsBackField_byField() {
        QFETCH(QString, station);
        QFETCH(QString, detail);
        QFETCH(QString, line);
        TempAppFolder folder;
        // The clock is given 10:00 UTC converted to local time, so the expected 10:00:00Z holds in
        // whichever time zone the test runs.
        FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC).toLocalTime());
        RecordingMonitorView view;
        GatewayDecisionLog log(&view);
        Spot spot;
        spot.Station = station;
        spot.FrequencyInMhz = 14.0621f;
        log.Record(spot, Verdict::Posted, Rule::AllChecksPassed, detail);

        QCOMPARE(folder.read(QStringLiteral("GatewaySpotLog.txt")), (line + QStringLiteral("\r\n")).toUtf8());
        QCOMPARE(view.gatewayDecisions, QStringList{line});
        GatewayDecision read;
        QVERIFY(ReadGatewayDecisionLine(line, read));
        QCOMPARE(read.utcTime, QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC));
        // Compared with the line and not with the input, since the reader can only give back the
        // cleaned station, "G4 ABC" in the second row.
        QCOMPARE(read.station, line.section(u'|', 2, 2));
        QCOMPARE(read.frequencyKHz, QStringLiteral("14062.1"));
        QCOMPARE(read.verdict, Verdict::Posted);
        QCOMPARE(read.rule, Rule::AllChecksPassed);
        QCOMPARE(read.detail, line.section(u'|', 6));
    }

    void showRecent_handsTheViewTheLatestDecisionsOfTheLog_data() {
        QTest::addColumn<int>("decisions");
        QTest::addColumn<int>("fillerLines");
        QTest::addColumn<int>("shown");
        QTest::newRow("no log") << 0 << 0 << 0;
        // With 205 decisions and 200 shown, the first one shown must be n=6, from 205 - 200 + 1.
        QTest::newRow("more than the view keeps") << 205 << 0 << 200;
        // Only the log's end is read: the decisions before a long run of other lines stay out.
        QTest::newRow("a long log") << 30 << 18000 << 30;
    }
    void showRecent_handsTheViewTheLatestDecisionsOfTheLog() {
        QFETCH(int, decisions);
        QFETCH(int, fillerLines);
        QFETCH(int, shown);
        TempAppFolder folder;
        const auto decision = [](int n) {
            return QStringLiteral("DECISION|2026-12-18T10:00:00Z|G4ABC|14062.0|posted|all checks passed|n=%1\r\n")
                .arg(n)
                .toUtf8();
        };
        QByteArray log;
        // Decision 0 goes in front of the filler, 9000 pairs of lines or about 738,000 bytes. If
        // it were found, 31 decisions would be shown instead of 30.
        if (fillerLines > 0)
            log += decision(0);
        log += QByteArray(" - - - - -\r\nG4ABC/P  14.062 CW  an entry of a spot of the log, longer than 64 ch\r\n")
                   .repeated(fillerLines / 2);
        for (int n = 1; n <= decisions; ++n)
            log += decision(n) + " - - -\r\n";
        // Without decisions no file is written, so the first row tests a log that does not exist.
        if (decisions > 0)
            folder.write(QStringLiteral("GatewaySpotLog.txt"), log);

        RecordingMonitorView view;
        GatewayDecisionLog(&view).ShowRecent();
        QCOMPARE(view.gatewayDecisions.size(), shown);
        if (shown > 0) {
            QVERIFY(view.gatewayDecisions.first().endsWith(QStringLiteral("|n=%1").arg(decisions - shown + 1)));
            QVERIFY(view.gatewayDecisions.last().endsWith(QStringLiteral("|n=%1").arg(decisions)));
        }
    }

    void otherLines_areNoDecisions_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("a spot of the log") << QStringLiteral("G4ABC/P   14.062 CW  10:00 DL8LAS");
        QTest::newRow("too few fields") << QStringLiteral("DECISION|2026-12-18T10:00:00Z|G4ABC|14062.1|posted");
        // This line has the full seven fields, so the count of fields alone cannot refuse it.
        QTest::newRow("bad time") << QStringLiteral("DECISION|yesterday|G4ABC|14062.1|posted|rule|detail");
        QTest::newRow("empty") << QString();
    }
    void otherLines_areNoDecisions() {
        QFETCH(QString, line);
        GatewayDecision read;
        QVERIFY(!ReadGatewayDecisionLine(line, read));
    }
};

QTEST_GUILESS_MAIN(TestGatewayDecisions)
#include "TestGatewayDecisions.moc"
