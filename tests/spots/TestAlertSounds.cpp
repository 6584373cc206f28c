// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "spots/AlertSounds.h"
#include "spots/QtSoundPlayer.h"
#include "spots/SpotFilter.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// The spot already in the list in the news cases.
SpotPtr listedSpot() {
    // The rows of the news table are measured against these values. The frequency is the same
    // float literal as in the "unchanged" row, so the two compare as exactly equal.
    return MakeSpot({.BandInMhz = 14,
                     .FrequencyInMhz = 14.062f,
                     .ID = "listed",
                     .ModeString = "CW",
                     .Station = "W6ABC",
                     .stationBaseCallsign = "W6ABC",
                     .SummitDesignator = "W6/CT-001"});
}

// The option runs from 0 (never) to 6 (every spot) in these cases. The window option is on from
// the start, so a case only has to minimise the view to see it restored.
SpotFilter soundFilter(int playSoundWhen) {
    SpotFilter filter;
    filter.PlaySoundWhen = static_cast<qint16>(playSoundWhen);
    filter.AlertSound = QStringLiteral("notify.wav");
    filter.ShowWindowOnAlert = true;
    return filter;
}

// The list as the check cycle hands it over: the new spots at the front of the older ones.
SpotCollection listWith(const SpotCollection& newSpots, const SpotCollection& older) {
    // The result holds the new spots as well as the older ones, so a news check has to tell a new
    // spot from its own entry in the list. With no older spots the list is just the new ones.
    SpotCollection all = newSpots;
    for (const SpotPtr& spot : older)
        all.Add(spot, spot->ID);
    return all;
}

} // namespace

// Checks when an alert sounds, which sound file is chosen and what the window does, by calling
// PlayAlertSounds with a recording player and a recording view in place of real ones. Qt Test runs
// each private slot as a case; where a slot has a twin ending in _data, the twin fills a table and
// the slot runs once per row, fetching the columns by name. The last two cases leave the recorders
// aside and give real files to QtSoundPlayer and WavDurationMs.
class TestAlertSounds : public QObject {
    Q_OBJECT

    // Every case plays from an application folder that holds the alert sound.
    struct Fixture {
        // No call passes this folder on, yet bare sound names are looked up in it, so it has to
        // exist for as long as the case plays sounds. Being declared first, it is also destroyed
        // last.
        TempAppFolder folder;
        RecordingSoundPlayer player;
        RecordingMonitorView view;
        // Four bytes will do, because with the recording player it only matters that the file
        // exists.
        Fixture() { folder.write("notify.wav", "RIFF"); }

