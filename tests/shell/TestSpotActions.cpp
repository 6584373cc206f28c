// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/SpotTuner.h"
#include "spots/SpotList.h"
#include "support/MonitorHarness.h"
#include "support/NotificationService.h"
#include "support/RigctldProcess.h"
#include "support/SpotFixtures.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Drives the monitor through MonitorHarness and checks what acting on a spot does: double-clicks
// in the spot list, tuning, opening web pages and the actions of a desktop notification. The list
// tests make spots with ListedSpot and render them with ShownText; the double-click tests turn a
// word of that text into a selection with DoubleClickOn and hand it to SpotListDoubleClicked
// through the view. Results are read back from what the harness's view and sound have recorded.
// Answers from the rig daemon and the D-Bus service come in through the event loop, so they are
// polled for up to WaitMs, while refusals are compared at once.
constexpr int WaitMs = 5000;
constexpr int FirstSpotLine = 3; // after the heading's three lines

SpotPtr ListedSpot(const QString& id, const QString& station, const QString& frequency, const QString& mode) {
    // Designated initialisers must stand in the order in which Spot declares its fields, or the
    // call does not compile.
    return MakeSpot({.FrequencyString = frequency,
                     .ID = id,
                     .ModeString = mode,
                     .Station = station,
                     .SummitDesignator = QStringLiteral("G/LD-003"),
                     .UTCTime = QStringLiteral("1012Z")});
}

// The list's text as the spot list box gives it: lines separated by line feeds.
QString ShownText(const SpotCollection& spots) {
    return BuildSpotListText(spots).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// What the view reports after a double-click on a word of a line of the shown list.
MonitorView::TextSelection DoubleClickOn(const QString& text, int line, const QString& word) {
    const QStringList lines = text.split(u'\n');
    int start = 0;
    for (int i = 0; i < line; ++i)
        start += int(lines.at(i).size()) + 1;
    // indexOf takes the first match in the line and gives -1 if there is none, so the word must be
    // on the line and must not occur earlier in another column.
    return {word, start + int(lines.at(line).indexOf(word)), text};
}

} // namespace

// Qt Test runs the slots in the order declared here. The notification test stands last because the
// bus address it puts in the environment stays set for the rest of the process.
class TestSpotActions : public QObject {
    Q_OBJECT

private slots:
    void doubleClickOnFrequency_tunesTheRealDaemonAndChangesNothingElse();
    void doubleClickOnCallsignOrSummit_stillOpensItsPage();
    void spotThatCannotBeTuned_statusSaysWhy_data();
    void spotThatCannotBeTuned_statusSaysWhy();
    void spotOfListLine();
    void pagesOfASpot_useTheURLTemplates();
    void notification_goesOutWhenTheSoundWould();
};

// Goes the whole way from a double-click to a running rigctld, then checks that the page opener,
// the list text, the spot itself and the sound were left alone.
void TestSpotActions::doubleClickOnFrequency_tunesTheRealDaemonAndChangesNothingElse() {
    RigctldProcess daemon;
    QVERIFY2(daemon.start(), qPrintable(daemon.error()));
    MonitorHarness h;
    // The controls are filled in before ApplySettings, which makes the tuner take them up.
    h.controls().optRigControlVia = int(RigControlVia::Rigctld);
    h.controls().txtRigPort = QString::number(daemon.port());
    h.monitor.tuner().ApplySettings();
    // Waits for a first status from the rig, so that the double-click below meets a working
    // connection.
    QTRY_VERIFY_WITH_TIMEOUT(h.view.rigStatus.startsWith(QStringLiteral("Rig: ")), WaitMs);

    // The spot to be tuned is second in the list; code that took the first spot instead would end
    // on 7.150 MHz.
    h.state().prvColSpots =
        SpotsOf({ListedSpot("2", "M0XYZ/P", "7.150", "SSB"), ListedSpot("1", "G4ABC", "14.062", "CW")});
    // A copy of the spot, not of its pointer: comparing the pointer's target with itself later
    // would show no change. Item counts from 1, so this is the 14.062 spot.
    const Spot before = *h.state().prvColSpots.Item(2);
    const QString text = ShownText(h.state().prvColSpots);
    h.view.spotListSelection = DoubleClickOn(text, FirstSpotLine + 1, QStringLiteral("14.062"));
    // Taken just before the double-click, so that earlier writes of the list do not count.
    const int writes = h.view.spotListWrites;
    h.monitor.SpotListDoubleClicked();

    QTRY_COMPARE_WITH_TIMEOUT(h.view.rigStatus, QStringLiteral("Rig: 14.062000 MHz CW"), WaitMs);
    // Asks the daemon itself, since the status text alone would not prove that the rig moved. It
    // answers in hertz: 14.062 MHz is 14062000.
    QCOMPARE(daemon.ask("f"), QByteArray("14062000"));
    QVERIFY(h.view.opened.isEmpty());
    QCOMPARE(h.view.spotListWrites, writes);
    QCOMPARE(*h.state().prvColSpots.Item(2), before);
    QVERIFY(h.sound.played.isEmpty());
}

