// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotList.h"
#include "support/DefaultLocale.h"
#include "support/FixedClock.h"
#include "support/RecordingMonitorView.h"
#include "support/SpotFixtures.h"
#include "support/SpotListChurn.h"
#include "util/DateHelpers.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

// Test columns are stored as QVariant, so both types have to be known as meta types for the table
// of line roles. The macro belongs outside namespaces, hence the full names.
Q_DECLARE_METATYPE(tarnlight::Spot)
Q_DECLARE_METATYPE(tarnlight::SpotLineRole)

namespace {

QString Blanks(int count) {
    return QString(count, u' ');
}

// A spot whose every value fits its column.
Spot fittingSpot() {
    // Many expected texts below are built from these values, and tests that need another value
    // change it on their own copy. UTCTime and LocalDateAndTime are unrelated here: the first is
    // shown in the list line, the second gives the age of the line and the date in delimited text.
    return Spot{.Comment = "QRV now, 5 W",
                .FrequencyInMhz = 14.062f,
                .FrequencyString = "14.062",
                .ID = "ID1",
                .LocalDateAndTime = QDateTime(QDate(2026, 12, 18), QTime(13, 4, 5)),
                .ModeString = "CW",
                .OperatorName = "Ann",
                .Spotter = "K6XYZ",
                .Station = "W6ABC",
                .SummitDesignator = "W6/CT-001",
                .SummitName = "Mount Example",
                .SummitPoints = 10,
                .UTCTime = "12:34"};
}

} // namespace

// Follows a spot from its single list line to the whole list. Static formatting comes first, then
// SpotListText, which keeps lines between calls and is checked against lists built afresh, then
// roles and their aging, and finally the frequency column and the delimited text. Tests that
// depend on age set up a FixedClock before the list is used.
class TestSpotList : public QObject {
    Q_OBJECT

private slots:
    void header_isHeadingRuleAndEmptyLine() {
        // Heading, rule and empty line each end with a break, so the split gives a fourth, empty
        // part after the last break.
        const QStringList lines = SpotListHeader().split("\r\n");
        QCOMPARE(lines.size(), 4); // the heading ends with its empty line's break
        QCOMPARE(lines[0].size(), 165);
        QVERIFY(lines[0].startsWith("UTC    Station     Summit      Summit Name"));
        QVERIFY(lines[0].endsWith("Comment" + Blanks(54) + "Spotter"));
        QCOMPARE(lines[1], QString(166, u'='));
        QCOMPARE(lines[2], QString());
        QCOMPARE(lines[3], QString());
    }

    void listLine_fittingValuesMakeTheFullLine() {
        // Values are padded on the left to their column: the station takes 12 places, so W6ABC
        // gets 7 blanks. The name has 30 places after 2 blanks, the operator 13 after 1 and the
        // comment 60 after 1, which gives the 19, 11 and 49 blanks here.
        const QString expected = "  12:34" + Blanks(7) + "W6ABC" + Blanks(3) + "W6/CT-001" + Blanks(19) +
                                 "Mount Example" + " 10" + "   14.062  " + "    CW" + Blanks(11) + "Ann" + Blanks(49) +
                                 "QRV now, 5 W" + Blanks(5) + "[K6XYZ]";
        const QString line = SpotToListLine(MakeSpot(fittingSpot()));
        QCOMPARE(line, expected);
        QCOMPARE(line.size(), 170);
        // A missing spot gives an empty text, not a line of blanks.
        QCOMPARE(SpotToListLine(SpotPtr()), QString());
    }

    void listLine_cutsNamedColumnsAndBlanksZeroPoints() {
        Spot spot = fittingSpot();
        // The lengths 40, 20 and 80 exceed the columns of 30, 13 and 60, so the three values are
        // cut and the line keeps its 170 characters.
        spot.SummitName = QString(40, u'N');
        spot.OperatorName = QString(20, u'O');
        spot.Comment = QString(80, u'C');
        spot.SummitPoints = 0;
        const QString line = SpotToListLine(MakeSpot(spot));
        QCOMPARE(line.size(), 170);
        // The three blanks after the name are the points column: zero is shown as blanks, not as a
        // 0.
        QVERIFY(line.contains(Blanks(2) + QString(30, u'N') + Blanks(3) + "   14.062"));
        QVERIFY(line.contains(Blanks(1) + QString(13, u'O') + Blanks(1) + QString(60, u'C') + Blanks(5) + "["));
    }

