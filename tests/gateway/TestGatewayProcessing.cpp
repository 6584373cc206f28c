// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewayControls.h"
#include "gateway/GatewayDecisions.h"
#include "gateway/GatewayProcessing.h"
#include "gateway/GatewaySendTimes.h"
#include "gateway/RSSDupeCheckSpotSource.h"
#include "gateway/SpotliteSubmitter.h"
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "spots/SpotFilter.h"
#include "spots/SpotList.h"
#include "support/FixedClock.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotFixtures.h"
#include "support/SpotliteAnswers.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"
#include "util/NumberHelpers.h"
#include "util/RadioHelpers.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <climits>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;
using Request = TestHttpServer::Request;

namespace {

// Runs batches of RBN spots through PerformGatewayProcessing and checks which are posted, which
// are refused and under what rule. Small SpotOf descriptions become spot collections and an RSS
// feed; a Fixture joins the gateway to a local web server, a temporary folder and a clock that
// stands still. A test changes the fixture's controls, feed, window spots or server answers, calls
// run, and then compares the posts the server received with the event log, the gateway spot log
// and the decision lines. The fixture's state lasts between two runs, so a second batch meets the
// send times and settings the first one left.
const QDateTime Now(QDate(2026, 12, 18), QTime(10, 0, 0));
// The & and the = have to be escaped in a form body, so the password has two spellings. The last
// test therefore searches the logs for the plain text and for Top%26Secret%3D1.
const QString Password = QStringLiteral("Top&Secret=1");
const QString Sent = QStringLiteral("The spot was sent successfully!");

// One spot of a station on a frequency, as a feed or the RBN stream gives it.
struct SpotOf {
    QString station;
    float mhz;
    // One minute is the default age, so a spot without an age of its own is from 09:59, well
    // inside the 30 minutes in which a duplicate counts.
    int minutesAgo = 1;
    // Decides three things in MakeSpotOf: the origin, the match to an alert and the type "CQ". The
    // gateway passes over a spot that lacks one of them.
    bool rbn = false;
    // A spot of FT8 or FT4 has no speed; its S/N may be below 0.
    QString mode = QStringLiteral("CW");
    float signal = 14;
};

// The local and the UTC time come from one instant, counted back from Now. The spot key is built
// from the base callsign, so G4ABC and G4ABC/P on the same frequency get the same key.
SpotPtr MakeSpotOf(const SpotOf& of, const QString& id) {
    const QString base = GetBaseCallsign(of.station);
    const QDateTime when = Now.addSecs(-60 * of.minutesAgo);
    return MakeSpot({.BandInMhz = GetBandFromFrequency(of.mhz),
                     .FrequencyInMhz = of.mhz,
                     .FrequencyString = SingleToText(of.mhz),
                     .ID = id,
                     .IsMatchedToAlert = of.rbn,
                     .Origin = of.rbn ? SpotOrigin::RBN : SpotOrigin::Sotawatch,
                     .LocalDateAndTime = when,
                     .ModeString = of.mode,
                     .SignalToNoiseRatio = of.signal,
                     .Speed = IsDigitalSkimmerMode(of.mode) ? 0.0f : 20.0f,
                     .SpotKey = MakeSpotKey(base, of.mhz),
                     .Spotter = QStringLiteral("DL8LAS"),
                     .SpotTypeString = of.rbn ? QStringLiteral("CQ") : QString(),
                     .Station = of.station,
                     .stationBaseCallsign = base,
                     .SummitDesignator = QStringLiteral("G/LD-001"),
                     .UTCDateTime = when.toUTC(),
                     .UTCTime = when.toUTC().toString(QStringLiteral("hh:mm"))});
}

// New alert-matched RBN CQ spots, in the order given.
SpotCollection RBNSpots(const QList<SpotOf>& spots) {
    SpotCollection collection;
    int id = 0;
    for (SpotOf of : spots) {
        // Set on a copy, which is why the loop takes its element by value. Callers may leave the
        // flag out and still get spots that the gateway considers.
        of.rbn = true;
        AddSpotToCollection(MakeSpotOf(of, QStringLiteral("rbn") + QString::number(++id)), collection);
    }
    return collection;
}

// The spots keep the order given, and the tests list them newest first. The gateway relies on that
// order, as it ends its duplicate search at the first spot that is too old.
SpotCollection SotawatchSpots(const QList<SpotOf>& spots) {
    SpotCollection collection;
    int id = 0;
    for (const SpotOf& of : spots)
        AddSpotToCollection(MakeSpotOf(of, QStringLiteral("sw") + QString::number(++id)), collection);
    return collection;
}

// An RSS spot feed of the spots, newest first.
QByteArray Feed(const QList<SpotOf>& spots) {
    // Called with an empty list this still gives a well-formed feed, only without items. That
    // stands for a service which answers but has no spots, as opposed to one that cannot be
    // reached.
    QByteArray feed = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\">\n<channel>\n"
                      "<lastBuildDate>Fri, 18 Dec 2026 10:00:00 GMT</lastBuildDate>\n";
    for (const SpotOf& of : spots) {
        // The age is turned into UTC because the date is written with "GMT" behind it. The C
        // locale keeps the day and month names English whatever the machine's language is.
        const QDateTime when = Now.addSecs(-60 * of.minutesAgo).toUTC();
        feed += "<item>\n<title>" + of.station.toUtf8() + " on G/LD-001 - " + SingleToText(of.mhz).toUtf8() +
                " cw</title>\n<pubDate>" +
                QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toUtf8() +
                " GMT</pubDate>\n<description>CQ. Posted by M0XYZ</description>\n</item>\n";
    }
    return feed + "</channel>\n</rss>\n";
}

// A feed that shows Sotawatch is there, without a spot of the stations the tests post.
const QList<SpotOf> OtherActivity{{QStringLiteral("OK1ABC"), 3.56f}};

// The gateway with its real parts: Spotlite and the RSS feed on one local server, a fresh
// application folder, the clock standing at 10:00 on 18 December 2026.
struct Fixture {
    // Members are built in the order they are declared, and the order matters here. The submitter
    // and the feed reader are given the settings, and the context is given nearly all the members
    // before it, so they have to stand above it.
    TempAppFolder folder;
    FixedClock clock{Now};
    TestHttpServer server;
    HiddenSettings settings;
    SpotliteSubmitter submitter{settings};
    RSSDupeCheckSpotSource rss{settings};
    Controls controls;
    RecordingSoundPlayer sound;
    TextCollection excluded;
    SpotCollection current;
    GatewaySendTimes sendTimes;
    GatewayDecisionLog decisionLog;
    // Tests set this while a batch is running, from a timer or on a request, to act as the window
    // being closed. The gateway sees the change through the context.
    bool closing = false;
    // Holds on to the members themselves and not to copies. That is why a test may change the
    // controls, the window's spots or the closing flag after the fixture is built and the next run
    // acts on it.
    GatewayContext context{controls, excluded, current, sendTimes, 2, closing, submitter, rss, sound, decisionLog};