void TestSpotActions::doubleClickOnCallsignOrSummit_stillOpensItsPage() {
    MonitorHarness h;
    h.state().prvColSpots = SpotsOf({ListedSpot("1", "G4ABC/P", "14.062", "CW")});
    const QString text = ShownText(h.state().prvColSpots);
    h.view.spotListSelection = DoubleClickOn(text, FirstSpotLine, QStringLiteral("G4ABC"));
    h.monitor.SpotListDoubleClicked();
    // A double-click selects one word, here the middle of "G/LD-003"; the page must still be that
    // of the whole reference, with its hyphen written as %2D.
    h.view.spotListSelection = DoubleClickOn(text, FirstSpotLine, QStringLiteral("LD"));
    h.monitor.SpotListDoubleClicked();
    QCOMPARE(h.view.opened, QStringList({"https://www.qrz.com/db/G4ABC",
                                         "https://www.sotadata.org.uk/en/summit/G/LD%2D003"}));
    // An empty status shows that neither click was taken for a frequency, as even a refused tune
    // would leave a "Not tuned" text.
    QVERIFY(h.view.rigStatus.isEmpty());
}

void TestSpotActions::spotThatCannotBeTuned_statusSaysWhy_data() {
    QTest::addColumn<int>("via");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<bool>("noSpot");
    QTest::addColumn<QString>("status");
    QTest::newRow("no rig control chosen")
        << 0 << "14.062" << false << "Not tuned: no rig control is chosen on the Settings tab";
    // From here on the rows choose a rig control, so that check passes and the reason has to come
    // from the spot.
    QTest::newRow("no spot on the line") << 1 << "14.062" << true << "Not tuned: no spot is selected";
    // An empty frequency and a zero one get different reasons: the first is missing, the second is
    // quoted as it stands in the spot.
    QTest::newRow("no frequency") << 1 << "" << false << "Not tuned: the spot of G4ABC has no frequency";
    QTest::newRow("zero") << 1 << "0.000" << false
                          << "Not tuned: the frequency \"0.000\" of G4ABC is not one a radio can be tuned to";
}

void TestSpotActions::spotThatCannotBeTuned_statusSaysWhy() {
    QFETCH(int, via);
    QFETCH(QString, frequency);
    QFETCH(bool, noSpot);
    MonitorHarness h;
    h.controls().optRigControlVia = via;
    // A port nothing listens on: the tune must not get as far as the rig.
    h.controls().txtRigPort = QString::number(FreeLoopbackPort());
    h.monitor.tuner().ApplySettings();
    h.monitor.TuneSpot(noSpot ? nullptr : ListedSpot("1", "G4ABC", frequency, "CW"));
    // Compared without waiting: a refusal has to be in the status by the time TuneSpot returns.
    QTEST(h.view.rigStatus, "status");
}

void TestSpotActions::spotOfListLine() {
    MonitorHarness h;
    const SpotPtr first = ListedSpot("3", "M0XYZ", "7.032", "CW");
    const SpotPtr hidden = ListedSpot("2", "G4HID", "7.033", "CW");
    hidden->HiddenFromDisplay = true;
    const SpotPtr second = ListedSpot("1", "G4ABC", "14.062", "CW");
    h.state().prvColSpots = SpotsOf({first, hidden, second});
    const QStringList lines = ShownText(h.state().prvColSpots).split(u'\n');
    // Compares pointers, so the very same spot object must come back, not an equal one.
    QCOMPARE(h.monitor.SpotOfListLine(FirstSpotLine, lines.at(FirstSpotLine)), first);
    QCOMPARE(h.monitor.SpotOfListLine(FirstSpotLine + 1, lines.at(FirstSpotLine + 1)), second);
    for (int heading = 0; heading < FirstSpotLine; ++heading)
        QCOMPARE(h.monitor.SpotOfListLine(heading, lines.at(heading)), SpotPtr());
    // A new spot came in at the top since the list was shown: the line still names its spot.
    h.state().prvColSpots = SpotsOf({ListedSpot("4", "OK1NEW", "10.118", "CW"), first, hidden, second});
    QCOMPARE(h.monitor.SpotOfListLine(FirstSpotLine + 1, lines.at(FirstSpotLine + 1)), second);
    // Neither the line number nor the text fits a spot here, which gives a null pointer, as a
    // heading line does.
    QCOMPARE(h.monitor.SpotOfListLine(FirstSpotLine + 9, QStringLiteral("Connecting...")), SpotPtr());
}