    void listLine_replacesBackslashSlash() {
        Spot spot = fittingSpot();
        // The literal holds a backslash followed by a slash, and the line shows the slash alone.
        // Padding comes after the replacement, or the comment would be one blank short.
        spot.Comment = "QRT\\/QSY";
        QVERIFY(SpotToListLine(MakeSpot(spot)).endsWith(" QRT/QSY" + Blanks(5) + "[K6XYZ]"));
    }

    void lineBreaksInValues_keepTheSpotOnOneLine() {
        Spot spot = fittingSpot();
        // Both characters of the break become a blank, so "QRV  now" is still 8 long and gets 53
        // blanks before it to fill the 61 places. The column widths hold because the length does
        // not change.
        spot.Comment = "QRV\r\nnow";
        spot.OperatorName = "Ann\n";
        const QString line = SpotToListLine(MakeSpot(spot));
        QCOMPARE(line.size(), 170);
        QVERIFY(line.endsWith("Ann " + Blanks(53) + "QRV  now" + Blanks(5) + "[K6XYZ]"));
        // Delimited text has the same need, since one break would split a record. The blank at the
        // end of "Ann " is kept here too.
        const QString delimited = SpotToDelimitedText(MakeSpot(spot), ",");
        QVERIFY(delimited.contains(",Ann ,QRV  now,"));
        QVERIFY(!line.contains(u'\r') && !line.contains(u'\n') && !delimited.contains(u'\n'));
    }

    void buildSpotListText_keepsOrderSkipsHiddenAndShiftsOnlyLongLines() {
        Spot longStation = fittingSpot();
        longStation.ID = "long";
        longStation.Station = "VK/W6ABCDEFGHIJ"; // 15 characters, 3 over its column
        Spot hidden = fittingSpot();
        hidden.ID = "hidden";
        hidden.HiddenFromDisplay = true;
        const SpotCollection spots = SpotsOf({MakeSpot(longStation), MakeSpot(hidden), MakeSpot(fittingSpot())});

        const QString text = BuildSpotListText(spots);
        QVERIFY(text.startsWith(SpotListHeader()));
        QVERIFY(!text.endsWith("\r\n"));
        // With the header taken off, three spots give two lines: the hidden one leaves no gap, and
        // no break follows the last line.
        const QStringList lines = text.mid(SpotListHeader().size()).split("\r\n");
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size(), 173);
        QVERIFY(lines[0].startsWith("  12:34VK/W6ABCDEFGHIJ   W6/CT-001"));
        QCOMPARE(lines[1], SpotToListLine(MakeSpot(fittingSpot())));