        // The player keeps its records from call to call, so a case that plays several times
        // compares running totals. The case without a window calls PlayAlertSounds directly, since
        // this helper passes the view in each call.
        void play(const SpotCollection& newSpots, const SpotCollection& all, const SpotFilter& filter,
                  bool suppress = false, const TestSettings& tests = TestSettings()) {
            PlayAlertSounds(newSpots, all, filter, tests, &view, suppress, player);
        }
        QStringList playedNames() const {
            QStringList names;
            // Cuts off as many characters as the folder path has, without checking that the path
            // begins with it. The path has to end in its separator for "notify.wav" to remain, and
            // a sound from another folder would be cut in the wrong place.
            for (const auto& played : player.played)
                names.append(played.path.mid(folder.path().size()));
            return names;
        }
    };

private slots:
    void playAlertSounds_newsForEachOption_data() {
        QTest::addColumn<int>("option");
        // Tells whether listedSpot() stands in the list behind the new spot; without it the new
        // spot is alone there.
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("summit");
        QTest::addColumn<QString>("station");
        QTest::addColumn<float>("band");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<float>("mhz");
        QTest::addColumn<bool>("sounds");

        const QString summit = "W6/CT-001";
        // The summit is new, which does sound under option 1 in the next row, so the silence comes
        // from the option alone.
        QTest::newRow("never, even for a new summit") << 0 << true << "W6/CT-002"
                                                      << "W6ABC" << 14.f << "CW" << 14.062f << false;
        QTest::newRow("new summit: another summit") << 1 << true << "W6/CT-002"
                                                    << "W6ABC" << 14.f << "CW" << 14.062f << true;
        // Station, band, mode and frequency all differ from the listed spot, yet option 1 looks at
        // the summit only.
        QTest::newRow("new summit: summit already listed")
            << 1 << true << summit << "K6DEF" << 7.f << "SSB" << 7.2f << false;
        QTest::newRow("summit or station: another station")
            << 2 << true << summit << "K6DEF" << 14.f << "CW" << 14.062f << true;
        // The callsigns differ as text, W6ABC/P against W6ABC, but the suffix does not make
        // another station. Band, mode and frequency differ too and do not count for option 2.
        QTest::newRow("summit or station: same base callsign")
            << 2 << true << summit << "W6ABC/P" << 7.f << "SSB" << 7.2f << false;
        QTest::newRow("band: 14 to 7 MHz") << 3 << true << summit << "W6ABC" << 7.f << "CW" << 7.032f << true;
        // Mode and frequency change here while the band stays at 14, so option 3 has no news.
        QTest::newRow("band: within 14 MHz") << 3 << true << summit << "W6ABC" << 14.f << "SSB" << 14.285f << false;
        QTest::newRow("mode: CW to SSB") << 4 << true << summit << "W6ABC" << 14.f << "SSB" << 14.285f << true;
        QTest::newRow("mode: same mode, other frequency")
            << 4 << true << summit << "W6ABC" << 14.f << "CW" << 14.07f << false;
        // Floats near 14 lie about 0.000001 apart, so a step of 0.001 MHz is well within what the
        // comparison can tell apart.
        QTest::newRow("frequency: 1 kHz up") << 5 << true << summit << "W6ABC" << 14.f << "CW" << 14.063f << true;
        QTest::newRow("frequency: unchanged") << 5 << true << summit << "W6ABC" << 14.f << "CW" << 14.062f << false;
        QTest::newRow("every spot: a repeat") << 6 << true << summit << "W6ABC" << 14.f << "CW" << 14.062f << true;
        // With nothing else in the list there is nothing to compare with, so options 1 to 5 stay
        // silent even though the summit is not listed for any other spot. This keeps a first spot
        // in an empty list from sounding.
        for (int option = 1; option <= 5; ++option)
            QTest::addRow("option %d: alone in the list", option)
                << option << false << summit << "W6ABC" << 14.f << "CW" << 14.062f << false;
        // Option 6 compares nothing, so it sounds even here.
        QTest::newRow("every spot: alone in the list")
            << 6 << false << summit << "W6ABC" << 14.f << "CW" << 14.062f << true;
    }
    void playAlertSounds_newsForEachOption() {
        QFETCH(int, option);
        QFETCH(bool, listed);
        QFETCH(QString, summit);
        QFETCH(QString, station);
        QFETCH(float, band);
        QFETCH(QString, mode);
        QFETCH(float, mhz);
        QFETCH(bool, sounds);

        Fixture f;
        // Both start values differ from what an alert leaves behind: a minimised window can be
        // restored, and tab 2 can change to tab 0.
        f.view.minimized = true;
        f.view.tab = 2;
        const SpotCollection newSpots = SpotsOf({MakeSpot({.BandInMhz = band,
                                                           .FrequencyInMhz = mhz,
                                                           .ID = "new",
                                                           .ModeString = mode,
                                                           .Station = station,
                                                           .SummitDesignator = summit})});
        f.play(newSpots, listWith(newSpots, listed ? SpotsOf({listedSpot()}) : SpotCollection()), soundFilter(option));
        // Sound, restore and tab change go together: a silent row must also leave the window
        // minimised and on tab 2.
        QCOMPARE(f.playedNames(), sounds ? QStringList{"notify.wav"} : QStringList{});
        QCOMPARE(f.view.restores, sounds ? 1 : 0);
        QCOMPARE(f.view.tab, sounds ? 0 : 2);
    }

