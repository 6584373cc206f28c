// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotFilter.h"
#include "support/SpotFixtures.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

// Tests the filter from the inside out: first the matching of one value against a pattern list,
// then the boxes and source flags of SpotFilter on a fixed set of three spots, and last how the
// result collection treats duplicate IDs, missing IDs and empty input. Results are mostly compared
// as lists of IDs, which checks their order too.
class TestSpotFilter : public QObject {
    Q_OBJECT

    // A Sotawatch spot, an RBN spot matched to an alert and an unmatched RBN spot without a mode
    // or points.
    SpotCollection threeSpots() const {
        // The members left out matter as much as those set. C has no mode, which passes a mode
        // box, and its points stay at zero, which does not pass a points box. B carries /P on both
        // callsigns so that the comparison by base callsign can be seen.
        return SpotsOf({
            MakeSpot({.BandInMhz = 14,
                      .ID = "A",
                      .ModeString = "CW",
                      .Spotter = "K6XYZ",
                      .Station = "W6ABC",
                      .SummitDesignator = "W6/CT-001",
                      .SummitPoints = 10}),
            MakeSpot({.BandInMhz = 7,
                      .ID = "B",
                      .IsMatchedToAlert = true,
                      .Origin = SpotOrigin::RBN,
                      .ModeString = "SSB",
                      .Spotter = "W6ABC/P",
                      .Station = "K6DEF/P",
                      .SummitDesignator = "W6/CT-002",
                      .SummitPoints = 8}),
            MakeSpot({.BandInMhz = 1.8f,
                      .ID = "C",
                      .Origin = SpotOrigin::RBN,
                      .Spotter = "VE3AAA",
                      .Station = "VE3GHI",
                      .SummitDesignator = "VE3/ON-001"}),
        });
    }

private slots:
    // The rows fix how a list is read: parts are split at commas, trimmed and compared without
    // regard to case, and a trailing star makes a part a prefix.
    void matchesPatternList_data() {
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("matches");

        // A list that is blank as a whole sets no restriction, unlike a list of bare commas
        // further down, which lets no value through.
        QTest::newRow("empty list matches anything") << "  "
                                                     << "W6ABC" << true;
        // A missing value passes even a list that names something else, so a spot is not hidden
        // for lacking data.
        QTest::newRow("empty value always passes") << "CW"
                                                   << "" << true;
        QTest::newRow("blank value always passes") << "CW"
                                                   << "   " << true;
        QTest::newRow("exact pattern") << "W6ABC"
                                       << "W6ABC" << true;
        // Without a star the whole value has to agree. Treating the pattern as a prefix would let
        // W6ABCD through.
        QTest::newRow("exact pattern is not a prefix") << "W6ABC"
                                                       << "W6ABCD" << false;
        QTest::newRow("lower case pattern") << "w6*"
                                            << "W6ABC" << true;
        // The value is trimmed as well as the pattern, so blanks around either do not count.
        QTest::newRow("lower case value") << "W6ABC"
                                          << " w6abc " << true;
        QTest::newRow("second prefix of a list") << "W6*, VE*"
                                                 << "VE3XYZ" << true;
        QTest::newRow("no prefix of a list") << "W6*, VE*"
                                             << "K6ABC" << false;
        // A star with nothing before it is an empty prefix, which every text begins with.
        QTest::newRow("star only matches any value") << "*"
                                                     << "ANYTHING" << true;
        QTest::newRow("stars only match any value") << " ** "
                                                    << "X" << true;
        // Once the star is taken off, the blank left at the end of "W6 " is trimmed too; otherwise
        // W6ABC would not begin with the prefix.
        QTest::newRow("blank before a trailing star") << "W6 *"
                                                      << "W6ABC" << true;
        // A star has its special meaning at the end of a pattern alone. The next row shows that
        // the same pattern still matches the text W*6 character by character.
        QTest::newRow("inner star is an ordinary character") << "W*6"
                                                             << "WX6" << false;
        QTest::newRow("inner star matched literally") << "W*6"
                                                      << "W*6" << true;
        // Bands are compared as text, so 7 neither begins nor rounds to 7.2.
        QTest::newRow("band 7 is not 7.2") << "7"
                                           << "7.2" << false;
        // The text is not blank, so it counts as a list, but it yields no pattern that could
        // match.
        QTest::newRow("commas only match nothing") << ",,,"
                                                   << "CW" << false;
        QTest::newRow("commas and blanks match nothing") << " , ,  , "
                                                         << "CW" << false;
        QTest::newRow("empty patterns are skipped") << ",,CW,,"
                                                    << "CW" << true;

        // A hundred patterns that do not match push CW to place 101, where it still counts. One
        // more X moves it to place 102, past the last pattern that is read.
        const QString hundredX = QStringList(100, QStringLiteral("X")).join(u',');
        QTest::newRow("101st pattern is used") << hundredX + ",CW"
                                               << "CW" << true;
        QTest::newRow("102nd pattern is ignored") << hundredX + ",X,CW"
                                                  << "CW" << false;
    }
    void matchesPatternList() {
        QFETCH(QString, patterns);
        QFETCH(QString, value);
        QFETCH(bool, matches);
        QCOMPARE(MatchesPatternList(patterns, value), matches);
    }

