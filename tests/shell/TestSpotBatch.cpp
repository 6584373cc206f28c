// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "spots/SpotBatch.h"
#include "spots/SpotFilter.h"
#include "spots/SpotFilterFromControls.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "util/EventSlices.h"

#include <QFile>
#include <QTest>
#include <limits>

using namespace tarnlight;
using namespace tarnlight::test;

// Checks how a batch of new spots gets into a list and into the log files: merging without
// duplicates, trimming, filtering, and reading the filter from the settings controls. Results are
// mostly compared as ID lists from IDsOf, so the order counts as much as the content; merged spots
// go to the front and trimming cuts at the end. The variants that work in one step or in slices
// are run on the same input as the plain ones and must leave the same result. Tests that write
// logs do so in a TempAppFolder and read the files back.
Q_DECLARE_METATYPE(SpotCollection)

namespace {
// The callsign is also put into the raw item text, so that a test can look for a spot by its
// callsign in raw text as well.
SpotPtr spot(const QString& id, const char* station = "W6ABC") {
    auto spot = std::make_shared<Spot>();
    spot->ID = id;
    spot->Station = QString::fromLatin1(station);
    // The callsigns used here have no prefix or suffix, so the base callsign is the same text.
    spot->stationBaseCallsign = spot->Station;
    spot->SummitDesignator = QStringLiteral("W6/CT-001");
    spot->Spot = QStringLiteral("raw item of ") + spot->Station;
    return spot;
}

// Adds the spots in the order given, so the first ID is item 1, and keys them by ID so that
// PositionOf can find them.
SpotCollection spots(const QStringList& ids) {
    SpotCollection collection;
    for (const QString& id : ids)
        collection.Add(spot(id), id);
    return collection;
}
} // namespace

// A slot ending in _data fills the table for the slot of the same name, which then runs once per
// row. The names and types of its columns must match the QFETCH lines there.
class TestSpotBatch : public QObject {
    Q_OBJECT

private slots:
    void mergeNewSpots_data() {
        QTest::addColumn<QStringList>("destination");
        QTest::addColumn<QStringList>("newSpots");
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<int>("count");
        QTest::newRow("empty destination appends")
            << QStringList{} << QStringList{"3", "2", "1"} << QStringList{"3", "2", "1"} << 3;
        // Putting one spot after another at position 1 would turn the batch round and give 1, 2,
        // 3, B, A.
        QTest::newRow("front insertion keeps batch order")
            << QStringList{"B", "A"} << QStringList{"3", "2", "1"} << QStringList{"3", "2", "1", "B", "A"} << 3;
        // Spot 2 is already listed, so it keeps its old place behind the new ones and is left out
        // of the count: 3 and 1 make 2.
        QTest::newRow("duplicates skipped at the front")
            << QStringList{"2", "A"} << QStringList{"3", "2", "1"} << QStringList{"3", "1", "2", "A"} << 2;
        // The second spot 1 is a duplicate of the one merged a moment before, so the check must
        // also see spots added during the same merge.
        QTest::newRow("duplicates in the batch itself")
            << QStringList{} << QStringList{"1", "1"} << QStringList{"1"} << 1;
    }
    void mergeNewSpots() {
        QFETCH(QStringList, destination);
        QFETCH(QStringList, newSpots);
        QFETCH(QStringList, merged);
        QFETCH(int, count);
        SpotCollection target = spots(destination);
        SpotCollection batch;
        for (const QString& id : newSpots)
            batch.Add(spot(id)); // unkeyed, so a batch may repeat an ID
        // The return value counts the spots really added, not the size of the batch.
        QCOMPARE(MergeNewSpots(batch, target), count);
        QCOMPARE(IDsOf(target), merged);
    }