    void playAlertSounds_matchesMustComeFromOneListedSpot() {
        // The summit is listed for another station, the station for another summit, and the station
        // on this summit for another band: the station on this summit on this band is still news.
        Fixture f;
        // Each listed spot differs from the new one in a single field: station, summit or band. A
        // check that looked for each field anywhere in the list would find all three and wrongly
        // stay silent.
        const SpotCollection listed = SpotsOf({
            MakeSpot({.BandInMhz = 14, .ID = "other station", .Station = "K6DEF", .SummitDesignator = "W6/CT-001"}),
            MakeSpot({.BandInMhz = 14, .ID = "other summit", .Station = "W6ABC", .SummitDesignator = "W6/CT-002"}),
            MakeSpot({.BandInMhz = 7, .ID = "other band", .Station = "W6ABC", .SummitDesignator = "W6/CT-001"}),
        });
        const SpotCollection newSpots =
            SpotsOf({MakeSpot({.BandInMhz = 14, .ID = "new", .Station = "W6ABC", .SummitDesignator = "W6/CT-001"})});
        f.play(newSpots, listWith(newSpots, listed), soundFilter(3));
        QCOMPARE(f.player.played.size(), 1);
        // Option 2 leaves the band out, so the "other band" spot alone matches both summit and
        // station. The total stays at 1 from the call before.
        f.play(newSpots, listWith(newSpots, listed), soundFilter(2));
        QCOMPARE(f.player.played.size(), 1);
    }

    void playAlertSounds_twoNewSpotsOfOneSummitSeeEachOther() {
        Fixture f;
        const SpotCollection newSpots =
            SpotsOf({MakeSpot({.ID = "1", .Station = "W6ABC", .SummitDesignator = "W6/CT-009"}),
                     MakeSpot({.ID = "2", .Station = "K6DEF", .SummitDesignator = "W6/CT-009"})});
        // Both spots are new and there are no older ones. Under option 1 each finds its summit in
        // the other's entry, so neither is news.
        f.play(newSpots, newSpots, soundFilter(1));
        QVERIFY(f.player.played.isEmpty());
        // The stations differ, so under option 2 each spot is news to the other. Two spots with
        // news still make one sound, and it is started without waiting for its end.
        f.play(newSpots, newSpots, soundFilter(2));
        QCOMPARE(f.player.played.size(), 1);
        QVERIFY(!f.player.played[0].waitUntilDone);
    }

    void playAlertSounds_suppressUnlessTestMode_data() {
        QTest::addColumn<bool>("suppress");
        QTest::addColumn<int>("testMode1");
        QTest::addColumn<int>("testMode2");
        QTest::addColumn<bool>("sounds");
        QTest::newRow("not suppressed") << false << 0 << 0 << true;
        QTest::newRow("suppressed") << true << 0 << 0 << false;
        QTest::newRow("suppressed, test mode 1") << true << 1 << 0 << true;
        // The value -1 shows that test mode 2 does not have to be positive to lift the
        // suppression.
        QTest::newRow("suppressed, test mode 2") << true << 0 << -1 << true;
    }
    void playAlertSounds_suppressUnlessTestMode() {
        QFETCH(bool, suppress);
        QFETCH(int, testMode1);
        QFETCH(int, testMode2);
        QFETCH(bool, sounds);
        Fixture f;
        const SpotCollection all = SpotsOf({listedSpot()});
        // Option 6 sounds for a spot whatever the list holds, so silence in a row can only come
        // from the suppress flag.
        f.play(all, all, soundFilter(6), suppress,
               TestSettings{.TestMode1 = static_cast<qint16>(testMode1), .TestMode2 = static_cast<qint16>(testMode2)});
        QCOMPARE(f.player.played.size(), sounds ? 1 : 0);
    }