    Fixture() {
        settings.prvURLSpotliteSubmit = server.url(QString::fromLatin1(spotlite::Path));
        settings.prvURLRSSFeed = server.url(QStringLiteral("/RssFeed"));
        settings.prvRBNConnectionTimeout = 2;
        // One server plays both services and tells them apart by the path. The answers are looked
        // up at each request, so a test can replace feed or spotlite after construction; with no
        // spotlite function set, a post is accepted.
        server.setHandler([this](const Request& request) {
            if (request.pathOnly() == spotlite::Path)
                return spotlite ? spotlite(request) : spotlite::Accepted(request);
            return Answer::page(feed, "application/rss+xml");
        });
        // The feed must hold at least one spot. The window starts out empty, and when the feed is
        // empty as well the gateway ends the batch instead of posting.
        feed = Feed(OtherActivity);
        // The box has three values: 1 is ticked, while 0 and the greyed 2 both leave the gateway
        // off. Together with a login and a password this is the least that lets a batch start.
        controls.chkRBNSendAllSpotsToSotawatch = 1;
        controls.txtSotawatchLogin = QStringLiteral("G4XYZ");
        controls.txtSotawatchPassword = Password;
        folder.write(QStringLiteral("ding.wav"), "RIFF");
    }

    // Returns what the gateway returns: -1 when it worked through the batch, even if each spot was
    // refused or the post failed, 0 when it stopped in its preparation or because the window
    // closed, and -200 when another send did not finish. The result alone does not tell whether a
    // spot was posted, so tests also look at posted() or decisions().
    int run(const SpotCollection& spots, int delay = 0, int minimumSeconds = 5, bool playOnSent = false,
            bool playOnDupe = false) {
        return PerformGatewayProcessing(context, spots, dupeAge, delay, minimumSeconds, QStringLiteral("ding.wav"),
                                        playOnSent, playOnDupe, errString);
    }

    QList<Request> posts() const { return server.requestsFor(spotlite::Path); }
    // The stations in the order their posts reached the server, read from the form bodies. A
    // failed post is listed too, since it was received.
    QStringList posted() const {
        QStringList stations;
        for (const Request& request : posts())
            stations.append(spotlite::FormValue(request.body, "actCallsign"));
        return stations;
    }
    // The event log's messages without their time stamps.
    QStringList eventLog() const {
        // Each line is cut behind its first colon followed by a blank. Later ones belong to the
        // message and stay, as in "status -600: Submission failed".
        QStringList messages;
        for (const QString& line : QString::fromUtf8(folder.read(QStringLiteral("TarnlightEventLog.txt")))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            messages.append(line.mid(line.indexOf(QStringLiteral(": ")) + 2));
        return messages;
    }
    // The gateway's own lines, without "PerformGatewayProcessing - " and the spot texts after ":".
    QStringList gatewayLines() const {
        // Only the prefix of 27 characters is cut. A line that ends with a spot's text still
        // carries it, so tests append that text to the expected line or compare just the
        // beginning.
        QStringList lines;
        for (QString line : eventLog())
            if (line.startsWith(QStringLiteral("PerformGatewayProcessing - ")))
                lines.append(line.mid(27));
        return lines;
    }
    QStringList gatewayLogLines() const {
        return QString::fromUtf8(folder.read(QStringLiteral("GatewaySpotLog.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // The gateway spot log's entries of spots and their explanations, without the decision lines.
    QStringList gatewayLog() const {
        QStringList lines = gatewayLogLines();
        // The decision lines are taken out so that the positions in an entry stay fixed: for a
        // refused spot, 0 is the explanation, 1 the spot and 2 the dashes.
        lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("DECISION|")); });
        return lines;
    }
    // The decisions, oldest first, each as "<station> <verdict>: <rule>".
    QStringList decisions() const {
        QStringList decided;
        for (const QString& line : gatewayLogLines()) {
            GatewayDecision decision;
            // The program's own reader picks out the decision lines, so entries of spots and their
            // explanations drop out here. Time, frequency and detail are left aside; a result
            // reads "G4ABC posted: all checks passed".
            if (ReadGatewayDecisionLine(line, decision))
                decided.append(decision.station + u' ' + decision.verdict + QStringLiteral(": ") + decision.rule);
        }
        return decided;
    }

    // The age in minutes up to which an existing spot can make a new one a duplicate. The tables
    // lean on this value: a spot 29 minutes old still counts, one of 31 does not.
    int dupeAge = 30;
    QByteArray feed;
    // Left empty, posts are accepted. A test that needs a refusal, a late answer or a server error
    // puts its own function here.
    std::function<Answer(const Request&)> spotlite;
    QString errString;
};

const QString S41 = QStringLiteral(" -").repeated(41);

} // namespace

// Qt Test keeps table values in QVariant, so a list of SpotOf can be a column only once its type
// is declared to the meta-type system. The macro has to stand outside any namespace and before the
// first use.
Q_DECLARE_METATYPE(QList<SpotOf>)

class TestGatewayProcessing : public QObject {
    Q_OBJECT

private slots:
    void preparation_stopsWithoutAWord_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("spots");
        QTest::newRow("gateway off") << 0 << QStringLiteral("G4XYZ") << Password << true;
        QTest::newRow("gateway greyed") << 2 << QStringLiteral("G4XYZ") << Password << true;
        // A login made of blanks only counts as no login.
        QTest::newRow("login of blanks") << 1 << QStringLiteral("  ") << Password << true;
        QTest::newRow("no password") << 1 << QStringLiteral("G4XYZ") << QString() << true;
        QTest::newRow("no spots") << 1 << QStringLiteral("G4XYZ") << Password << false;
    }
    void preparation_stopsWithoutAWord() {
        QFETCH(int, box);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, spots);
        Fixture f;
        f.controls.chkRBNSendAllSpotsToSotawatch = box;
        f.controls.txtSotawatchLogin = login;
        f.controls.txtSotawatchPassword = password;
        // Switched off on purpose. A batch that got beyond the preparation would switch it on, so
        // finding it still 0 afterwards shows that the gateway stopped before that step.
        f.controls.chkRBNFilterDuplicateSpots = 0;
        QCOMPARE(f.run(spots ? RBNSpots({{QStringLiteral("G4ABC"), 14.062f}}) : SpotCollection()), 0);
        QCOMPARE(f.server.connections(), 0);
        // The sound file is the fixture's own. Nothing else in the folder means that neither the
        // event log nor the gateway spot log was written.
        QCOMPARE(f.folder.files(), QStringList{QStringLiteral("ding.wav")});
        QCOMPARE(f.controls.chkRBNFilterDuplicateSpots.value(), 0);
    }