    // Merging and trimming in one step leaves the list as the merge followed by the trim does.
    void mergeNewSpotsAndTrim_leavesWhatMergeThenTrimLeaves_data() {
        QTest::addColumn<QStringList>("destination");
        QTest::addColumn<QStringList>("newSpots");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("merged");
        // The first spots of the batch are the ones that stay; 3, 2 and 1 are over the maximum.
        QTest::newRow("batch larger than the list, into an empty one")
            << QStringList{} << QStringList{"6", "5", "4", "3", "2", "1"} << 3 << QStringList{"6", "5", "4"};
        // Four new spots already exceed the maximum of 3, so the old ones go and so does spot 3,
        // the last of the batch.
        QTest::newRow("batch larger than the list, in front of old spots")
            << QStringList{"B", "A"} << QStringList{"6", "5", "4", "3"} << 3 << QStringList{"6", "5", "4"};
        // Two new spots leave room for two of the three old ones; A, the last, drops out.
        QTest::newRow("small batch, old spots fill up")
            << QStringList{"C", "B", "A"} << QStringList{"2", "1"} << 4 << QStringList{"2", "1", "C", "B"};
        // Spot 5 is listed and the second 6 is a repeat, so the new ones are 6, 4 and 3. They fill
        // the list and push out the listed 5 and A.
        QTest::newRow("listed and repeated spots are no new ones")
            << QStringList{"5", "A"} << QStringList{"6", "5", "6", "4", "3"} << 3 << QStringList{"6", "4", "3"};
        // The merge skips 5 because it is listed, giving 6, 4, A, B, C, 5, and the trim to 3 then
        // cuts it off. Looking for duplicates just among the old spots that will be kept would
        // wrongly let it in as new.
        QTest::newRow("a listed spot beyond the maximum stays out")
            << QStringList{"A", "B", "C", "5"} << QStringList{"6", "5", "4"} << 3 << QStringList{"6", "4", "A"};
        QTest::newRow("no maximum keeps everything")
            << QStringList{"A"} << QStringList{"2", "1"} << 0 << QStringList{"2", "1", "A"};
    }
    void mergeNewSpotsAndTrim_leavesWhatMergeThenTrimLeaves() {
        QFETCH(QStringList, destination);
        QFETCH(QStringList, newSpots);
        QFETCH(int, maximum);
        QFETCH(QStringList, merged);
        SpotCollection batch;
        for (const QString& id : newSpots)
            batch.Add(spot(id)); // unkeyed, so a batch may repeat an ID
        // Both ways start from their own copy of the destination, as each changes its list in
        // place.
        SpotCollection mergedThenTrimmed = spots(destination);
        MergeNewSpots(batch, mergedThenTrimmed);
        // A maximum of 0 means no limit to the one-step function, so the two-step way leaves the
        // trim out for that row.
        if (maximum > 0)
            TrimCollection(maximum, mergedThenTrimmed);
        SpotCollection inOneStep = spots(destination);
        MergeNewSpotsAndTrim(maximum, batch, inOneStep);
        QCOMPARE(IDsOf(inOneStep), merged);
        QCOMPARE(IDsOf(mergedThenTrimmed), merged);
        // Checks the keys besides the order: positions count from 1, so the last ID must be found
        // at the position equal to the size, such as 3 in a list of three.
        QCOMPARE(inOneStep.PositionOf(merged.last()), merged.size());
    }

    // Spot 5 is listed and skipped, while 3 and 2 go behind the old spots in batch order, which
    // gives a count of 2.
    void appendSpotsToCollection_addsNewOnesAtTheEndOfAFilledList() {
        SpotCollection target = spots({"5", "4"});
        QCOMPARE(AppendSpotsToCollection(spots({"5", "3", "2"}), target), 2);
        QCOMPARE(IDsOf(target), QStringList({"5", "4", "3", "2"}));
    }