    void playAlertSounds_filterAppliesBoxesAndSpotSources() {
        Fixture f;
        const SpotCollection rbn = SpotsOf({MakeSpot({.ID = "rbn", .Origin = SpotOrigin::RBN, .Station = "W6ABC"})});
        const SpotCollection sotawatch = SpotsOf({MakeSpot({.ID = "sw", .Station = "K6DEF"})});
        SpotFilter filter = soundFilter(6);
        // Only this source is ticked. The "sw" spot, which names no origin, passes as a Sotawatch
        // spot, while the RBN spot is held back.
        filter.AlertSpotSourceSotawatch = true;
        filter.NoSpotSourceFiltering = true; // as display filtering leaves it: the sound filter resets it

        filter.FilterAlertSounds = true;
        f.play(rbn, rbn, filter);
        QVERIFY(f.player.played.isEmpty());
        f.play(sotawatch, sotawatch, filter);
        QCOMPARE(f.player.played.size(), 1);
        // K6DEF does not match the pattern W6*, so the spot that sounded a moment ago is now
        // silent and the total stays at 1.
        filter.Station = "W6*";
        f.play(sotawatch, sotawatch, filter);
        QCOMPARE(f.player.played.size(), 1);

        // With the switch off the source boxes no longer count for sounds: the RBN spot that was
        // silent above now plays, which brings the total to 2.
        filter.FilterAlertSounds = false;
        f.play(rbn, rbn, filter);
        QCOMPARE(f.player.played.size(), 2);
    }

    void playAlertSounds_restoresOnlyAMinimisedWindowWhenAsked() {
        Fixture f;
        const SpotCollection all = SpotsOf({listedSpot()});
        // A tab other than 0 shows that an alert leaves the tab alone when it does not restore the
        // window.
        f.view.tab = 3;
        f.play(all, all, soundFilter(6)); // not minimised
        QCOMPARE(f.view.restores, 0);
        QCOMPARE(f.view.tab, 3);

        f.view.minimized = true;
        // The window is minimised now, so only the option that is switched off can keep it from
        // being restored.
        SpotFilter filter = soundFilter(6);
        filter.ShowWindowOnAlert = false;
        f.play(all, all, filter);
        QCOMPARE(f.view.restores, 0);

        // A null view is allowed and the sound does not depend on it. The total of 3 also shows
        // that both earlier calls sounded, though neither restored the window.
        PlayAlertSounds(all, all, soundFilter(6), TestSettings(), nullptr, false, f.player); // no window
        QCOMPARE(f.player.played.size(), 3);
    }

    void playAlertSounds_choosesTheSoundFile_data() {
        QTest::addColumn<QStringList>("stations");
        QTest::addColumn<QStringList>("summits");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("chosen");

        const QStringList one{"K6ABC"};
        const QStringList two{"K6ABC", "VE3XYZ"};
        const QStringList summit{"W6/CT-001"};
        // The Fixture writes notify.wav before a row's own files, so the fallback is there in each
        // row and is chosen only when no special file fits.
        QTest::newRow("alert sound without special files") << one << summit << QStringList{} << "notify.wav";
        QTest::newRow("station file") << one << summit << QStringList{"K6ABC.wav", "W6.wav"} << "K6ABC.wav";
        QTest::newRow("second station's file") << two << summit << QStringList{"VE3XYZ.wav"} << "VE3XYZ.wav";
        // Q0QQ is the second station and K6ABC has a file too, so the test callsign goes before
        // the order of the spots.
        QTest::newRow("test callsign first")
            << QStringList{"K6ABC", "Q0QQ"} << summit << QStringList{"K6ABC.wav", "Q0QQ.wav"} << "Q0QQ.wav";
        // Once the test callsign is among the stations, K6ABC.wav is passed over even though
        // Q0QQ.wav is absent, and the search goes on with the summits.
        QTest::newRow("test callsign without its file skips station files")
            << QStringList{"K6ABC", "Q0QQ"} << summit << QStringList{"K6ABC.wav", "W6.wav"} << "W6.wav";
        // A slash cannot stand in a file name, so W6/CT-001 is looked up as W6-CT-001. The longer
        // name wins over the shorter W6-CT.
        QTest::newRow("whole summit reference")
            << one << summit << QStringList{"W6-CT-001.wav", "W6-CT.wav"} << "W6-CT-001.wav";
        QTest::newRow("association prefix") << one << summit << QStringList{"W6.wav"} << "W6.wav";
        // A prefix may end anywhere, even inside a region: W6-CT-001 is shortened down to W6-C.
        // The first summit's prefixes are all tried before the second summit's, so VE3.wav loses.
        QTest::newRow("first summit with a file")
            << two << QStringList{"W6/CT-001", "VE3/ON-001"} << QStringList{"VE3.wav", "W6-C.wav"} << "W6-C.wav";
        QTest::newRow("later summit when the first has none")
            << two << QStringList{"W6/CT-001", "VE3/ON-001"} << QStringList{"VE3-ON.wav"} << "VE3-ON.wav";
        // The dot rules out K6ABC.X.wav and W6.X-1.wav although both exist. Shortening the summit
        // still reaches W6, which has no dot, so W6.wav is found.
        QTest::newRow("names with other characters are never file names")
            << QStringList{"K6ABC.X"} << QStringList{"W6.X/1"} << QStringList{"K6ABC.X.wav", "W6.X-1.wav", "W6.wav"}
            << "W6.wav";
    }
    void playAlertSounds_choosesTheSoundFile() {
        QFETCH(QStringList, stations);
        QFETCH(QStringList, summits);
        QFETCH(QStringList, files);
        QFETCH(QString, chosen);
        Fixture f;
        for (const QString& file : files)
            f.folder.write(file, "RIFF");
        SpotCollection newSpots;
        // Where a row has fewer summits than stations, the last summit is used again: two stations
        // with one summit are both on W6/CT-001. Each row therefore needs at least one summit.
        for (int i = 0; i < stations.size(); ++i)
            newSpots.Add(MakeSpot({.ID = QString::number(i),
                                   .Station = stations[i],
                                   .stationBaseCallsign = stations[i],
                                   .SummitDesignator = summits.value(i, summits.last())}),
                         QString::number(i));
        f.play(newSpots, newSpots, soundFilter(6));
        // One name is expected even when a row has two spots, because a call plays a single sound.
        QCOMPARE(f.playedNames(), QStringList{chosen});
    }

