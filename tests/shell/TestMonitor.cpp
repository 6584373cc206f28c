// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/INIFile.h"
#include "shell/CommandLine.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "sotawatch/CallsignLists.h"
#include "support/DefaultLocale.h"
#include "support/MonitorHarness.h"
#include "support/SpotFixtures.h"
#include "util/Version.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <stdexcept>

using namespace tarnlight;
using namespace tarnlight::test;

// Drives Monitor through its life: loading, the start delay, the check timer, changes to settings,
// and closing. MonitorHarness supplies a temporary folder, a recording view, servers for spots and
// RBN, and a clock the tests move by hand. A test puts its files in the folder before FormLoad,
// which reads them, then compares the view, the event log, the timer and the files left behind.
// One timer, tmrCheckSpots, serves both the countdown and the later checks, so its interval tells
// which phase the monitor is in. On closing, FormQueryUnload comes before FormUnload.
class TestMonitor : public QObject {
    Q_OBJECT

private slots:
    // Walks through a first start. Only the known activators file is there beforehand, so the
    // other files checked here must have been put in place by FormLoad, and the settings are the
    // defaults.
    void formLoad_inEmptyFolder_installsDefaultsLogsLaunchAndStartsChecking() {
        MonitorHarness h;
        // W6ABC is already in the known activators file and K6NEW is not, which lets the check
        // further down tell a learned callsign from one that was read.
        h.serveSotaApiSpots({h.apiSpot(2, "K6NEW"), h.apiSpot(1, "W6ABC")});
        h.folder.write(KnownActivatorsFileName, "W6ABC\r\n");
        h.monitor.FormLoad(QString());

        // The name stays a plain C string because QVERIFY2 prints it as the message, so a failure
        // says which file is missing.
        for (const char* name :
             {"notify.wav", "ding.wav", "chimes.wav", "SOTAWebsites.INI", "Tarnlight_InstallationAndUserGuide.pdf"})
            QVERIFY2(QFile::exists(h.folder.file(QString::fromLatin1(name))), name);
        const QString websites = h.folder.file(QStringLiteral("SOTAWebsites.INI"));
        QCOMPARE(ReadINIValue(websites, QStringLiteral("General"), QStringLiteral("1URL")),
                 QStringLiteral("https://www.sota.org.uk/"));
        QVERIFY(!ReadINIValue(websites, QStringLiteral("General"), QStringLiteral("1Title")).isEmpty());
        QVERIFY(QFile::permissions(websites) & QFile::WriteOwner); // the user may edit it

        const QStringList log = h.eventLog();
        // Exactly two entries: a blank one that sets this start apart from earlier ones, then the
        // launch line. The unload tests count on this when they skip entries.
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0), QStringLiteral(" "));
        QCOMPARE(log.at(1), QStringLiteral("Tarnlight v2.03 launching, UTC Date/Time=Dec 18 2026 10:00:00"));

        QCOMPARE(h.view.windowTitle, QStringLiteral("Tarnlight v2.03 --- by Q0QQ"));
        QCOMPARE(h.view.programTitle, QStringLiteral("Tarnlight v2.03"));
        QCOMPARE(h.view.utcTimeText, QStringLiteral("Current Time: 10:00 UTC"));
        QVERIFY(!h.view.isVisible(QStringLiteral("cmdTest"), true));
        // The bundled user guide is there from the first start, so its buttons show.
        QVERIFY(!h.view.visibility.contains(QStringLiteral("cmdViewUserGuide_0")));
        QVERIFY(!h.view.visibility.contains(QStringLiteral("cmdViewUserGuide_1")));
        QCOMPARE(h.view.shows, 1);

        // The bundled websites are listed; the callsign lists are loaded before the first spots.
        QVERIFY(h.view.websites.contains(QStringLiteral("SOTA - Summits On The Air")));
        // The view's list is five entries longer than the collection of websites; a change to the
        // fixed entries of that list has to change this number.
        QCOMPARE(h.state().colWebsites.Count(), h.view.websites.size() - 5);
        // The known activators were read before the first spots: only the new one is learned.
        QCOMPARE(h.folder.read(KnownActivatorsFileName), QByteArray("W6ABC\r\nK6NEW\r\n"));
        QCOMPARE(h.asked(SotaApiSpotReader::ListPath), 1);
        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList({"2", "1"}));
        QVERIFY(h.view.spotListText.contains(QStringLiteral("W6ABC")));
        // No RBN callsign: no connection is opened.
        QCOMPARE(h.rbn.connections(), 0);

        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        // Without a settings file the period is 5 seconds.
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 5000);
        QVERIFY(h.view.isEnabled(QStringLiteral("cmdReloadSpotList"), false));
        QVERIFY(!h.state().prvFormLoading);
        QVERIFY(!h.view.busy);
    }

    // Every value here differs from what the empty folder gives, so each check shows that the file
    // was read: 12 seconds become an interval of 12000 ms, and the window title gains the gateway
    // suffix.
    void formLoad_withSettingsFile_appliesItsSettings() {
        MonitorHarness h;
        // The blanks around the callsign are deliberate. They must be gone from both the stored
        // callsign and the login line sent to the cluster.
        h.writeSettings("[General]\r\n"
                        "SecondsBetweenChecks=12\r\n"
                        "TestButton=1\r\n"
                        "[ReverseBeaconNetwork]\r\n"
                        "RBNSpotsEnabled=1\r\n"
                        "RBNCallsign= Q0QQ \r\n"
                        "[Gateway]\r\n"
                        "RBNSendAllSpotsToSotawatch=1\r\n");
        // A guide that is already in the folder counts as much as an installed one: its button is
        // never touched.
        h.folder.write(QStringLiteral("Tarnlight_InstallationAndUserGuide.pdf"), "%PDF");
        h.monitor.FormLoad(QString());

        QCOMPARE(h.monitor.rbnSource().state().prvRBNCallsign, QStringLiteral("Q0QQ"));
        // The cluster named in the file was connected to at once.
        QCOMPARE(h.rbn.connections(), 1);
        // Waits until the login has gone through; comparing the received bytes earlier could find
        // them incomplete.
        QVERIFY(h.rbnLoggedIn());
        QCOMPARE(h.rbn.received(), QByteArray("Q0QQ\r\n"));
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 12000);
        QCOMPARE(h.view.windowTitle, QStringLiteral("Tarnlight v2.03 --- by Q0QQ --- Gateway Mode Enabled"));
        QVERIFY(h.view.isVisible(QStringLiteral("cmdTest")));
        QVERIFY(h.view.isEnabled(QStringLiteral("cmdTest")));
        QVERIFY(!h.view.visibility.contains(QStringLiteral("cmdViewUserGuide_0")));
    }

    // Both rows ask for the gateway with a client id that cannot be used, one malformed and one
    // empty; each must give its own reason in the log.
    void formLoad_apiPostingWithAnUnusableClientId_turnsTheGatewayOff_data() {
        QTest::addColumn<QByteArray>("clientId");
        QTest::addColumn<QString>("reason");
        QTest::newRow("blank inside") << QByteArray("tarn light") << "The SOTA client id may hold no blanks";
        QTest::newRow("missing") << QByteArray() << "No SOTA client id is set.";
    }

    void formLoad_apiPostingWithAnUnusableClientId_turnsTheGatewayOff() {
        QFETCH(QByteArray, clientId);
        QFETCH(QString, reason);
        MonitorHarness h;
        h.writeSettings("[Gateway]\r\nRBNSendAllSpotsToSotawatch=1\r\nSpotPostingVia=0\r\nSOTAClientID=" + clientId +
                        "\r\n");
        h.monitor.FormLoad(QString());
        // The file says 1, so a 0 here means that loading itself switched the gateway off. The
        // title must agree with it.
        QCOMPARE(h.monitor.controls().chkRBNSendAllSpotsToSotawatch.value(), 0);
        QVERIFY(!h.view.windowTitle.endsWith(QStringLiteral("Gateway Mode Enabled")));
        const QStringList logged = EventLogMessages(h.folder).filter(QStringLiteral("SOTA sign-in - "));
        // One entry carries both the reason and the consequence, so the log explains by itself why
        // nothing is posted.
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.at(0).contains(reason) && logged.at(0).endsWith(QStringLiteral("The gateway is off.")),
                 qPrintable(logged.at(0)));
    }

    // Defaults are filled in file by file: the two files the user has keep their bytes, while
    // ding.wav, which is missing, is still installed.
    void formLoad_keepsFilesTheUserAlreadyHas() {
        MonitorHarness h;
        h.folder.write(QStringLiteral("SOTAWebsites.INI"), "[MySites]\r\n1Title=Mine\r\n1URL=https://example.org/\r\n");
        h.folder.write(QStringLiteral("notify.wav"), "mine");
        h.monitor.FormLoad(QString());
        QCOMPARE(h.folder.read(QStringLiteral("SOTAWebsites.INI")),
                 QByteArray("[MySites]\r\n1Title=Mine\r\n1URL=https://example.org/\r\n"));
        QCOMPARE(h.folder.read(QStringLiteral("notify.wav")), QByteArray("mine"));
        QVERIFY(QFile::exists(h.folder.file(QStringLiteral("ding.wav"))));
    }

    // An exception in the middle of loading must not escape FormLoad or leave it half busy. The
    // loading flag and the busy state are cleared although the remaining steps are skipped.
    void formLoad_failure_isShownLoggedAndEndsLoading() {
        MonitorHarness h;
        // The file has an entry, so the empty list checked below proves that it was never read.
        h.folder.write(KnownActivatorsFileName, "W6ABC\r\n");
        // Throws at the moment the window is shown, which comes before the activators are read and
        // before the first request.
        h.view.whenShown = [] { throw std::runtime_error("no screen"); };
        h.monitor.FormLoad(QString());

        QCOMPARE(h.view.spotListText, QStringLiteral("FormLoad error 1: no screen"));
        QCOMPARE(h.eventLog().last(), QStringLiteral("FormLoad Error, Number=1 Error=no screen"));
        // The steps after the failure were left out.
        QVERIFY(h.state().colKnownActivators.isEmpty());
        QCOMPARE(h.sotawatch.requests().size(), 0);
        QVERIFY(!h.monitor.tmrCheckSpots().isActive());
        QVERIFY(!h.state().prvFormLoading);
        QVERIFY(!h.view.busy);
    }

    void caption_usesTheDecimalSeparatorOfTheNumberFormatting_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("caption");
        QTest::newRow("decimal point") << QLocale(QLocale::English) << "Tarnlight v2.03 --- by Q0QQ";
        QTest::newRow("decimal comma") << QLocale(QLocale::German) << "Tarnlight v2,03 --- by Q0QQ";
    }
    // The version number goes through the default locale, so 2.03 reads 2,03 under German. Pinning
    // the locale keeps the result independent of the machine that runs the test.
    void caption_usesTheDecimalSeparatorOfTheNumberFormatting() {
        QFETCH(QLocale, locale);
        QFETCH(QString, caption);
        DefaultLocale pinned(locale);
        QCOMPARE(GetWindowCaption(false), caption);
    }

    // The text is read leniently: case and surrounding blanks do not count, DELAY= may be left
    // out, and a number at the start is enough, so "20 seconds" gives 20. Text without such a
    // number gives 0, which means no delay, and is not an error. The row with a blank after the
    // equals sign matches what ParseCommandLine makes of "DELAY=" and "30" given as two arguments.
    void initDelayFromCommandLine_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<float>("delay");
        QTest::newRow("empty") << "" << 0.0f;
        QTest::newRow("blanks") << "   " << 0.0f;
        QTest::newRow("DELAY=30") << "DELAY=30" << 30.0f;
        QTest::newRow("lower case") << "delay=30" << 30.0f;
        QTest::newRow("blanks around") << "  Delay= 30  " << 30.0f;
        QTest::newRow("fraction") << "DELAY=2.5" << 2.5f;
        QTest::newRow("bare number") << "15" << 15.0f;
        QTest::newRow("exactly DELAY=") << "DELAY=" << 0.0f;
        QTest::newRow("DELAY= letters") << "DELAY=abc" << 0.0f;
        QTest::newRow("other text") << "--verbose" << 0.0f;
        QTest::newRow("number then text") << "20 seconds" << 20.0f;
    }
    void initDelayFromCommandLine() {
        QFETCH(QString, commandLine);
        QFETCH(float, delay);
        QCOMPARE(InitDelayFromCommandLine(commandLine), delay);
    }

    // Follows a delay of 30 seconds on the harness clock: after 10 seconds the text says 20, after
    // 11 it is written once more, and after 31 the delay is over and the first spots are fetched.
    // Until then no request may go out.
    void delay_countsDownAndConnectsWhenElapsed() {
        MonitorHarness h;
        h.monitor.FormLoad(QStringLiteral("delay=30"));

        QCOMPARE(h.view.spotListText, QStringLiteral("Internet connections will be initialized in 30 seconds..."));
        QVERIFY(!h.view.isEnabled(QStringLiteral("cmdReloadSpotList")));
        QCOMPARE(h.state().prvInitDelayPending, qint16(1));
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        // During the countdown the timer ticks every 100 ms, not at the check period.
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 100);
        QCOMPARE(h.sotawatch.requests().size(), 0);

        // The real timer drives the countdown; the list is written only when its number changes.
        h.clock.advanceSeconds(10);
        QTRY_COMPARE(h.view.spotListText, QStringLiteral("Internet connections will be initialized in 20 seconds..."));
        const int writes = h.view.spotListWrites;
        // The clock stands still during these five ticks, so the number of seconds left is the
        // same and the list must not be written again.
        for (int tick = 0; tick < 5; ++tick)
            h.monitor.tmrCheckSpots_Timer();
        QCOMPARE(h.view.spotListWrites, writes);
        h.clock.advanceSeconds(1);
        h.monitor.tmrCheckSpots_Timer();
        QCOMPARE(h.view.spotListWrites, writes + 1);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 100);
        QCOMPARE(h.sotawatch.requests().size(), 0);

        // The spots can be served this late because nothing has been asked for yet; the tick after
        // the next advance fetches them.
        h.serveSotaApiSpots({h.apiSpot(1, "W6ABC")});
        h.clock.advanceSeconds(20);
        h.monitor.tmrCheckSpots_Timer();
        // The first spots at once; the first pass one full interval later.
        QCOMPARE(h.asked(SotaApiSpotReader::ListPath), 1);
        QCOMPARE(IDsOf(h.state().prvColSpots), QStringList{"1"});
        QCOMPARE(h.state().prvInitDelayPending, qint16(0));
        QVERIFY(h.view.isEnabled(QStringLiteral("cmdReloadSpotList"), false));
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 5000);
    }

    // Whole seconds from 1 to 64 are used as they are, and the rows just outside, 0 and 65, fall
    // back to 5. A fraction is rounded with halves going to the even number, so 2.5 becomes 2 and
    // gives 2000 ms, not 3000.
    void checkInterval_data() {
        QTest::addColumn<QString>("secondsBetweenChecks");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("1") << "1" << 1000;
        QTest::newRow("64") << "64" << 64000;
        QTest::newRow("0 gives 5") << "0" << 5000;
        QTest::newRow("65 gives 5") << "65" << 5000;
        QTest::newRow("empty gives 5") << "" << 5000;
        QTest::newRow("half to even") << "2.5" << 2000;
    }
    void checkInterval() {
        QFETCH(QString, secondsBetweenChecks);
        QFETCH(int, intervalMs);
        MonitorHarness h;
        h.controls().txtSecondsBetweenChecks = secondsBetweenChecks;
        // Called directly, without FormLoad, so the period comes from the control set above and
        // not from a settings file.
        h.monitor.InitializeInternetConnections();
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), intervalMs);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());
    }

    void secondsBetweenChecksLostFocus_restartsTimerWithAcceptedValue() {
        MonitorHarness h;
        h.monitor.FormLoad(QString());
        h.controls().txtSecondsBetweenChecks = QStringLiteral("10");
        h.monitor.SecondsBetweenChecksLostFocus();
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 10000);
        QVERIFY(h.monitor.tmrCheckSpots().isActive());

        // Leaving the field is stricter than starting the timer: 2 is refused here with one
        // message, although checkInterval accepts 1. The last accepted value, 10, is put back and
        // the interval stays as it was.
        h.controls().txtSecondsBetweenChecks = QStringLiteral("2");
        h.monitor.SecondsBetweenChecksLostFocus();
        QCOMPARE(h.view.messages.size(), 1);
        QCOMPARE(h.controls().txtSecondsBetweenChecks.value(), QStringLiteral("10"));
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 10000);
    }

    void secondsBetweenChecksLostFocus_duringCountdownPutsBackTheDefaultPeriod() {
        MonitorHarness h;
        // An hour of delay keeps the monitor in its countdown until the test moves the clock.
        h.monitor.FormLoad(QStringLiteral("DELAY=3600"));
        h.controls().txtSecondsBetweenChecks = QStringLiteral("2");
        h.monitor.SecondsBetweenChecksLostFocus();
        QCOMPARE(h.view.messages.size(), 1);
        // No value has been accepted yet during the countdown, so the field goes back to the
        // default 5.
        QCOMPARE(h.controls().txtSecondsBetweenChecks.value(), QStringLiteral("5"));

        h.controls().txtSecondsBetweenChecks = QStringLiteral("20");
        h.monitor.SecondsBetweenChecksLostFocus();
        // The countdown goes on; the accepted field applies when it ends.
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 100);
        // Exactly 3600 seconds are enough to end the delay; the tick then starts the checks with
        // the accepted 20 seconds.
        h.clock.advanceSeconds(3600);
        h.monitor.tmrCheckSpots_Timer();
        QCOMPARE(h.monitor.tmrCheckSpots().interval(), 20000);
    }

    // Only tabs 1 to 3 lead to a save when they are left; the row names say what each index is.
    void tabChanged_savesOnlyWhenASettingsTabIsLeft_data() {
        QTest::addColumn<int>("previousTab");
        QTest::addColumn<bool>("saved");
        QTest::newRow("spots") << 0 << false;
        QTest::newRow("settings") << 1 << true;
        QTest::newRow("logging") << 2 << true;
        QTest::newRow("gateway") << 3 << true;
        QTest::newRow("information") << 4 << false;
    }
    void tabChanged_savesOnlyWhenASettingsTabIsLeft() {
        QFETCH(int, previousTab);
        QFETCH(bool, saved);
        MonitorHarness h;
        // The target is tab 4, or tab 0 when 4 is the one left, so the two always differ. FormLoad
        // was not called, so the settings file can exist only if this call saved it.
        h.monitor.TabChanged(previousTab, previousTab == 4 ? 0 : 4);
        QCOMPARE(QFile::exists(h.folder.file(QStringLiteral("Tarnlight.INI"))), saved);
    }

    void closeAndUnload_logSaveAndCloseInOrder() {
        MonitorHarness h;
        h.monitor.FormLoad(QString());
        // Changed only in memory, so finding 42 in the file at the end proves that closing saved
        // it.
        h.controls().txtMaximumSpotsInList = QStringLiteral("42");

        h.monitor.FormQueryUnload();
        QVERIFY(h.state().prvClosing);
        h.monitor.FormUnload();

        // Skips the two launch entries. The closing lines of the RBN connection appear even though
        // no callsign was set and no connection was ever opened.
        QCOMPARE(h.eventLog().mid(2),
                 QStringList({" ", "Form_QueryUnload", "Form_Unload Begin", "CloseRBNConnection begin",
                              "CloseRBNConnection successful", "Form_Unload End"}));
        QVERIFY(!h.monitor.tmrCheckSpots().isActive());
        QVERIFY(h.folder.read(QStringLiteral("Tarnlight.INI")).contains("MaximumSpotsInList=42"));
    }

    // A save that fails must not stop the unload: the error is logged, and the connection is still
    // closed and the end still logged after it.
    void unload_failedSaveIsLogged() {
        MonitorHarness h;
        h.writeSettings("[General]\r\nFilterStation=G4*\r\n");
        const QString ini = h.folder.file(QStringLiteral("Tarnlight.INI"));
        h.monitor.FormLoad(QString());
        // Made read-only after loading, so that the save during the unload is the first thing to
        // meet it.
        QFile::setPermissions(ini, QFileDevice::ReadOwner);
        h.monitor.FormQueryUnload();
        h.monitor.FormUnload();

        // Skips four entries: the two from the launch, then the blank one and Form_QueryUnload.
        QCOMPARE(h.eventLog().mid(4),
                 QStringList(
                     {"Form_Unload Begin",
                      "SaveSettings Error, Number=75 Error=Path/File access error: " + ini + " (the file is read-only)",
                      "CloseRBNConnection begin", "CloseRBNConnection successful", "Form_Unload End"}));
    }

    // A stop request that arrives while loading is handled before the application's event loop
    // runs; that loop must still end as soon as it starts.
    void closeDuringLoad_endsTheEventLoopWhenItStarts() {
        MonitorHarness h;
        // RBN is enabled with a callsign, so an ordinary load would connect; only the early close
        // explains the zero connections at the end.
        h.writeSettings("[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=1\r\nRBNCallsign=Q0QQ\r\n");
        // The close comes while the window, just shown, lets events run.
        QTimer::singleShot(0, &h.monitor, [&h] {
            h.monitor.FormQueryUnload();
            h.monitor.FormUnload();
        });
        h.monitor.FormLoad(QString());
        QVERIFY(!h.monitor.tmrCheckSpots().isActive());

        // Keeps a failure from hanging the run: if the loop has not ended after 5 seconds it exits
        // with 1, and the comparison with 0 fails.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(h.rbn.connections(), 0); // unload closed it for good
    }

    void terminationSignals_askForClose_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    // Raises a real signal in the test process itself. The harness must exist by then, because
    // without a handler the default action of these signals would end the process.
    void terminationSignals_askForClose() {
        QFETCH(int, signalNumber);
        MonitorHarness h;
        // The spy is attached before the signal is raised. wait() counts only what arrives while
        // it runs the event loop, so the request has to be delivered from there and not from
        // inside the signal handler.
        QSignalSpy spy(&h.monitor, &Monitor::closeRequested);
        std::raise(signalNumber);
        QVERIFY(spy.wait(5000));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMonitor)
#include "TestMonitor.moc"