    void trimCollection_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("eight to five keeps the newest") << 5 << QStringList{"8", "7", "6", "5", "4"};
        // A maximum above the eight spots present must leave the list as it is.
        QTest::newRow("maximum above count") << 20 << QStringList{"8", "7", "6", "5", "4", "3", "2", "1"};
    }
    void trimCollection() {
        QFETCH(int, maximum);
        QFETCH(QStringList, kept);
        SpotCollection list = spots({"8", "7", "6", "5", "4", "3", "2", "1"});
        TrimCollection(maximum, list);
        QCOMPARE(IDsOf(list), kept);
        // A trimmed spot must be gone from the key lookup too. PositionOf gives 0 for an unknown
        // key, and 8 here when nothing was cut.
        QCOMPARE(list.PositionOf(QStringLiteral("1")), kept.contains(QStringLiteral("1")) ? 8 : 0);
    }

    // One batch goes to the display and to three logs, and each filter switch may affect its own
    // target alone: the first log has no filter set, the second has.
    void displayFilteringAndLogging_filtersTheListAndEachLogAsSet() {
        TempAppFolder folder;
        Controls controls;
        controls.txtLogFile1 = QStringLiteral("all.txt");
        controls.txtLogFile2 = QStringLiteral("filtered.txt");
        controls.optLogFormat2 = 0;
        SpotFilter filter;
        // The pattern lets W6ABC through and stops K6XYZ, so the presence of K6XYZ tells whether a
        // target was filtered.
        filter.Station = QStringLiteral("W6*");
        filter.FilterSpotDisplay = true;
        filter.FilterLog2 = true;
        filter.AlertSpotSourceSotawatch = false; // source choices must not filter the list or logs
        SpotCollection batch = SpotsOf({spot("2", "K6XYZ"), spot("1", "W6ABC")});

        PerformDisplayFilteringAndSpotLogging(controls, true, filter, batch);

        // The batch itself is cut down to what the display shows, yet the logs checked below still
        // have K6XYZ where no log filter applies.
        QCOMPARE(IDsOf(batch), QStringList{"1"});
        // This flag is on in the caller's filter after the call, in line with the source choice
        // above having no effect.
        QVERIFY(filter.NoSpotSourceFiltering);
        const QByteArray all = folder.read(QStringLiteral("all.txt"));
        QVERIFY(all.contains("K6XYZ") && all.contains("W6ABC"));
        const QByteArray filtered = folder.read(QStringLiteral("filtered.txt"));
        QVERIFY(!filtered.contains("K6XYZ") && filtered.contains("W6ABC"));
        QVERIFY(folder.read(QStringLiteral("RawSpots.txt")).contains("K6XYZ"));
    }

    void displayFilteringAndLoggingInSlices_writesAndKeepsWhatOneCallDoes_data() {
        QTest::addColumn<bool>("filterDisplay");
        QTest::addColumn<bool>("filterLog");
        QTest::newRow("no filter") << false << false;
        QTest::newRow("display filter") << true << false;
        QTest::newRow("display and log filters") << true << true;
        QTest::newRow("log filter") << false << true;
    }
    void displayFilteringAndLoggingInSlices_writesAndKeepsWhatOneCallDoes() {
        QFETCH(bool, filterDisplay);
        QFETCH(bool, filterLog);
        TempAppFolder folder;
        SpotCollection batch;
        // Two full slices and a part of a third, so that both the borders between slices and the
        // remainder are covered. Each third spot is one that the filter stops.
        for (int n = 1; n <= 2 * SpotsPerSlice + 7; ++n)
            batch.Add(spot(QString::number(n), n % 3 == 0 ? "K6XYZ" : "W6ABC"), QString::number(n));
        // Does one complete run with its own controls, filter and log file and returns the IDs
        // left in the batch, so that the two ways share nothing but their input.
        const auto run = [&](const QString& logName, bool inSlices) {
            Controls controls;
            controls.chkEnableLogging1 = 1;
            controls.txtLogFile1 = logName;
            controls.optLogFormat1 = 1;
            SpotFilter filter;
            filter.Station = QStringLiteral("W6*");
            filter.FilterSpotDisplay = filterDisplay;
            filter.FilterLog1 = filterLog;
            // A copy, since the display filter takes spots out of the collection and the second
            // run needs the full batch again.
            SpotCollection spots = batch;
            EventSlices slices;
            if (inSlices)
                PerformDisplayFilteringAndSpotLoggingInSlices(controls, false, filter, spots, slices);
            else
                PerformDisplayFilteringAndSpotLogging(controls, false, filter, spots);
            return IDsOf(spots);
        };
        const QStringList oneCall = run(QStringLiteral("one.txt"), false);
        QCOMPARE(run(QStringLiteral("sliced.txt"), true), oneCall);
        // Every third spot fails the filter, and the whole-number division counts them: of 10
        // spots, 3, 6 and 9 go, 10 / 3 = 3, and 7 stay.
        QCOMPARE(oneCall.size(), filterDisplay ? batch.Count() - batch.Count() / 3 : batch.Count());
        const QByteArray logged = folder.read(QStringLiteral("one.txt"));
        // The log has one line per spot. The display filter plays no part in this number, so a
        // spot hidden from the list is still logged.
        QCOMPARE(logged.count('\n'), filterLog ? batch.Count() - batch.Count() / 3 : batch.Count());
        QCOMPARE(folder.read(QStringLiteral("sliced.txt")), logged);
    }

    void releaseSpotsInSlices_emptiesTheBatchAndLeavesOtherHoldersTheirSpots() {
        SpotCollection batch;
        // Three spots more than one slice, so the release needs a second slice to finish.
        for (int n = 1; n <= SpotsPerSlice + 3; ++n)
            batch.Add(spot(QString::number(n)), QString::number(n));
        SpotCollection list;
        // The list now shares its two spots with the batch, which lets the test see what the
        // release does to spots held elsewhere.
        MergeNewSpotsAndTrim(2, batch, list);
        EventSlices slices;
        ReleaseSpotsInSlices(batch, slices);
        QVERIFY(batch.isEmpty());
        QCOMPARE(IDsOf(list), QStringList({"1", "2"}));
        // A count of 1 means that the batch has let go of the spot and the list is its last
        // holder.
        QCOMPARE(list.Item(1).use_count(), 1);
    }

    // With nothing to write, the log files must not even be created. The controls keep their
    // default values here.
    void displayFilteringAndLogging_emptyBatchWritesNothing() {
        TempAppFolder folder;
        Controls controls;
        SpotFilter filter;
        SpotCollection batch;
        PerformDisplayFilteringAndSpotLogging(controls, true, filter, batch);
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("SOTASpotLog.txt"))));
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("RawSpots.txt"))));
    }

    void setSpotFilterFromControls_copiesTrimmedTextsWholeNumbersAndTickedBoxes() {
        Controls controls;
        controls.txtFilterStation = QStringLiteral("  W6* ");
        controls.txtFilterBand = QStringLiteral(" 14 ");
        controls.txtAlertSound = QStringLiteral(" chimes.wav ");
        controls.chkFilterSpotDisplay = 1;
        controls.chkFilterLog1 = 2; // greyed is not ticked
        controls.optPlaySoundWhen = 4;
        // The fraction is cut off, not rounded: 12.9 becomes 12.
        controls.txtDuplicateSpotFilteringPeriod = QStringLiteral("12.9");
        // Text that is not a number reads as 0.
        controls.txtRBNMaxMinutesBeforeAlertTime = QStringLiteral("abc");
        controls.txtRBNMaxMinutesAfterAlertTime = QStringLiteral("90");
        controls.txtRBNFilterSpotterExclude = QStringLiteral(" DL* ");

        SpotFilter filter;
        SetSpotFilterFromControls(controls, true, filter);
        QCOMPARE(filter.Station, QStringLiteral("W6*"));
        QCOMPARE(filter.Band, QStringLiteral("14"));
        QCOMPARE(filter.AlertSound, QStringLiteral("chimes.wav"));
        QVERIFY(filter.FilterSpotDisplay);
        QVERIFY(!filter.FilterLog1);
        QVERIFY(filter.ShowWindowOnAlert); // ticked on first start
        // The cast gives both sides the same type, which QCOMPARE asks for.
        QCOMPARE(filter.PlaySoundWhen, qint16(4));
        QCOMPARE(filter.DuplicateSpotFilteringPeriod, 12);
        QCOMPARE(filter.MaxMinutesBeforeAlertTime, 0);
        QCOMPARE(filter.MaxMinutesAfterAlertTime, 90);
        QCOMPARE(filter.RBNSpotterExclude, QStringLiteral("DL*"));
        QVERIFY(filter.IncludeAllSpotTypes);
        QVERIFY(!filter.NoSpotSourceFiltering);

        // With no option selected, the index -1 must come out as 0 and not be passed on.
        controls.optPlaySoundWhen = -1;
        controls.txtDuplicateSpotFilteringPeriod = QStringLiteral("99999999999"); // beyond 32 bits
        // A fresh filter, so that a value left from the first call cannot pass for a result of the
        // second.
        SpotFilter unselected;
        SetSpotFilterFromControls(controls, false, unselected);
        QCOMPARE(unselected.PlaySoundWhen, qint16(0));
        // A number too large for the field stops at the largest value, 2147483647, and does not
        // wrap round.
        QCOMPARE(unselected.DuplicateSpotFilteringPeriod, std::numeric_limits<qint32>::max());
    }
};

QTEST_GUILESS_MAIN(TestSpotBatch)
#include "TestSpotBatch.moc"