    void playSoundFile_resolvesAndReports() {
        Fixture f;
        QString errString = "stale";
        // A blank name gives false and plays nothing. The return value says that a name was given,
        // not that a sound was played, as the missing file below returns true.
        QVERIFY(!PlaySoundFile("  ", true, errString, f.player));
        QVERIFY(f.player.played.isEmpty());

        // The spaces around the name are dropped and the bare name is looked up in the application
        // folder, as the message shows.
        QVERIFY(PlaySoundFile(" missing.wav ", false, errString, f.player));
        QCOMPARE(errString, "The sound file " + f.folder.file("missing.wav") + " does not exist.");
        QVERIFY(f.player.played.isEmpty());

        QTemporaryDir elsewhere;
        // A full path is used as it stands rather than looked up in the application folder.
        const QString path = elsewhere.filePath("ding.wav");
        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        // Its existence is all that is needed here.
        QFile(path).open(QIODevice::WriteOnly);
        QVERIFY(PlaySoundFile(path, true, errString, f.player));
        // The message left by the missing file has to be cleared, or the caller would report an
        // old error for a sound that played.
        QCOMPARE(errString, QString());
        QCOMPARE(f.player.played.size(), 1);
        QCOMPARE(f.player.played[0].path, path);
        QVERIFY(f.player.played[0].waitUntilDone);
    }

    void playAlertSoundButton_messages_data() {
        QTest::addColumn<QString>("alertSound");
        QTest::addColumn<int>("failWith");
        QTest::addColumn<QString>("message");
        QTest::newRow("plays") << "notify.wav" << 0 << "";
        QTest::newRow("no file named") << "   " << 0 << "No sound file has been specified.";
        // The %1 stands for the temporary folder, whose path is known only when the case runs.
        QTest::newRow("missing file") << "gone.wav" << 0 << "The sound file %1gone.wav does not exist.";
        // The number the player hands back is shown to the user, so the same 3 appears in the
        // message.
        QTest::newRow("did not start") << "notify.wav" << 3 << "Unexpected return value from the sound player: 3";
    }
    void playAlertSoundButton_messages() {
        QFETCH(QString, alertSound);
        QFETCH(int, failWith);
        QFETCH(QString, message);
        Fixture f;
        f.player.failWith = failWith;
        Controls controls;
        controls.txtAlertSound = alertSound;
        PlayAlertSoundButton(controls, f.player, f.view);
        // An empty message stands for success: nothing is shown, and the sound starts without
        // holding up the caller.
        if (message.isEmpty()) {
            QVERIFY(f.view.messages.isEmpty());
            QCOMPARE(f.playedNames(), QStringList{"notify.wav"});
            QVERIFY(!f.player.played[0].waitUntilDone);
            return;
        }
        QCOMPARE(f.view.messages.size(), 1);
        QCOMPARE(f.view.messages[0].title, "Play Alert Sound");
        // A text without %1 comes out of arg() unchanged, so one comparison serves all the failing
        // rows.
        QCOMPARE(f.view.messages[0].text, message.arg(f.folder.path()));
        QCOMPARE(f.view.messages[0].icon, MonitorView::Icon::Exclamation);
    }