        // With no spots the text is the header, whose last break leaves one empty line below it.
        QCOMPARE(BuildSpotListText(SpotCollection()), SpotListHeader());
    }

    void displaySpotList_showsTheListInOneWrite() {
        RecordingMonitorView view;
        SpotListText listText;
        const SpotCollection spots = SpotsOf({MakeSpot(fittingSpot())});
        DisplaySpotList(spots, listText, view);
        // Counting the writes makes sure the view gets the finished text at once and not line by
        // line.
        QCOMPARE(view.spotListWrites, 1);
        QCOMPARE(view.spotListText, BuildSpotListText(spots));
    }

    // The kept lines must never show a spot as it was: every way a later list differs from the
    // one before gives the text built afresh.
    void spotListText_keptLinesFollowEveryChange() {
        SpotListText listText;
        auto spot = [](const char* id, const char* station) {
            Spot s = fittingSpot();
            s.ID = id;
            s.Station = station;
            return MakeSpot(s);
        };
        SpotCollection spots = SpotsOf({spot("1", "W6ABC"), spot("2", "K6DEF"), spot("3", "N6GHI")});
        // Compares the kept lines with a text built from nothing. QFAIL leaves the lambda and not
        // the test, so later steps still run, and the step name tells which change was missed.
        const auto check = [&](const char* step) {
            if (listText.Lines(spots).join(QStringLiteral("\r\n")) != BuildSpotListText(spots))
                QFAIL(step);
        };
        check("first text");
        // A second call without a change has to give the kept lines back unaltered.
        check("unchanged");
        const SpotPtr newest = spot("4", "AA6JKL");
        // Nothing is announced for the added and the removed spot: Lines finds out by itself which
        // spots have come and gone. Touch is needed for values changed inside a spot that stays.
        spots.AddBefore(1, newest, newest->ID);
        spots.RemoveAt(spots.Count());
        check("new at the top, trimmed at the bottom");
        // After the insertion, items 2 and 3 are the spots 1 and 2 from the start, whose lines are
        // already kept. Without Touch, their old text would have no reason to be replaced.
        spots.Item(2)->Comment = "QSY 14.285";
        spots.Item(3)->SummitPoints = 0;
        listText.Touch(spots.Item(2));
        listText.Touch(spots.Item(3));
        check("shown values changed in place");
        // Hiding changes the number of lines and not just a text, so the lines below have to move
        // up and, in the next step, down again.
        spots.Item(1)->HiddenFromDisplay = true;
        listText.Touch(spots.Item(1));
        check("hidden");
        spots.Item(1)->HiddenFromDisplay = false;
        listText.Touch(spots.Item(1));
        check("shown again");
        // The pointer is kept because the spot is touched after its removal. A touched spot that
        // is no longer listed must not disturb the other lines.
        const SpotPtr middle = spots.Item(2);
        spots.RemoveAt(2);
        listText.Touch(middle);
        check("removed from the middle");
        spots.AddBefore(2, spot("6", "K6XYZ"), "6");
        check("added in the middle unannounced");
        // Going to an empty list and on to a new one checks that no kept line or position survives
        // from the spots before.
        spots.Clear();
        check("empty");
        spots = SpotsOf({spot("5", "W6ABC")});
        check("new spots after empty");
    }

    // However the list changes and the settings with it, the lines that followed it and their
    // roles are those of a rebuild: the lines a fresh SpotListText gives, new for the spots first
    // listed in the pass, faded for those older than the fresh age; and a screen that took only
    // the splices shows the same.
    void spotListText_followsEveryChangeAsARebuildWould() {
        const QDateTime start = fittingSpot().LocalDateAndTime;
        FixedClock clock(start);
        const QStringList stations = {"W6ABC", "K6DEF/P", "AA6JKL", "N6GHI"};
        // The first function makes a new spot, the second changes one that exists. The new spots
        // mix origins, flags, hidden states and modes, so that the roles and both reasons for
        // leaving a line out occur together.
        SpotListChurn churn(
            2027,
            [&](QRandomGenerator& random, int serial) {
                Spot s = fittingSpot();
                s.ID = QString::number(serial);
                s.Station = stations.at(random.bounded(int(stations.size())));
                s.Origin = random.bounded(3) == 0 ? SpotOrigin::RBN : SpotOrigin::Sotawatch;
                s.IsMatchedToAlert = random.bounded(2) == 0;
                s.IsSelfSpot = random.bounded(4) == 0;
                s.HiddenFromDisplay = random.bounded(8) == 0;
                s.ModeString = random.bounded(6) == 0 ? "QRT" : "CW";
                // New spots are between 0 and 39 minutes old, so some are already past the fresh
                // age when they are first listed.
                s.LocalDateAndTime = clock.LocalNow().addSecs(-60 * random.bounded(40));
                return MakeSpot(s);
            },
            [](QRandomGenerator& random, Spot& s) {
                // These values alter the shown text, the QRT role and at times whether the line
                // exists, so a change can call for a new text, a new role or a splice.
                s.Comment = QStringLiteral("QSY %1").arg(random.bounded(100));
                s.FrequencyString = QStringLiteral("7.0%1").arg(random.bounded(100));
                s.ModeString = random.bounded(4) == 0 ? "QRT" : "SSB";
                if (random.bounded(5) == 0)
                    s.HiddenFromDisplay = !s.HiddenFromDisplay;
            });
        // The reference matters: a copy of the generator would repeat the numbers the churn draws,
        // instead of sharing one sequence with it.
        QRandomGenerator& random = churn.random();
        using R = SpotLineRole;
        for (int round = 0; round < 30; ++round) {
            SpotListText listText;
            RecordingMonitorView view;
            SpotCollection spots;
            // This map and the next three variables are the test's own model of what SpotListText
            // should remember. The expected roles are worked out from them and not from the list
            // under test.
            QHash<QString, int> passOf;
            int pass = 0;
            bool showRBN = true;
            int maxAge = DefaultMaxAgeForFreshSpotInMinutes;
            for (int step = 0; step < 50; ++step) {
                // The count is drawn once, giving 0 to 3 changes. Several changes before one
                // display check that the list can catch up with more than one at a time.
                for (int change = random.bounded(4); change > 0; --change)
                    churn.Step(spots, [&](const SpotPtr& spot) { listText.Touch(spot); });
                // value() returns the stored pass if there is one and otherwise the current one,
                // so a spot keeps the pass in which it was first seen however often this runs.
                for (const SpotPtr& spot : spots)
                    passOf.insert(spot->ID, passOf.value(spot->ID, pass));
                if (random.bounded(10) == 0)
                    listText.SetShowRBNSpots(showRBN = !showRBN);
                // The assignment inside the call keeps the model in step with the list. The upper
                // bound is left out, so the age is 1 to 29 minutes.
                if (random.bounded(12) == 0)
                    listText.SetMaxAgeForFreshSpotInMinutes(maxAge = random.bounded(1, 30));
                // Time moves by up to 119 seconds even when no spot has changed, so lines can fade
                // from age alone.
                clock.advanceSeconds(random.bounded(120));
                DisplaySpotList(spots, listText, view);

                // The fresh list is used for its lines alone. It has no memory of earlier passes
                // and could not tell which spots are new, so the roles are worked out below.
                SpotListText fresh;
                fresh.SetShowRBNSpots(showRBN);
                const QStringList lines = fresh.Lines(spots);
                // The three entries are the heading, the rule and the empty line, which come
                // before the first spot.
                QList<R> roles(3, R::Plain);
                const qint64 now = clock.LocalNow().toMSecsSinceEpoch();
                // Hidden spots, and RBN spots while those are switched off, have no line and so
                // must get no role. Spots of pass 0 are not new, and a line fades when it is older
                // than the age, not when it is exactly that old.
                for (const SpotPtr& spot : spots)
                    if (!spot->HiddenFromDisplay && (showRBN || !IsRBN(spot->Origin)))
                        roles.append(SpotLineRoleOf(
                            *spot, pass > 0 && passOf.value(spot->ID) == pass,
                            now > spot->LocalDateAndTime.toMSecsSinceEpoch() + qint64(maxAge) * 60000));
                // An empty list still has a fourth, empty line, which needs a plain role. With
                // spots shown the sizes already agree and nothing changes.
                roles.resize(lines.size(), R::Plain);
                // QVERIFY2 takes a plain character pointer, so the text is kept in a variable that
                // outlives the checks. The step number lets a failure be found again.
                const QByteArray where = QStringLiteral("round %1, step %2").arg(round).arg(step).toUtf8();
                QVERIFY2(listText.Lines() == lines, where);
                QVERIFY2(listText.Roles() == roles, where);
                // The view took the lines as changes to what it showed before, so this fails if a
                // splice was wrong even where the kept list itself is right.
                QVERIFY2(view.spotListText == lines.join(QStringLiteral("\r\n")), where);
                QVERIFY2(view.spotListRoles == roles, where);
                // The pass is raised after the checks, so spots added from the next step on count
                // as new until the pass after that begins.
                if (random.bounded(3) == 0) {
                    listText.BeginPass();
                    ++pass;
                }
            }
        }
    }

    void spotLineRoleOf_data() {
        QTest::addColumn<Spot>("spot");
        QTest::addColumn<bool>("listedThisPass");
        QTest::addColumn<bool>("faded");
        QTest::addColumn<SpotLineRole>("role");
        const Spot plain = fittingSpot();
        // Each variant differs from the plain spot in what its name says, so a role can be traced
        // to one cause.
        Spot rbnMatched = plain;
        rbnMatched.Origin = SpotOrigin::RBN;
        rbnMatched.IsMatchedToAlert = true;
        Spot sotawatchMatched = plain;
        sotawatchMatched.IsMatchedToAlert = true;
        Spot self = plain;
        self.IsSelfSpot = true;
        Spot qrtMode = plain;
        qrtMode.ModeString = "QRT";
        Spot qrtComment = plain;
        // The leading blank, the lower case and the comma are deliberate: QRT has to be found as
        // the first word whatever surrounds it.
        qrtComment.Comment = " qrt, thanks all";
        Spot qrtWordOnly = plain;
        qrtWordOnly.Comment = "QRTX later";
        Spot qrtLater = plain;
        qrtLater.Comment = "QRV, QRT at 14z";

        QTest::newRow("plain") << plain << false << false << SpotLineRole::Plain;
        QTest::newRow("new") << plain << true << false << SpotLineRole::New;
        QTest::newRow("RBN matched") << rbnMatched << false << false << SpotLineRole::AlertMatched;
        // The flag is the same as in the row above, but the origin is not RBN, so the match gives
        // no colour of its own.
        QTest::newRow("Sotawatch spot matched") << sotawatchMatched << false << false << SpotLineRole::Plain;
        QTest::newRow("self-spot") << self << false << false << SpotLineRole::SelfSpot;
        QTest::newRow("QRT mode") << qrtMode << false << false << SpotLineRole::QRT;
        QTest::newRow("QRT first word") << qrtComment << false << false << SpotLineRole::QRT;
        QTest::newRow("QRT inside a word") << qrtWordOnly << false << false << SpotLineRole::Plain;
        QTest::newRow("QRT later in comment") << qrtLater << false << false << SpotLineRole::Plain;
        // The last three rows fix the order in which roles win: faded before QRT, QRT before new,
        // and new before matched.
        QTest::newRow("new beats matched") << rbnMatched << true << false << SpotLineRole::New;
        QTest::newRow("QRT beats new") << qrtComment << true << false << SpotLineRole::QRT;
        QTest::newRow("faded beats all") << qrtMode << true << true << SpotLineRole::Faded;
    }

    void spotLineRoleOf() {
        QFETCH(Spot, spot);
        QFETCH(bool, listedThisPass);
        QFETCH(bool, faded);
        QFETCH(SpotLineRole, role);
        QCOMPARE(SpotLineRoleOf(spot, listedThisPass, faded), role);
    }

    // Roles go with the lines in their order (the heading plain, hidden spots left out): new for a
    // pass, faded once older than the fresh age, and RolesChanged tells when the shown ones are out
    // of date without building anything.
    void spotListText_rolesFollowPassesAndAge() {
        const QDateTime spotTime = fittingSpot().LocalDateAndTime;
        FixedClock clock(spotTime.addSecs(60));
        SpotListText listText;
        // The time is given in minutes after the first spot, so the ages below can be read off
        // directly.
        auto spot = [&](const char* id, int minutesLater, bool hidden = false) {
            Spot s = fittingSpot();
            s.ID = id;
            s.LocalDateAndTime = spotTime.addSecs(60 * minutesLater);
            s.HiddenFromDisplay = hidden;
            return MakeSpot(s);
        };
        using R = SpotLineRole;
        const QList<R> heading{R::Plain, R::Plain, R::Plain};
        SpotCollection spots = SpotsOf({spot("1", 0), spot("hidden", 0, true)});

        // Three heading lines and one spot make 4; the hidden spot adds neither a line nor a role.
        QCOMPARE(listText.Lines(spots).size(), 4);
        QCOMPARE(listText.Roles(), heading + QList<R>({R::Plain})); // the list at start-up is not new

        listText.BeginPass();
        // A new pass alone does not make the roles stale. No line was shown as new, so none has to
        // change.
        QVERIFY(!listText.RolesChanged());
        const SpotPtr second = spot("2", 1);
        spots.AddBefore(1, second, second->ID);
        QCOMPARE(listText.Lines(spots).size(), 5);
        QCOMPARE(listText.Roles(), heading + QList<R>({R::New, R::Plain}));
        QVERIFY(!listText.RolesChanged());

        listText.BeginPass();
        // The new pass ends the second spot's time as new, so the shown role is out of date until
        // Lines is called again. Asking does not update it.
        QVERIFY(listText.RolesChanged());
        // Called for its effect: this brings the roles up to date, and the returned lines are not
        // needed.
        listText.Lines(spots);
        QCOMPARE(listText.Roles(), heading + QList<R>({R::Plain, R::Plain}));
        QVERIFY(!listText.RolesChanged());

        // 15 minutes after the first spot it is still fresh; a second later it is not.
        clock.set(spotTime.addSecs(15 * 60));
        QVERIFY(!listText.RolesChanged());
        // The first spot is now 15 minutes and 1 second old and fades. The second, a minute
        // younger, stays plain.
        clock.advanceSeconds(1);
        QVERIFY(listText.RolesChanged());
        listText.Lines(spots);
        QCOMPARE(listText.Roles(), heading + QList<R>({R::Plain, R::Faded}));

        // A longer fresh age brings it back; an empty list has its one empty line, plain.
        listText.SetMaxAgeForFreshSpotInMinutes(30);
        // A changed setting takes effect with the next call of Lines, here with the spots and the
        // clock as they were.
        listText.Lines(spots);
        QCOMPARE(listText.Roles(), heading + QList<R>({R::Plain, R::Plain}));
        QCOMPARE(listText.Lines(SpotCollection()).size(), 4);
        QCOMPARE(listText.Roles(), heading + QList<R>({R::Plain}));
    }

    void displaySpotList_givesTheRolesAfterTheLines() {
        // The clock stands at the spot's own time. With the real clock the line would fade on a
        // later day, and faded beats new.
        FixedClock clock(fittingSpot().LocalDateAndTime);
        RecordingMonitorView view;
        SpotListText listText;
        // The pass has to begin before the spot is first listed, because what is listed before the
        // first pass counts as the list at start-up and is not new.
        listText.BeginPass();
        DisplaySpotList(SpotsOf({MakeSpot(fittingSpot())}), listText, view);
        QCOMPARE(view.spotListRoles, listText.Roles());
        QCOMPARE(view.spotListRoles.last(), SpotLineRole::New);
    }

    void formatFrequencyColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("column");
        QTest::addColumn<float>("mhz");

        // At width 11 the point stands in the sixth place: five places for the whole MHz on the
        // left and five for decimals on the right. This keeps the points of 7.032 and 144.300
        // below each other.
        QTest::newRow("14.062") << "14.062" << 11 << "   14.062  " << 14.062f;
        QTest::newRow("7.032") << "7.032" << 11 << "    7.032  " << 7.032f;
        QTest::newRow("144.300") << "144.300" << 11 << "  144.300  " << 144.3f;
        QTest::newRow("whole MHz gets a point") << "14" << 11 << "   14.     " << 14.0f;
        // The comma is taken as the decimal point, and the zero beyond the third decimal is
        // dropped.
        QTest::newRow("decimal comma") << "14,0620" << 11 << "   14.062  " << 14.062f;
        QTest::newRow("fifth decimal kept") << "14.06205" << 11 << "   14.06205" << 14.06205f;
        QTest::newRow("zeros beyond the third decimal dropped") << "14.06000" << 11 << "   14.060  " << 14.06f;
        // The digits after the second point are joined to the decimals, giving 14.0625 both in the
        // column and as the number.
        QTest::newRow("second point dropped") << "14.062.5" << 11 << "   14.0625 " << 14.0625f;
        // The column drops the sixth decimal, while the number is still read from the whole text.
        QTest::newRow("too long is cut") << "1296.123456" << 11 << " 1296.12345" << 1296.123456f;
        QTest::newRow("empty") << "" << 11 << Blanks(11) << 0.0f;
        // Text without digits leaves the bare point in its place and gives 0. An empty text, in
        // the row above, leaves the column blank without a point.
        QTest::newRow("letters") << "abc" << 11 << "     .     " << 0.0f;
        QTest::newRow("other scripts' digits are not digits")
            << u"\u0661\u0664.\u0660\u0666"_qs << 11 << "     .     " << 0.0f;
        QTest::newRow("number beyond a float's range") << QString(40, u'9') << 11 << " 9999999999" << 0.0f;
        QTest::newRow("narrow width raised to 10") << "14.062" << 4 << "   14.062 " << 14.062f;
    }
    void formatFrequencyColumn() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, column);
        QFETCH(float, mhz);
        // The start value of -1 shows that the function sets the number in the rows expecting 0 as
        // well, instead of leaving the caller's value.
        float frequencyInMhz = -1;
        QCOMPARE(FormatFrequencyColumn(text, frequencyInMhz, width), column);
        QCOMPARE(frequencyInMhz, mhz);
    }

    void delimitedText_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("fields");

        // The comma inside the comment becomes a dash, so the number of fields stays the same.
        // Zero points are written as 0 here, unlike the blanks of the list line.
        QTest::newRow("comma") << ","
                               << "12:34,W6ABC,W6/CT-001,Mount Example,0,14.062,14.062,CW,Ann,QRV now- 5 W,K6XYZ,"
                                  "MatchesAlert=Yes,ID1";
        QTest::newRow("tab") << "\t"
                             << "12:34\tW6ABC\tW6/CT-001\tMount Example\t0\t14.062\t14.062\tCW\tAnn\tQRV now, 5 W\t"
                                "K6XYZ\tMatchesAlert=Yes\tID1";
        // The two frequencies are treated differently: the first loses its point and becomes
        // 14062, the second gets a dash and becomes 14-062.
        QTest::newRow("point: dropped in the frequency column, a dash elsewhere")
            << "."
            << "12:34.W6ABC.W6/CT-001.Mount Example.0.14062.14-062.CW.Ann.QRV now, 5 W.K6XYZ."
               "MatchesAlert=Yes.ID1";
    }
    void delimitedText() {
        QFETCH(QString, delimiter);
        QFETCH(QString, fields);
        Spot spot = fittingSpot();
        spot.SummitPoints = 0;
        spot.IsMatchedToAlert = true;
        // The form of the date depends on the locale, so the expected date comes from the same
        // function, with the delimiter replaced as in the other fields.
        const QString date = FormatGeneralDate(spot.LocalDateAndTime).replace(delimiter, "-");
        QCOMPARE(SpotToDelimitedText(MakeSpot(spot), delimiter), date + delimiter + fields);
        QCOMPARE(SpotToDelimitedText(SpotPtr(), delimiter), QString());
    }

    // Each value is put on one line first and its delimiters replaced after, in that value alone.
    void delimitedText_awkwardValues_data() {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");

        QTest::newRow("delimiters in a value") << ","
                                               << "Comment"
                                               << ",a,,b,"
                                               << "-a--b-";
        // The breaks become blanks and the comma a dash: "a\r\n,b\n" turns into "a  ,b " and then
        // into "a  -b ".
        QTest::newRow("line breaks beside a delimiter") << ","
                                                        << "Comment"
                                                        << "a\r\n,b\n"
                                                        << "a  -b ";
        // This row needs the order of the two steps. Replacing the delimiters first would miss the
        // line break, which would then turn into a blank and split the field.
        QTest::newRow("a blank delimiter meets the blanks of line breaks") << " "
                                                                           << "SummitName"
                                                                           << "a\nb c"
                                                                           << "a-b-c";
        QTest::newRow("tab in a value") << "\t"
                                        << "Comment"
                                        << "a\tb"
                                        << "a-b";
        // The search goes from left to right without overlap: of three bars the first two become a
        // dash and the third stays, while four bars become two dashes.
        QTest::newRow("longer delimiter, overlapping runs") << "||"
                                                            << "Comment"
                                                            << "a|||b||||c"
                                                            << "a-|b--c";
        QTest::newRow("delimiter in the last field") << "|"
                                                     << "ID"
                                                     << "x|y"
                                                     << "x-y";
        QTest::newRow("empty value") << ","
                                     << "Station"
                                     << ""
                                     << "";
        QTest::newRow("non-ASCII value") << "|"
                                         << "SummitName" << u"Pic d\u2019Aneto \u2013 \u00c9sera \U0001F3D4"_qs
                                         << u"Pic d\u2019Aneto \u2013 \u00c9sera \U0001F3D4"_qs;
        QTest::newRow("non-ASCII delimiter") << u"\u00a7"_qs << "Comment" << u"a\u00a7b"_qs << "a-b";
        QTest::newRow("no delimiter") << ""
                                      << "Comment"
                                      << "a,b\r"
                                      << "a,b ";
    }
    void delimitedText_awkwardValues() {
        QFETCH(QString, delimiter);
        QFETCH(QString, member);
        QFETCH(QString, value);
        QFETCH(QString, field);
        // Both the date and the second frequency depend on the default locale, so it is fixed
        // before either text is made.
        DefaultLocale english(QLocale::c());
        Spot spot = fittingSpot();
        // The usual comment contains a comma and blanks, which would be replaced in some rows
        // although they test another member.
        spot.Comment = "plain";
        QString date = FormatGeneralDate(spot.LocalDateAndTime);
        // Replacing an empty text would put a dash before and after each character of the date.
        if (!delimiter.isEmpty())
            date.replace(delimiter, "-");
        QStringList fields = {date, "12:34", "W6ABC", "W6/CT-001", "Mount Example",   "10", "14.062", "14.062",
                              "CW", "Ann",   "plain", "K6XYZ",     "MatchesAlert=No", "ID1"};
        // The two lists below run parallel to the fields: Station is at 2, SummitName at 4,
        // Comment at 10 and ID at 13. A row that names another member needs an entry in both,
        // because indexOf gives -1 for an unknown name and that is used as an index.
        const QStringList members = {"", "", "Station", "", "SummitName", "", "", "", "", "", "Comment", "", "", "ID"};
        QString* const values[] = {nullptr, nullptr, &spot.Station, nullptr,       &spot.SummitName, nullptr, nullptr,
                                   nullptr, nullptr, nullptr,       &spot.Comment, nullptr,          nullptr, &spot.ID};
        const qsizetype at = members.indexOf(member);
        *values[at] = value;
        fields[at] = field;
        // Comparing the whole record shows that the other fields were not touched by the awkward
        // value.
        QCOMPARE(SpotToDelimitedText(MakeSpot(spot), delimiter), fields.join(delimiter));
    }

    void delimitedText_frequencyTakesTheLocalesDecimalSeparator() {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        const SpotPtr spot = MakeSpot(fittingSpot());
        // The second frequency, at index 7, is written from the number with the locale's comma,
        // whereas the spot's own text has a point.
        QCOMPARE(SpotToDelimitedText(spot, "\t").split(u'\t').at(7), "14,062");
        // With a comma as delimiter, the decimal comma becomes a dash as well. Otherwise it would
        // split the field, and 14 would stand here alone.
        QCOMPARE(SpotToDelimitedText(spot, ",").split(u',').at(7), "14-062");
    }
};

QTEST_GUILESS_MAIN(TestSpotList)
#include "TestSpotList.moc"