void TestSpotActions::pagesOfASpot_useTheURLTemplates() {
    MonitorHarness h;
    // ZZZZ marks the place where the summit reference or the callsign goes, in the path as well as
    // in the query.
    h.state().prvURLSummitPage = QStringLiteral("https://summits.example/ZZZZ/page");
    h.state().prvURLCallsignLookup = QStringLiteral("https://calls.example/?call=ZZZZ");
    // The lookup page wants the base callsign, so both the prefix EA8 and the suffix /P must be
    // gone from its address.
    const SpotPtr spot = ListedSpot("1", "EA8/G4ABC/P", "14.062", "CW");
    h.monitor.OpenSummitPage(spot);
    h.monitor.OpenCallsignLookup(spot);
    // A null spot opens nothing: the comparison below finds just the two pages opened before.
    h.monitor.OpenSummitPage(nullptr);
    h.monitor.OpenCallsignLookup(nullptr);
    QCOMPARE(h.view.opened,
             QStringList({"https://summits.example/G/LD%2D003/page", "https://calls.example/?call=G4ABC"}));
}

void TestSpotActions::notification_goesOutWhenTheSoundWould() {
    DBusSession session;
    QVERIFY2(!session.address().isEmpty(), qPrintable(session.error()));
    NotificationService service;
    QVERIFY(service.registerOn(session.connect(QStringLiteral("service"))));
    // The desktop's session bus is this private one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", session.address().toLocal8Bit());

    // Made after the bus address is set, because a session bus connection opened earlier would
    // have gone to the previous address.
    MonitorHarness h;
    h.controls().chkReverseBeaconSpotsEnabled = 0;
    h.controls().optPlaySoundWhen = 6; // every spot
    h.controls().chkNotifyOnDesktop = 1;
    h.folder.write(QStringLiteral("notify.wav"), "RIFF");
    // Start-up without alert sounds: no sound, so no notification either.
    h.serveSotaApiSpots({h.apiSpot(1, "G4ABC", "G/LD-003", "14.062", "CW")});
    h.monitor.InitializeInternetConnections();
    // Spot 1 is served again next to the new spot 2. Just one sound and one notification may
    // follow, since spot 1 is already known from start-up.
    h.serveSotaApiSpots({h.apiSpot(2, "M0XYZ/P", "G/LD-003", "7.150", "SSB"), h.apiSpot(1, "G4ABC", "G/LD-003")});
    // The harness's clock supplies the time between checks, so the minute passes without a real
    // wait.
    h.clock.advanceSeconds(60);
    h.monitor.CheckForSpots();
    QCOMPARE(h.sound.played.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), 1, WaitMs);
    QCOMPARE(service.calls.first().summary, QStringLiteral("M0XYZ/P on G/LD-003"));
    QCOMPARE(service.calls.first().body, QStringLiteral("7.15 MHz, SSB, Hill"));
    // Its actions: Tune tunes to its spot, Open brings the window back on the spot list.
    QTest::qWait(200);
    // The service had recorded the call before its reply could reach the monitor. An invoked
    // action names its notification by the id in that reply, hence the pause before this line.
    service.invokeAction(1, QStringLiteral("tune"));
    // No rig control is chosen in this test, so the refusal is the proof that the action reached
    // the tuner.
    QTRY_COMPARE_WITH_TIMEOUT(h.view.rigStatus, QStringLiteral("Not tuned: no rig control is chosen on the Settings tab"),
                              WaitMs);
    // Both are moved away from the expected end state first, so that the checks below can see the
    // action change them.
    h.view.minimized = true;
    h.view.tab = 2;
    service.invokeAction(1, QStringLiteral("open"));
    QTRY_COMPARE_WITH_TIMEOUT(h.view.restores, 1, WaitMs);
    QCOMPARE(h.view.tab, 0);

    // Unticked, the sound plays alone.
    h.controls().chkNotifyOnDesktop = 0;
    h.serveSotaApiSpots({h.apiSpot(3, "OK1NEW", "G/LD-003", "10.118", "CW")});
    h.clock.advanceSeconds(60);
    h.monitor.CheckForSpots();
    QCOMPARE(h.sound.played.size(), 2);
    // A notification that must not come cannot be polled for, so the test gives it time to turn up
    // and then finds the count still at 1.
    QTest::qWait(200);
    QCOMPARE(service.calls.size(), 1);
    // Qt keeps a named connection until it is disconnected by that name.
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
}

QTEST_GUILESS_MAIN(TestSpotActions)
#include "TestSpotActions.moc"
