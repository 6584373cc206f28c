// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"
#include "util/FetchEpisodes.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

// Takes one source through failing, working and failing again, and compares the event log with the
// exact lines expected. Record gets true for a failed fetch and false for a good one, and a line
// is due only where a source changes between the two. The clock and folder stand first because
// Record writes to the log.
class TestFetchEpisodes : public QObject {
    Q_OBJECT

private slots:
    // A source that keeps failing fills no log: one line when it starts, one when it ends.
    void failureEpisode_isLoggedOnceAndItsEndOnce() {
        const TempAppFolder folder;
        const FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        FetchEpisodes episodes;
        // Three failures in a row leave one line.
        for (int pass = 0; pass < 3; ++pass)
            episodes.Record(QStringLiteral("Sotawatch RSS feed"), true, QStringLiteral("result -100"));
        // A good fetch of a source that was not failing logs nothing.
        episodes.Record(QStringLiteral("SOTA API alerts"), false);
        QVERIFY(episodes.IsFailing(QStringLiteral("Sotawatch RSS feed")));
        QVERIFY(!episodes.IsFailing(QStringLiteral("SOTA API alerts")));
        QCOMPARE(episodes.FailingSources(), QStringList{"Sotawatch RSS feed"});
        episodes.Record(QStringLiteral("Sotawatch RSS feed"), false);
        // The failing spell is already over, so this second good fetch adds no line.
        episodes.Record(QStringLiteral("Sotawatch RSS feed"), false);
        // A failure after the end opens a new spell, logged with its own reason.
        episodes.Record(QStringLiteral("Sotawatch RSS feed"), true, QStringLiteral("result 0"));
        QCOMPARE(EventLogMessages(folder),
                 QStringList({"Sotawatch RSS feed - Fetching failed: result -100; further failures are not logged "
                              "until a fetch works again.",
                              "Sotawatch RSS feed - Fetching works again.",
                              "Sotawatch RSS feed - Fetching failed: result 0; further failures are not logged until "
                              "a fetch works again."}));
    }
};

QTEST_GUILESS_MAIN(TestFetchEpisodes)
#include "TestFetchEpisodes.moc"