    void qtSoundPlayer_reportsAFileItCannotPlay() {
        TempAppFolder folder;
        QtSoundPlayer player;
        // Starts below zero so that the last check proves Play wrote a result of its own.
        int result = -1;
        QVERIFY(!player.Play(folder.write("text.wav", "not a sound"), true, result));
        QVERIFY(result >= 0);
    }

    void wavDuration_readsTheHeader() {
        TempAppFolder folder;
        // 16-bit mono at 8000 Hz: 16000 bytes a second; 4000 bytes of samples make 250 ms. A "LIST"
        // chunk of odd length before the samples is skipped with its pad byte.
        QByteArray wav = "RIFF" + QByteArray(4, 0) + "WAVE";
        // The format fields are, in order: PCM, one channel, 8000 samples a second, 16000 bytes a
        // second (8000 × 2), 2 bytes per sample frame and 16 bits per sample.
        QByteArray fmt(16, 0);
        qToLittleEndian<quint16>(1, fmt.data());
        qToLittleEndian<quint16>(1, fmt.data() + 2);
        qToLittleEndian<quint32>(8000, fmt.data() + 4);
        qToLittleEndian<quint32>(16000, fmt.data() + 8);
        qToLittleEndian<quint16>(2, fmt.data() + 12);
        qToLittleEndian<quint16>(16, fmt.data() + 14);
        // The length field counts the body without its pad byte: "abc" is written as length 3
        // followed by 4 bytes. A reader that went on by 3 would miss the start of the next chunk.
        const auto chunk = [](const QByteArray& id, const QByteArray& body) {
            QByteArray size(4, 0);
            qToLittleEndian<quint32>(body.size(), size.data());
            return id + size + body + (body.size() % 2 ? QByteArray(1, 0) : QByteArray());
        };
        // The layout matters to the offsets below: 12 bytes of RIFF header, 24 of "fmt " and 12 of
        // "LIST" put the data chunk at 48, its length at 52 and its samples at 56.
        wav += chunk("fmt ", fmt) + chunk("LIST", "abc") + chunk("data", QByteArray(4000, 0));
        QCOMPARE(WavDurationMs(folder.write("tone.wav", wav)), 250);
        // The format body begins at 20 and would end at 36, so a cut at 30 goes through the middle
        // of the bytes-per-second field. No duration can be worked out, which gives 0.
        QCOMPARE(WavDurationMs(folder.write("cut.wav", wav.left(30))), 0);
        QByteArray overlong = wav; // the data chunk claims far more samples than the file holds
        // Offset 52 is the length of the data chunk. The claim is limited to the 4000 bytes really
        // present, so the answer is still 250 ms.
        qToLittleEndian<quint32>(0xfffffff0, overlong.data() + 52);
        QCOMPARE(WavDurationMs(folder.write("overlong.wav", overlong)), 250);
        // The first 36 bytes are the intact header and format. The chunk after them claims a
        // length of 0xfffffff0; added to position 44 in 32 bits this would wrap round to 28 and
        // send a reader backwards. The answer has to be 0, as no samples are found.
        QByteArray damaged = wav.left(36) + "LIST";
        damaged += QByteArray::fromHex("f0ffffff");
        QCOMPARE(WavDurationMs(folder.write("damaged.wav", damaged)), 0);
        QCOMPARE(WavDurationMs(folder.write("text.wav", "not a sound")), 0);
        // A file that is absent gives 0 just like one that is not a WAV, so the caller cannot tell
        // the two apart by the result.
        QCOMPARE(WavDurationMs(folder.file("absent.wav")), 0);
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAlertSounds)
#include "TestAlertSounds.moc"