    // Most rows fill a single box, so the spots that drop out point to that box. The columns stand
    // in the order station, summit, band, mode, spotter and points.
    void getFilteredSpots_displayBoxes_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("summit");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("spotter");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QStringList>("passing");

        const QStringList all{"A", "B", "C"};
        QTest::newRow("all boxes empty") << ""
                                         << ""
                                         << ""
                                         << ""
                                         << ""
                                         << "" << all;
        QTest::newRow("blank boxes are empty") << " "
                                               << "  "
                                               << ""
                                               << ""
                                               << ""
                                               << "" << all;
        // A's W6ABC begins with W6 and C's VE3GHI with VE, while B's K6DEF fits neither. One
        // matching pattern is enough within a box.
        QTest::newRow("station prefixes") << "W6*, VE*"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "" << QStringList{"A", "C"};
        // B's station is K6DEF/P. Without reducing it to the base callsign, an exact pattern would
        // miss portable stations.
        QTest::newRow("station compared as base callsign") << "k6def"
                                                           << ""
                                                           << ""
                                                           << ""
                                                           << ""
                                                           << "" << QStringList{"B"};
        // A's W6ABC would need W6* to pass. An empty result is a valid outcome, and the call still
        // returns true for it.
        QTest::newRow("station without star is exact") << "W6"
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << ""
                                                       << "" << QStringList{};
        // Summit references are matched by the same rules, so a lower case association and region
        // finds both W6/CT-001 and W6/CT-002.
        QTest::newRow("summit prefix") << ""
                                       << "w6/ct*"
                                       << ""
                                       << ""
                                       << ""
                                       << "" << QStringList{"A", "B"};
        QTest::newRow("band 14") << ""
                                 << ""
                                 << "14"
                                 << ""
                                 << ""
                                 << "" << QStringList{"A"};
        // The band is held as a float, which cannot store 1.8 exactly. It has to be turned into
        // the short text 1.8 before it is compared, or C would be lost.
        QTest::newRow("band 1.8") << ""
                                  << ""
                                  << "1.8"
                                  << ""
                                  << ""
                                  << "" << QStringList{"C"};
        // A matches, B's SSB does not, and C passes because it has no mode to compare.
        QTest::newRow("empty mode passes a mode box") << ""
                                                      << ""
                                                      << ""
                                                      << "CW"
                                                      << ""
                                                      << "" << QStringList{"A", "C"};
        // B was spotted by W6ABC/P. A's station is W6ABC, but this box looks at the spotter, which
        // for A is K6XYZ.
        QTest::newRow("spotter compared as base callsign") << ""
                                                           << ""
                                                           << ""
                                                           << ""
                                                           << "W6ABC"
                                                           << "" << QStringList{"B"};
        // C's zero points are compared as the text 0, which is not in the list, so C drops out.
        // This differs from C's missing mode, which passes.
        QTest::newRow("points 0 is a value") << ""
                                             << ""
                                             << ""
                                             << ""
                                             << ""
                                             << "6, 8, 10" << QStringList{"A", "B"};
        // The comma makes the box non-empty without giving a usable pattern, so A and B fail on
        // their modes and C passes with none.
        QTest::newRow("commas only stop every spot with a value") << ""
                                                                  << ""
                                                                  << ""
                                                                  << ","
                                                                  << ""
                                                                  << "" << QStringList{"C"};
        // The station box and the mode box each pass A and B. The points box then keeps A with 10
        // and drops B with 8.
        QTest::newRow("boxes combine with AND") << "W6*, K6*"
                                                << ""
                                                << ""
                                                << "CW, SSB"
                                                << ""
                                                << "10" << QStringList{"A"};
    }
    void getFilteredSpots_displayBoxes() {
        QFETCH(QString, station);
        QFETCH(QString, summit);
        QFETCH(QString, band);
        QFETCH(QString, mode);
        QFETCH(QString, spotter);
        QFETCH(QString, points);
        QFETCH(QStringList, passing);

        SpotFilter filter;
        filter.Station = station;
        filter.SummitReference = summit;
        filter.Band = band;
        filter.mode = mode;
        filter.Spotter = spotter;
        filter.Points = points;
        // The source flags are switched off so that they cannot hide a spot and blur what the
        // boxes do.
        filter.NoSpotSourceFiltering = true;
        SpotCollection filtered;
        // The result is true because there was input, even in the row where no spot passes.
        QVERIFY(filter.GetFilteredSpots(threeSpots(), filtered));
        QCOMPARE(IDsOf(filtered), passing);
    }

    // The three spots have one source kind each: A is from Sotawatch, B is RBN and matched to an
    // alert, C is RBN and unmatched. A flag therefore shows up as exactly one ID.
    void getFilteredSpots_spotSources_data() {
        QTest::addColumn<bool>("sotawatch");
        QTest::addColumn<bool>("rbnMatched");
        QTest::addColumn<bool>("rbnUnmatched");
        QTest::addColumn<bool>("noSourceFiltering");
        QTest::addColumn<QStringList>("passing");

        QTest::newRow("Sotawatch only") << true << false << false << false << QStringList{"A"};
        QTest::newRow("RBN matched only") << false << true << false << false << QStringList{"B"};
        QTest::newRow("RBN unmatched only") << false << false << true << false << QStringList{"C"};
        // With no flag set and source filtering on, no spot passes: the flags let sources in, they
        // do not shut them out.
        QTest::newRow("no source chosen") << false << false << false << false << QStringList{};
        QTest::newRow("every source") << true << true << true << false << QStringList{"A", "B", "C"};
        // The last flag overrides the other three, so the spots pass although no source is chosen.
        QTest::newRow("sources ignored") << false << false << false << true << QStringList{"A", "B", "C"};
    }
    void getFilteredSpots_spotSources() {
        QFETCH(bool, sotawatch);
        QFETCH(bool, rbnMatched);
        QFETCH(bool, rbnUnmatched);
        QFETCH(bool, noSourceFiltering);
        QFETCH(QStringList, passing);

        SpotFilter filter;
        filter.AlertSpotSourceSotawatch = sotawatch;
        filter.AlertSpotSourceRBNMatched = rbnMatched;
        filter.AlertSpotSourceRBNUnmatched = rbnUnmatched;
        filter.NoSpotSourceFiltering = noSourceFiltering;
        SpotCollection filtered;
        // This goes through the free function, while the test of the boxes calls the member, so
        // both ways into the filter are exercised.
        GetFilteredSpots(filter, threeSpots(), filtered);
        QCOMPARE(IDsOf(filtered), passing);
    }

    void getFilteredSpots_keepsTheInputsObjectsOncePerID() {
        const SpotPtr first = MakeSpot({.ID = "X", .Station = "W6ABC"});
        // X and x count as one ID, so this spot is a duplicate of the first although its text
        // differs.
        const SpotPtr sameID = MakeSpot({.ID = "x", .Station = "W6ABC"});
        const SpotPtr other = MakeSpot({.ID = "Y", .Station = "K6DEF"});
        SpotCollection input;
        input.Add(first, first->ID);
        input.Add(sameID); // unkeyed, so the collection holds both spots of one ID
        input.Add(other, other->ID);

        SpotFilter filter;
        filter.NoSpotSourceFiltering = true;
        SpotCollection filtered;
        QVERIFY(filter.GetFilteredSpots(input, filtered));
        QCOMPARE(filtered.Count(), 2);
        // Comparing addresses shows that the result shares the input's spots. If they were copied,
        // later changes to a spot would not reach the filtered list.
        QCOMPARE(filtered.Item(1).get(), first.get());
        QCOMPARE(filtered.Item(2).get(), other.get());
        // The duplicate is left out of the result but stays in the input.
        QCOMPARE(input.Count(), 3);

        // The first spot of an ID decides: when it fails, a later one of that ID does not stand in.
        filter.Station = "K6*";
        // W6ABC fails K6* and K6ZZZ would pass, so an empty result shows that the failing spot
        // used up the ID. It also shows that the two spots from the previous call were removed
        // from the output.
        input.Clear();
        input.Add(first, "X");
        input.Add(MakeSpot({.ID = "X", .Station = "K6ZZZ"}));
        filter.GetFilteredSpots(input, filtered);
        QVERIFY(filtered.isEmpty());

        // Spots without an ID are all kept in order, and one that fails is left out like any other.
        const SpotPtr noID = MakeSpot({.Station = "K6AAA"});
        // This spot has to sit between two passing ones, so that the check of the second item
        // proves the order is kept across a gap.
        const SpotPtr failingNoID = MakeSpot({.Station = "W6BBB"});
        input.Clear();
        input.Add(noID);
        input.Add(failingNoID);
        input.Add(MakeSpot({.Station = "K6CCC"}));
        filter.GetFilteredSpots(input, filtered);
        // Two spots with an empty ID both remain. Treating the empty text as an ID would have
        // dropped K6CCC as a duplicate of K6AAA.
        QCOMPARE(filtered.Count(), 2);
        QCOMPARE(filtered.Item(1).get(), noID.get());
        QCOMPARE(filtered.Item(2)->Station, "K6CCC");

        // The input may be filtered in place.
        filter.GetFilteredSpots(input, input);
        // Input and output are the same object here, so clearing the output before the input has
        // been read would leave no spots instead of two.
        QCOMPARE(input.Count(), 2);
    }

    void getFilteredSpots_emptyInputGivesEmptyOutputAndFalse() {
        // The output starts with an old spot, so that its being empty afterwards shows it was
        // cleared and not merely left alone.
        SpotCollection filtered = SpotsOf({MakeSpot({.ID = "old"})});
        QVERIFY(!GetFilteredSpots(SpotFilter(), SpotCollection(), filtered));
        QVERIFY(filtered.isEmpty());
    }

    void addSpotToCollection_refusesAbsentSpotAndPresentID() {
        SpotCollection collection;
        QVERIFY(!AddSpotToCollection(SpotPtr(), collection));
        // The spot is added under its own ID. The lower case form in the next call is the same key
        // and is refused, which keeps the count at 1.
        QVERIFY(AddSpotToCollection(MakeSpot({.ID = "20261218123456W6ABCK6XYZ"}), collection));
        QVERIFY(!AddSpotToCollection(MakeSpot({.ID = "20261218123456w6abck6xyz"}), collection));
        QCOMPARE(collection.Count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSpotFilter)
#include "TestSpotFilter.moc"