    void duplicateFilteringOff_isSwitchedOnAndThatBatchDropped_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("period");
        QTest::newRow("box unticked") << 0 << QStringLiteral("10");
        QTest::newRow("period 0") << 1 << QStringLiteral("0");
        // The period has to be a whole number of minutes, at least 1. "0.9" and "ten" do not
        // convert to an integer and give 0, so they are handled like the period 0.
        QTest::newRow("period below a minute") << 1 << QStringLiteral("0.9");
        QTest::newRow("period not a number") << 1 << QStringLiteral("ten");
        QTest::newRow("both") << 0 << QStringLiteral("-3");
    }
    void duplicateFilteringOff_isSwitchedOnAndThatBatchDropped() {
        QFETCH(int, box);
        QFETCH(QString, period);
        Fixture f;
        f.controls.chkRBNFilterDuplicateSpots = box;
        f.controls.txtDuplicateSpotFilteringPeriod = period;
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}})), 0);
        QCOMPARE(f.controls.chkRBNFilterDuplicateSpots.value(), 1);
        // A usable period stays as the user wrote it, and others are replaced by 10. In the row
        // "box unticked" the text "10" is kept; in the row "both", "-3" becomes "10".
        QCOMPARE(f.controls.txtDuplicateSpotFilteringPeriod.value(),
                 period.toInt() >= 1 ? period : QStringLiteral("10"));
        QCOMPARE(f.server.connections(), 0);
        QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4ABC refused: batch aborted because RBN duplicate "
                                                           "filtering had to be switched on")});

        // The dropped batch leaves nothing behind that blocks its spots. The filter is on now, so
        // the same spot goes through on the second run.
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}})), -1);
        QCOMPARE(f.posted(), QStringList{QStringLiteral("G4ABC")});
    }

    void sentSpot_logsEachStepAndItsSendTime() {
        Fixture f;
        SpotCollection spots = RBNSpots({{QStringLiteral("G4ABC/P"), 14.062f}});
        // Taken before the run, because the gateway writes into the spots it handles. Item counts
        // from 1.
        const QString spotText = SpotToDelimitedText(spots.Item(1), QStringLiteral("|"));
        QCOMPARE(f.run(spots), -1);
        // The whole list is compared, so an added, missing or moved log line fails the test. The
        // window holds no spots here, and the post still goes out because the feed shows another
        // station's activity.
        QCOMPARE(f.gatewayLines(),
                 QStringList({QStringLiteral("Begin processing alert matched spot for G4ABC/P (BaseCallsign=G4ABC):") +
                                  spotText,
                              QStringLiteral("No current Sotawatch spots"),
                              QStringLiteral("About to call SendRBNSpotToSotawatch& to send the spot."),
                              QStringLiteral("SendRBNSpotToSotawatch& returned status -1"), Sent}));
        QCOMPARE(f.posted(), QStringList{QStringLiteral("G4ABC/P")});
        QCOMPARE(spotlite::FormValue(f.posts().at(0).body, "comments"),
                 QStringLiteral("CQ CQ at 20 wpm. S/N=14 dB at DL8LAS {Via Cairnlink}"));
        QCOMPARE(f.sendTimes.Count(), 1);
        // The send time is kept under the base callsign: the post was for G4ABC/P and is found as
        // G4ABC. A later spot of the station under another suffix is therefore held back too.
        QCOMPARE(f.sendTimes.LastSent(QStringLiteral("G4ABC"), false), Now);
        QCOMPARE(f.gatewayLog().last(), QStringLiteral("Spot submission succeeded."));
        // The decision is the last line written for a spot, after its entry and the outcome of the
        // submission.
        QCOMPARE(f.gatewayLogLines().last(),
                 QStringLiteral("DECISION|2026-12-18T10:00:00Z|G4ABC/P|14062.0|posted|all checks passed|status -1"));
        QCOMPARE(f.errString, QString());
    }

    void onlyAlertMatchedCQSpotsOfRBN_areConsidered() {
        Fixture f;
        SpotCollection spots = RBNSpots({{QStringLiteral("G4AAA"), 14.062f},
                                         {QStringLiteral("G4BBB"), 14.062f},
                                         {QStringLiteral("G4CCC"), 14.062f},
                                         {QStringLiteral("G4DDD"), 14.062f}});
        // Each of the first three spots breaks one condition and keeps the others, so each
        // condition is tested by itself. The fourth shows that blanks around the type and its
        // letter case do not matter.
        spots.Item(1)->SpotTypeString = QStringLiteral("BEACON");
        spots.Item(2)->IsMatchedToAlert = false;
        spots.Item(3)->Origin = SpotOrigin::Sotawatch;
        spots.Item(4)->SpotTypeString = QStringLiteral(" cq ");
        QCOMPARE(f.run(spots), -1);
        QCOMPARE(f.posted(), QStringList{QStringLiteral("G4DDD")});
        // The three spots passed over leave no decision line. A refusal is recorded only for a
        // spot that the gateway took up.
        QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4DDD posted: all checks passed")});
    }

    void excludedActivator_isNeverPosted() {
        Fixture f;
        // The list holds the base callsign, which is what the gateway looks up. EA8/G4ABC/P is
        // therefore caught by the entry G4ABC, with its prefix and suffix.
        f.excluded.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        SpotCollection spots = RBNSpots({{QStringLiteral("EA8/G4ABC/P"), 14.062f}, {QStringLiteral("M0AAA"), 7.032f}});
        QCOMPARE(f.run(spots), -1);
        QCOMPARE(f.posted(), QStringList{QStringLiteral("M0AAA")});
        QCOMPARE(f.gatewayLines().at(1), QStringLiteral("Activator is an excluded activator:G4ABC"));
        const QStringList log = f.gatewayLog();
        QCOMPARE(log.at(0), QStringLiteral(" - - - The following spot not submitted because activator is excluded "
                                           "from spotting - - -"));
        QVERIFY(log.at(1).contains(QStringLiteral("EA8/G4ABC/P")));
        QCOMPARE(log.at(2), S41);
        // The line of dashes is also stored in the spot itself, as the line that is to follow it.
        QCOMPARE(spots.Item(1)->LogLineFollowing, S41);
        QCOMPARE(f.decisions(), QStringList({QStringLiteral("EA8/G4ABC/P refused: excluded activator"),
                                             QStringLiteral("M0AAA posted: all checks passed")}));
    }

    void digitalSpots_areSentOnlyWithTheirBox_data() {
        QTest::addColumn<int>("box");
        QTest::newRow("box unticked") << 0;
        QTest::newRow("box ticked") << 1;
    }
    void digitalSpots_areSentOnlyWithTheirBox() {
        QFETCH(int, box);
        Fixture f;
        f.controls.chkPostDigitalRBNSpots = box;
        // An FT8 spot with a negative signal goes first and a CW spot second. The CW spot must be
        // posted in both rows, which shows that a refused digital spot does not end the batch.
        SpotCollection spots = RBNSpots({{QStringLiteral("G4ABC/P"), 14.074f, 1, true, QStringLiteral("FT8"), -12},
                                         {QStringLiteral("M0AAA"), 7.032f}});
        QCOMPARE(f.run(spots), -1);
        if (box == 0) {
            QCOMPARE(f.posted(), QStringList{QStringLiteral("M0AAA")});
            QCOMPARE(f.gatewayLines().at(1),
                     QStringLiteral("Spot not submitted because sending FT8/FT4 spots is switched off:G4ABC"));
            QCOMPARE(f.gatewayLog().at(0), QStringLiteral(" - - - The following spot not submitted because FT8/FT4 "
                                                          "spots are not sent - - -"));
            QCOMPARE(f.gatewayLogLines().filter(QStringLiteral("G4ABC/P|14074.0|refused")),
                     QStringList{QStringLiteral("DECISION|2026-12-18T10:00:00Z|G4ABC/P|14074.0|refused|FT8/FT4 spots "
                                                "not sent|FT8 spots are sent only with \"Send Alert-matched FT8/FT4 "
                                                "Spots Too\" ticked")});
            return;
        }
        QCOMPARE(f.posted(), QStringList({QStringLiteral("G4ABC/P"), QStringLiteral("M0AAA")}));
        const QByteArray digital = f.posts().at(0).body;
        // The form carries the mode "data" and names FT8 in the comment instead. The comment has
        // no speed, and the minus sign of -12 dB must survive.
        QCOMPARE(spotlite::FormValue(digital, "mode"), QStringLiteral("data"));
        QCOMPARE(spotlite::FormValue(digital, "comments"), QStringLiteral("FT8 at -12 dB {Via Cairnlink}"));
        QCOMPARE(spotlite::FormValue(f.posts().at(1).body, "comments"),
                 QStringLiteral("CQ CQ at 20 wpm. S/N=14 dB at DL8LAS {Via Cairnlink}"));
        QCOMPARE(f.decisions(), QStringList({QStringLiteral("G4ABC/P posted: all checks passed"),
                                             QStringLiteral("M0AAA posted: all checks passed")}));
    }

    void currentSotawatchSpots_decideADuplicate_data() {
        QTest::addColumn<QList<SpotOf>>("current");
        QTest::addColumn<bool>("dupe");
        QTest::addColumn<QString>("line");
        const QString g = QStringLiteral("G4ABC");
        const QString duplicate = QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch:");
        const QString tooOld = QStringLiteral("Exit dupe check loop, no dupe found and remainder of existing spots are "
                                              "too old to be dupes.");
        // The comparison is by rounded kHz: 14062.1 and 14062.0 both give 14062, so the spots are
        // duplicates although their frequencies differ.
        QTest::newRow("same station and kHz") << QList<SpotOf>{{g, 14.0621f, 5}} << true << duplicate;
        QTest::newRow("portable call of the same station")
            << QList<SpotOf>{{g + QStringLiteral("/P"), 14.062f, 5}} << true << duplicate;
        // The station's newest spot decides. It was on 7 MHz two minutes ago, so coming back to 14
        // MHz is news, even though a spot on the same kHz is only ten minutes old.
        QTest::newRow("another band newer than a same-kHz spot")
            << QList<SpotOf>{{g, 7.032f, 2}, {g, 14.062f, 10}} << false
            << QStringLiteral("Spotted station has changed bands from 7 at 09:58z to 14 at 09:59z, this isn't a dupe.");
        // A spot on another kHz of the same band does not end the search. The loop goes on to the
        // older spot at 14.062 and finds the duplicate there.
        QTest::newRow("another kHz on the band, then the same kHz")
            << QList<SpotOf>{{g, 14.065f, 2}, {g, 14.062f, 10}} << true << duplicate;
        // At 31 minutes the spot is past the limit of 30, and the search ends there. M0AAA in
        // front of it is recent but another station, so it settles nothing.
        QTest::newRow("the same kHz too long ago")
            << QList<SpotOf>{{QStringLiteral("M0AAA"), 7.1f, 3}, {g, 14.062f, 31}} << false << tooOld;
        // An empty text means that no particular log line is expected, and the search for one is
        // skipped below.
        QTest::newRow("another station on the kHz")
            << QList<SpotOf>{{QStringLiteral("G4ABD"), 14.062f, 1}} << false << QString();
    }
    void currentSotawatchSpots_decideADuplicate() {
        QFETCH(QList<SpotOf>, current);
        QFETCH(bool, dupe);
        QFETCH(QString, line);
        Fixture f;
        f.current = SotawatchSpots(current);
        // The feed shows nothing of the station: only the spots the window holds can find the duplicate.
        f.feed = Feed(OtherActivity);
        // The sound for a duplicate is switched on and the one for a sent spot is not, so the
        // count of sounds played must be 1 exactly when the spot is a duplicate.
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}}), 0, 5, false, true), -1);
        QCOMPARE(f.posted().size(), dupe ? 0 : 1);
        QCOMPARE(f.sound.played.size(), dupe ? 1 : 0);
        if (!line.isEmpty()) {
            const QStringList lines = f.gatewayLines();
            QVERIFY2(
                std::any_of(lines.cbegin(), lines.cend(), [&line](const QString& l) { return l.startsWith(line); }),
                qPrintable(lines.join(u'\n')));
        }
        if (dupe) {
            const QStringList log = f.gatewayLog();
            // The six lines are dashes, the refused spot, the reason, the heading, the spot it
            // repeats and dashes again. The final check against the feed writes a shorter entry of
            // three lines.
            QCOMPARE(log.size(), 6);
            QCOMPARE(log.at(0), QStringLiteral(" -").repeated(26));
            QCOMPARE(log.at(2), QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch."));
            QCOMPARE(log.at(3), QStringLiteral("This is the duplicate spot:"));
            QCOMPARE(log.at(5), QStringLiteral(" -").repeated(26));
        }
        QCOMPARE(f.decisions(), QStringList{dupe ? QStringLiteral("G4ABC refused: duplicate on Sotawatch")
                                                 : QStringLiteral("G4ABC posted: all checks passed")});
    }

    void dupeAgeBelowAMinute_countsAs30Minutes() {
        Fixture f;
        f.dupeAge = 0;
        // At 29 minutes the spot is a duplicate only if the age 0 is replaced by 30. Taken as it
        // stands, 0 would make the spot too old and the new one would be posted.
        f.current = SotawatchSpots({{QStringLiteral("G4ABC"), 14.062f, 29}});
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}})), -1);
        QVERIFY(f.posted().isEmpty());
        QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4ABC refused: duplicate on Sotawatch")});
    }

    void finalCheck_againstTheFeed_data() {
        QTest::addColumn<QList<SpotOf>>("feed");
        QTest::addColumn<QString>("refusal");
        const QString g = QStringLiteral("G4ABC");
        const QString nearby = QStringLiteral("Spot not submitted because the activator changed frequency by less than "
                                              "1 kHz as per RSS spots.");
        QTest::newRow("same station and kHz")
            << QList<SpotOf>{{g, 14.0634f}} << QStringLiteral("Duplicate RSS spot found.");
        // 14063.4 rounds to 14063 and 14063.8 to 14064, so this is no duplicate by rounded kHz.
        // The second rule catches it because the distance itself, 0.4 kHz, is below 1.
        QTest::newRow("0.4 kHz away, another rounded kHz") << QList<SpotOf>{{g, 14.0638f}} << nearby;
        QTest::newRow("0.4 kHz away behind another station")
            << QList<SpotOf>{{QStringLiteral("M0AAA"), 14.0638f}, {g, 14.0638f}} << nearby;
        // Exactly 1.0 kHz is far enough, above as well as below: the rule refuses only a change of
        // less than 1 kHz.
        QTest::newRow("1.0 kHz away") << QList<SpotOf>{{g, 14.0644f}} << QString();
        QTest::newRow("1.0 kHz away below") << QList<SpotOf>{{g, 14.0624f}} << QString();
        // As in the check of the window's spots, the newest spot of the station decides. It is on
        // 7 MHz, so the older one 0.4 kHz away no longer counts.
        QTest::newRow("another band first") << QList<SpotOf>{{g, 7.032f}, {g, 14.0638f, 2}} << QString();
        QTest::newRow("near but too old") << QList<SpotOf>{{g, 14.0638f, 31}} << QString();
    }
    void finalCheck_againstTheFeed() {
        QFETCH(QList<SpotOf>, feed);
        QFETCH(QString, refusal);
        Fixture f;
        // The window holds only another station, so the first check finds nothing and a refusal
        // can come from the feed alone.
        f.current = SotawatchSpots(OtherActivity);
        f.feed = Feed(feed);
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.0634f}})), -1);
        QCOMPARE(f.server.requestsFor("/RssFeed").size(), 1);
        QCOMPARE(f.posted().size(), refusal.isEmpty() ? 1 : 0);
        if (!refusal.isEmpty()) {
            QCOMPARE(f.gatewayLines().last(), refusal);
            QCOMPARE(f.gatewayLog().size(), 3);
            QVERIFY(f.gatewayLog().at(0).contains(QStringLiteral("The following spot not submitted because")));
        }
        // The expected rule follows from the expected log text: none means posted, one starting
        // with "Duplicate" means the duplicate rule, and the other is the 1 kHz rule.
        const QString rule = refusal.isEmpty() ? QStringLiteral("posted: all checks passed")
                             : refusal.startsWith(QStringLiteral("Duplicate"))
                                 ? QStringLiteral("refused: duplicate on Sotawatch")
                                 : QStringLiteral("refused: 1 kHz rule");
        QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4ABC ") + rule});
    }

    void noFeed_stillSendsWhenTheWindowHoldsSotawatchSpots() {
        Fixture f;
        // One spot in the window is enough to show that Sotawatch has been read. The gateway then
        // posts although the final check has nothing to compare with; with the window empty as
        // well, the next test expects the batch to end.
        f.current = SotawatchSpots(OtherActivity);
        f.feed = Feed({});
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}})), -1);
        QVERIFY(f.gatewayLines().contains(
            QStringLiteral("No spots received from Sotawatch via RSS, so can't do final dupe check.")));
        QCOMPARE(f.posted().size(), 1);
    }

    void noSotawatchSpotsAtAll_endTheBatch_data() {
        QTest::addColumn<bool>("feedAnswers");
        QTest::newRow("empty feed") << true;
        QTest::newRow("feed unreachable") << false;
    }
    void noSotawatchSpotsAtAll_endTheBatch() {
        QFETCH(bool, feedAnswers);
        Fixture f;
        // The window's spots come from Twitter, the final check reads the feed: the log names both.
        f.controls.optSotawatchSource = int(SotawatchSource::TwitterSearch);
        f.feed = Feed({});
        if (!feedAnswers)
            f.settings.prvURLRSSFeed = QStringLiteral("http://127.0.0.1:1/RssFeed");
        // The batch ends early, yet the result is -1 as for one that was completed. Only the log
        // and the decisions show the difference.
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}, {QStringLiteral("M0AAA"), 7.032f}})), -1);
        QCOMPARE(f.posted(), QStringList());
        QCOMPARE(f.gatewayLines().last(), QStringLiteral("NO spots received from Sotawatch via RSS OR Twitter. This is "
                                                         "a big problem. Gateway processing aborted."));
        // Processing begins for the first spot only. The second is never looked at but still gets
        // its decision line, so no spot of an aborted batch goes without a record.
        QCOMPARE(f.gatewayLines().filter(QStringLiteral("Begin processing")).size(), 1);
        QCOMPARE(f.gatewayLog().at(0), QStringLiteral(" - - - The following spot not submitted because NO Sotawatch "
                                                      "spots are available for dupe checking - - -"));
        // The spot the batch ended with and the one left both have their decision.
        const QString aborted = QStringLiteral(" refused: batch aborted because no Sotawatch spots are available");
        QCOMPARE(f.decisions(), QStringList({QStringLiteral("G4ABC") + aborted, QStringLiteral("M0AAA") + aborted}));
    }

    void twoSpotsOfOneStationInOneBatch_onlyTheFirstIsPosted() {
        Fixture f;
        // The two frequencies are 8 kHz apart, so neither the duplicate rule nor the 1 kHz rule
        // applies. What refuses the second spot is the send time recorded for the first; the clock
        // stands still, hence 0 seconds.
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}, {QStringLiteral("G4ABC"), 14.07f}})), -1);
        QCOMPARE(f.posted(), QStringList{QStringLiteral("G4ABC")});
        QCOMPARE(f.gatewayLines().last(), QStringLiteral("Spot not sent because the gateway sent a spot for the same "
                                                         "station 0 seconds ago (min sec for respot=5)."));
        QCOMPARE(f.decisions(), QStringList({QStringLiteral("G4ABC posted: all checks passed"),
                                             QStringLiteral("G4ABC refused: repeat within the minimum")}));
    }

    void repeatTest_countsTheDelayToo_data() {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("sent");
        // The last post must be at least the minimum plus the delay ago. With 5 and 2 that is 7
        // seconds, so 6 is refused and 7 is sent.
        QTest::newRow("6 s ago, delay 2 and minimum 5") << 6 << 2 << 5 << false;
        QTest::newRow("7 s ago, delay 2 and minimum 5") << 7 << 2 << 5 << true;
        QTest::newRow("minimum below 5 counts as 5") << 4 << 0 << 1 << false;
        // If -2 were added as it is, the limit would be 3 and a post 4 seconds ago would let the
        // spot through. Counted as 0 it leaves the limit at 5.
        QTest::newRow("a negative delay counts as none") << 4 << -2 << 5 << false;
        QTest::newRow("a minute ago") << 60 << 0 << 15 << true;
        // INT_MAX + 1 does not fit into 32 bits. A sum that wrapped to a negative number would let
        // the spot through, so the refusal shows that the addition is done in a wider type or
        // limited.
        QTest::newRow("a minimum beyond the 32-bit sum with the delay") << 60 << 1 << INT_MAX << false;
    }
    void repeatTest_countsTheDelayToo() {
        QFETCH(int, secondsAgo);
        QFETCH(int, delay);
        QFETCH(int, minimum);
        QFETCH(bool, sent);
        Fixture f;
        // The send time is entered directly, which gives the test its exact age without a first
        // post.
        f.sendTimes.Record(QStringLiteral("G4ABC"), Now.addSecs(-secondsAgo), 3600, false);
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}}), delay, minimum), -1);
        QCOMPARE(f.posted().size(), sent ? 1 : 0);
        if (delay > 0)
            QVERIFY(f.gatewayLines().contains(QStringLiteral("Begin delay of ") + QString::number(delay) +
                                              QStringLiteral(" seconds before final dupe check using RSS")));
        if (!sent)
            QCOMPARE(f.gatewayLines().last(),
                     QStringLiteral("Spot not sent because the gateway sent a spot for the same station %1 seconds ago "
                                    "(min sec for respot=%2).")
                         .arg(secondsAgo)
                         .arg(std::max(minimum, 5)));
    }

    void sendInProgress_isAwaited_data() {
        QTest::addColumn<int>("answerAfterMs");
        QTest::addColumn<int>("result");
        QTest::newRow("it ends in time") << 300 << -1;
        QTest::newRow("it does not end") << 4000 << -200;
    }
    void sendInProgress_isAwaited() {
        QFETCH(int, answerAfterMs);
        QFETCH(int, result);
        Fixture f;
        // The login test's post is under way when the gateway comes to send.
        f.spotlite = [answerAfterMs](const Request& request) {
            // Only a post for a station other than G4ABC is slowed down. That holds the login
            // test's post open, while the gateway's own post for G4ABC is answered at once and
            // does not lengthen the test.
            Answer answer = spotlite::Failed(spotlite::BadAssociation);
            if (spotlite::FormValue(request.body, "actCallsign") != u"G4ABC")
                answer.delayMs = answerAfterMs;
            return answer;
        };
        int gatewayResult = 0;
        bool once = false;
        // The signal also comes for the posts the gateway makes later, so the once flag lets only
        // the first one start a batch. The timer of 0 ms puts the batch into the event loop, where
        // it runs after this handler has returned.
        connect(&f.server, &TestHttpServer::requestReceived, this, [&](const Request& request) {
            // Once the server has taken up the test's post, a check pass runs inside its wait.
            if (request.pathOnly() == spotlite::Path && !std::exchange(once, true))
                QTimer::singleShot(0, [&] {
                    gatewayResult =
                        f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}, {QStringLiteral("M0AAA"), 7.03f}}));
                });
        });
        RecordingMonitorView view;
        // Waits for its answer in an event loop, and the batch runs nested in that wait. The batch
        // has therefore ended by the time this call returns, and gatewayResult is set.
        TestSotawatchLogin(f.controls, f.submitter, view);

        QCOMPARE(gatewayResult, result);
        const QStringList lines = f.gatewayLines();
        QVERIFY(lines.contains(QStringLiteral("There is already a gateway send in progresss. Waiting...")));
        // The waiting ran out at the first spot, so processing began only once. Both spots are
        // still recorded as refused, with the reason that ended the batch.
        if (result == -200) {
            QCOMPARE(lines.last(), QStringLiteral("Timed out waiting for gateway send in progress to complete"));
            QCOMPARE(lines.filter(QStringLiteral("Begin processing")).size(), 1);
            const QString aborted =
                QStringLiteral(" refused: batch aborted because a send in progress did not complete");
            QCOMPARE(f.decisions(),
                     QStringList({QStringLiteral("G4ABC") + aborted, QStringLiteral("M0AAA") + aborted}));
        } else {
            QVERIFY(lines.contains(QStringLiteral("The gateway send that was in progress has now completed.")));
        }
    }

    void windowClosedDuringAPost_nothingMoreIsPosted() {
        Fixture f;
        // The flag is set when the server has received the post and before the gateway has its
        // answer. That post is still completed and recorded as posted; the flag takes effect
        // before the next spot.
        connect(&f.server, &TestHttpServer::requestReceived, this, [&f](const Request& request) {
            if (request.pathOnly() == spotlite::Path)
                f.closing = true;
        });
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}, {QStringLiteral("M0AAA"), 7.032f}})), 0);
        QCOMPARE(f.posted(), QStringList{QStringLiteral("G4ABC")});
        QCOMPARE(f.gatewayLines().filter(QStringLiteral("Begin processing")).size(), 1);
        QCOMPARE(f.decisions(),
                 QStringList({QStringLiteral("G4ABC posted: all checks passed"),
                              QStringLiteral("M0AAA refused: batch aborted because the window closed")}));
    }

    void windowClosedDuringTheDelay_thatSpotIsNotPosted() {
        Fixture f;
        // Fires 200 ms into the delay of one second, which works only because the gateway keeps
        // handling events while it waits. It must look at the flag again after the delay, or the
        // spot would still go out.
        QTimer::singleShot(200, [&f] { f.closing = true; });
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}}), 1), 0);
        QCOMPARE(f.posted(), QStringList());
        QCOMPARE(f.decisions(), QStringList{QStringLiteral("G4ABC refused: batch aborted because the window closed")});
    }

    void sounds_playOnSuccessAndOnDupeWhenAsked_data() {
        QTest::addColumn<bool>("dupe");
        QTest::addColumn<bool>("playOnSent");
        QTest::addColumn<bool>("playOnDupe");
        QTest::addColumn<bool>("played");
        QTest::newRow("sent, sound on success") << false << true << false << true;
        QTest::newRow("sent, sound on dupe only") << false << false << true << false;
        QTest::newRow("dupe, sound on dupe") << true << false << true << true;
        QTest::newRow("dupe, sound on success only") << true << true << false << false;
    }
    void sounds_playOnSuccessAndOnDupeWhenAsked() {
        QFETCH(bool, dupe);
        QFETCH(bool, playOnSent);
        QFETCH(bool, playOnDupe);
        QFETCH(bool, played);
        Fixture f;
        // The duplicate is put into the feed and not into the window, so the sound is tested for
        // the final check; the test of the window's spots covers the other place.
        if (dupe)
            f.feed = Feed({{QStringLiteral("G4ABC"), 14.062f}});
        f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}}), 0, 5, playOnSent, playOnDupe);
        QCOMPARE(f.sound.played.size(), played ? 1 : 0);
        if (played) {
            // The gateway is given the bare name ding.wav, and the player must get the full path
            // in the application folder. It must also be told not to wait, so that the sound does
            // not hold up the batch.
            QCOMPARE(f.sound.played.at(0).path, f.folder.file(QStringLiteral("ding.wav")));
            QCOMPARE(f.sound.played.at(0).waitUntilDone, false);
        }
    }

    void unknownOutcome_countsAsSent_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("no answer in time") << -200;
        QTest::newRow("an answer that neither confirms nor refuses") << -400;
        QTest::newRow("the server failed") << -1000;
    }
    // The post may be on Sotawatch: the next spot of the station within the minimum is not posted.
    void unknownOutcome_countsAsSent() {
        // The rows are three ways of not knowing: an answer 3000 ms late, a page that says neither
        // yes nor no, and status 503. In the first the server did receive the post, so sending
        // again could put the spot up twice.
        QFETCH(int, status);
        Fixture f;
        f.spotlite = [status](const Request& request) {
            switch (status) {
            case -200:
                return Answer::late(spotlite::Accepted(request).body, 3000);
            case -400:
                return Answer::page("<p>Thank you</p>");
            default:
                return Answer::withStatus(503, "busy");
            }
        };
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}}), 0, 15), -1);
        QVERIFY(f.gatewayLines().contains(
            QStringLiteral("The outcome of the post is unknown; it counts as sent for the minimum interval.")));
        QCOMPARE(f.decisions(),
                 QStringList{QStringLiteral("G4ABC outcome unknown, counted as sent: all checks passed")});
        // The time is kept just as for a confirmed post. A clear refusal such as a bad password
        // leaves none, as the failed send further down shows.
        QCOMPARE(f.sendTimes.LastSent(QStringLiteral("G4ABC"), false), Now);

        // Ten seconds are less than the minimum of 15. The new spot is 8 kHz away from the first,
        // so the repeat rule is the one that refuses it, and the server's count stays at 1.
        f.clock.advanceSeconds(10);
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.07f}}), 0, 15), -1);
        QCOMPARE(f.posts().size(), 1);
        QCOMPARE(f.decisions().last(), QStringLiteral("G4ABC refused: repeat within the minimum"));
    }

    // Every rule decides as it would, and nothing is posted; would-be posts hold back later spots of
    // their station in the dry run, but not a real post after it.
    void dryRun_decidesAndRecordsEverySpotAndPostsNothing() {
        Fixture f;
        f.controls.chkGatewayDryRun = 1;
        f.current = SotawatchSpots({{QStringLiteral("M0DUP"), 7.032f}});
        // One spot for each outcome: G4ABC would be posted, its second spot is a repeat, M0DUP is
        // already in the window on the same kHz, and M0AAA shows that the batch goes on after the
        // refusals.
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f},
                                 {QStringLiteral("G4ABC"), 14.07f},
                                 {QStringLiteral("M0DUP"), 7.032f},
                                 {QStringLiteral("M0AAA"), 7.03f}})),
                 -1);
        QCOMPARE(f.posts().size(), 0);
        QCOMPARE(f.decisions(), QStringList({QStringLiteral("G4ABC dry run, would post: all checks passed"),
                                             QStringLiteral("G4ABC refused: repeat within the minimum"),
                                             QStringLiteral("M0DUP refused: duplicate on Sotawatch"),
                                             QStringLiteral("M0AAA dry run, would post: all checks passed")}));
        // The would-be posts are remembered for the dry run only. Written to the file, they would
        // hold back real posts after a restart.
        QVERIFY(!QFile::exists(f.folder.file(QString::fromLatin1(GatewaySendTimes::FileName))));

        f.controls.chkGatewayDryRun = 0;
        // The clock has not moved since the dry run, so this post would be a repeat 0 seconds
        // later if the gateway mixed the would-be send times with the real ones.
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}})), -1);
        QCOMPARE(f.posted(), QStringList{QStringLiteral("G4ABC")});
    }

    void failedSend_logsItsReadableText_andKeepsNoSendTime() {
        Fixture f;
        f.spotlite = [](const Request&) { return spotlite::Failed(spotlite::BadPassword); };
        QCOMPARE(f.run(RBNSpots({{QStringLiteral("G4ABC"), 14.062f}})), -1);
        QCOMPARE(f.gatewayLines().mid(f.gatewayLines().size() - 2),
                 QStringList({QStringLiteral("SendRBNSpotToSotawatch& returned status -600"),
                              QStringLiteral("Submission failed, bad Sotawatch login info.")}));
        QCOMPARE(f.errString, QStringLiteral("Spot sumission failed, bad login info"));
        // Sotawatch refused the post, so nothing was put up and no send time is kept. The
        // station's next spot is not held back by the minimum interval.
        QCOMPARE(f.sendTimes.Count(), 0);
        // The rule and the outcome are separate fields: the spot passed the checks, and only the
        // post failed. The detail gives the status number together with its readable text.
        QVERIFY(f.gatewayLogLines().last().endsWith(QStringLiteral(
            "|post failed|all checks passed|status -600: Submission failed, bad Sotawatch login info.")));

        // Every log the gateway writes is free of the password.
        for (const QString& name : f.folder.files())
            QVERIFY2(!f.folder.read(name).contains(Password.toUtf8()) &&
                         !f.folder.read(name).contains(QUrl::toPercentEncoding(Password)),
                     qPrintable(name));
    }
};

// Runs the tests with a QCoreApplication, which gives the timers, the local server and the
// gateway's waits an event loop without needing a display.
QTEST_GUILESS_MAIN(TestGatewayProcessing)
#include "TestGatewayProcessing.moc"
