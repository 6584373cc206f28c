// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/SpotTuner.h"
#include "settings/INIFile.h"
#include "shell/WindowState.h"
#include "spots/SpotFilter.h"
#include "spots/SpotList.h"
#include "support/InMemoryPasswordStore.h"
#include "support/OidcTestProvider.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "ui/KeyboardKeys.h"
#include "ui/SpotListView.h"
#include "ui/frmTarnlight.h"
#include "util/Version.h"

#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <csignal>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Takes the pages and files the window opens, in place of the desktop's browser and editor.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // Registers this object as the handler of three URL schemes, so a later
    // QDesktopServices::openUrl() for one of them ends in open() instead of the desktop. The
    // registration is process-wide. Create the object before the click or key that opens
    // something; a URL opened earlier is not in the list.
    OpenedUrls() {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Takes back the same three schemes that the constructor claimed, so the list here must match
    // the one there. The handlers belong to the process, not to a window, and would otherwise
    // outlast the test that set them.
    ~OpenedUrls() override {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // The opened URLs in the order they were opened. Tests read them by position and compare the
    // running total, so a check after a third command expects three entries, not one.
    QList<QUrl> urls;

public slots:
    // Qt finds this slot by the name "open" given to setUrlHandler(), not through a checked
    // pointer. Renaming it, changing its QUrl parameter or moving it out of the slots would still
    // compile, but no URL would arrive.
    void open(const QUrl& url) { urls.append(url); }
};

// Watches for message boxes while it lives: records each one and answers it with a button.
class MessageBoxAnswerer {
public:
    // A message box shown with exec() blocks its caller in an event loop of its own. The timer
    // keeps ticking inside that loop, which is how a box is answered while the test is still
    // waiting in the call that opened it. The answerer therefore has to exist before the action
    // that may show a box.
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        // The lambda keeps a pointer to this object. The connection ends with m_timer, its sender,
        // which is a member, so no tick can arrive after the object is gone.
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            // The cast gives null both when nothing modal is open and when the modal widget is
            // some other kind of dialog. Such a tick does nothing and the next one looks again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The text as the user reads it: the box may join words with no-break spaces.
            seen.append({box->windowTitle(), box->text().replace(QChar::Nbsp, u' ')});
            // Read before the click below, which ends the box. With several boxes this field holds
            // the default button of the latest one, while `seen` keeps an entry for each.
            defaultButton = box->standardButton(box->defaultButton());
            // The answer has to be a button the box offers, because button() returns null for
            // others. An answerer for Cancel, for example, belongs with an OkCancel question and
            // not with a plain Ok notice.
            box->button(answer)->click();
        });
        // The timer repeats until the object is destroyed, so one answerer serves a whole series
        // of boxes. A box waits about 10 ms for its answer.
        m_timer.start(10);
    }

    struct Seen {
        QString title;
        QString text;
    };
    // One entry per answered box, in order, and not cleared between steps. A test that expects a
    // second message waits for a size of 2 and reads index 1.
    QList<Seen> seen;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;

private:
    // As the last member it is destroyed first, which stops the ticks before the list they append
    // to goes away.
    QTimer m_timer;
};

} // namespace

// Qt Test runs the private slots as tests, apart from init(), cleanup() and the _data functions,
// which fill the table for the test of the same name. init() and cleanup() run around each data
// row too, so a row starts with a new folder, sound recorder and password store, and no window.
// The helpers above the slots section are not run as tests. A failing QVERIFY or QCOMPARE returns
// from the function it stands in, so code after it is skipped.
class TestfrmTarnlight : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> m_folder;
    // Handed to the window by reference and read by the tests afterwards: `played` lists the
    // sounds the window asked for, with their paths. init() replaces it, so counts start at zero
    // in each test.
    std::unique_ptr<RecordingSoundPlayer> m_sound;
    // The window receives this store by reference too. The sign-out test looks into its `secrets`
    // to see that the refresh token is gone.
    std::unique_ptr<InMemoryPasswordStore> m_passwords;
    // Null until started() runs. Declared after the folder, the sound recorder and the password
    // store, so that it would be destroyed before them even without cleanup(), as it is built on
    // references to two of them.
    std::unique_ptr<frmTarnlight> m_window;

    // A window that has run its start-up; the delay keeps it off the network.
    frmTarnlight& started(const QString& commandLine = QStringLiteral("DELAY=3600")) {
        // The new window is constructed before the assignment destroys an old one. A test that
        // restarts the program within one run therefore resets m_window itself first, so that two
        // windows do not share the folder for a moment.
        m_window = std::make_unique<frmTarnlight>(*m_sound, *m_passwords);
        m_window->Start(commandLine);
        m_window->show();
        m_window->activateWindow();
        // A window that does not get active gives a warning here, not a failure. Tests that depend
        // on keyboard focus may then fail further on, and this line in the log is the clue to why.
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("the window did not become active");
        return *m_window;
    }
    // Finds a widget by object name anywhere below the window. The result is null when the name is
    // missing or the widget is not a W, and some tests rely on that null. A window must have been
    // started, since m_window is used without a check. Members of a radio group are found by the
    // group's name plus an index, such as optSotawatchSource_1.
    template <typename W = QWidget> W* control(const QString& name) const { return m_window->findChild<W*>(name); }

    // A window that went online at once, checking every 5 seconds, against servers that are not
    // there.
    frmTarnlight& startedOnline() {
        // The file has to be in the folder before the window starts, because the settings are read
        // at start-up. The value 5 is also what the validation tests expect to find again after a
        // refused entry.
        m_folder->write(QStringLiteral("Tarnlight.INI"),
                        QByteArray("[General]\r\nSecondsBetweenChecks=5\r\n") + UnreachableSotawatchAddresses);
        // The empty command line replaces the default DELAY=3600, which would hold off the checks
        // for an hour.
        return started(QString());
    }

    // Types a new text into a box and moves the focus on, as a user leaving the box does.
    void typeAndLeave(const QString& name, const QString& text) {
        // Selecting the whole text lets the first typed key replace it, so "10" typed over "5"
        // gives "10" and not "510". Leaving the box can open a message that blocks inside the last
        // line, so a MessageBoxAnswerer must be alive before this is called when one is expected.
        // It cannot serve for txtFilterStation itself, as the focus would not move.
        auto* edit = control<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        control(QStringLiteral("txtFilterStation"))->setFocus();
    }

private slots:
    // Starts no window, so that a test can first write a settings file or a sound file into the
    // new folder and then call started().
    void init() {
        m_folder = std::make_unique<TempAppFolder>();
        m_sound = std::make_unique<RecordingSoundPlayer>();
        m_passwords = std::make_unique<InMemoryPasswordStore>();
    }
    void cleanup() {
        // The window goes before the folder, because it keeps its settings and its event log there
        // and may still use them while it is being destroyed.
        m_window.reset();
        m_folder.reset();
    }

    void controls_eachHasItsWidget() {
        frmTarnlight& w = started();
        // The settings list drives this test: it walks the names known to the monitor's controls
        // and asks the window for a widget of the matching type. A setting added there without a
        // widget fails here, and the failure message is its name.
        const Controls& controls = w.monitor().controls();
        for (const QString& name : controls.names()) {
            switch (controls.member(name)->kind()) {
            case Controls::Kind::Text:
                // The Alerts tab's layout is kept as text that no box shows.
                if (name == controls.txtAlertsColumnWidths.name() || name == controls.txtAlertsSort.name())
                    break;
                QVERIFY2(control<QLineEdit>(name), qPrintable(name));
                break;
            case Controls::Kind::Check:
                QVERIFY2(control<QCheckBox>(name), qPrintable(name));
                break;
            case Controls::Kind::Option:
                // The setting has the group's name and the buttons carry an index after it. For
                // optSotawatchSource the buttons looked for are optSotawatchSource_0,
                // optSotawatchSource_1 and optSotawatchSource_2.
                QVERIFY2(control<QRadioButton>(name + QStringLiteral("_0")), qPrintable(name));
                QVERIFY2(control<QRadioButton>(name + QStringLiteral("_1")), qPrintable(name));
                // Posting has two ways; every other group offers at least three choices.
                QVERIFY2(name == u"optSpotPostingVia" || control<QRadioButton>(name + QStringLiteral("_2")),
                         qPrintable(name));
                break;
            }
        }
        // The loop above checks no index beyond 2, so the end of this longer group is pinned here:
        // index 6 exists and 7 does not.
        QVERIFY(control<QRadioButton>(QStringLiteral("optPlaySoundWhen_6")));
        QVERIFY(!control<QRadioButton>(QStringLiteral("optPlaySoundWhen_7")));
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtSotawatchPassword"))->echoMode(), QLineEdit::Password);
    }

    // The caption column holds the widget's "text" property without the mark of its Alt letter.
    // For a label or button that is its caption, but for a text box it is the content at a first
    // start, such as "ding.wav" or "0". An empty string means that no text or no tip is expected,
    // and this too is compared, so a tip added to the Refresh button needs its row changed.
    void controls_carryTheirCaptionsAndTips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        const QString guide =
            QStringLiteral("Click to view the User Guide. You must have a PDF reader installed to view it.");
        QTest::newRow("reload") << "cmdReloadSpotList"
                                << "Reload Spot List"
                                << "This button is useful for testing filters and reloads the spot list as if the "
                                   "program had just started up.";
        QTest::newRow("refresh") << "cmdGetSPOTS"
                                 << "Refresh"
                                 << "";
        QTest::newRow("test") << "cmdTest"
                              << "Test"
                              << "";
        QTest::newRow("play") << "cmdPlayAlertSound"
                              << "Play"
                              << "Play the alert sound.";
        QTest::newRow("source API") << "optSotawatchSource_0"
                                    << "SOTA API"
                                    << "Spots and alerts from today's SOTA web service (the default).";
        QTest::newRow("source RSS") << "optSotawatchSource_1"
                                    << "RSS feed"
                                    << "Spots from the SOTA RSS feed, alerts from the Sotawatch alerts page.";
        QTest::newRow("source Twitter") << "optSotawatchSource_2"
                                        << "Twitter search"
                                        << "Spots from the Twitter search, alerts from the Sotawatch alerts page.";
        QTest::newRow("rbn enabled") << "chkReverseBeaconSpotsEnabled"
                                     << "Enable Reverse Beacon Network Spots"
                                     << "";
        QTest::newRow("rbn callsign") << "txtRBNCallsign"
                                      << ""
                                      << "Your callsign, it is used to login to Reverse Beacon Network and to "
                                         "identify spots of you.";
        QTest::newRow("watchdog") << "txtRBNMaxMinutesSinceLastRawSpotReceived"
                                  << "0"
                                  << "The RBN connection will be reset if this period of time elapses without any "
                                     "raw RBN spots being received.";
        QTest::newRow("gateway") << "chkRBNSendAllSpotsToSotawatch"
                                 << "Enable Gateway: Send Alert-matched Spots of Everyone"
                                 << "";
        QTest::newRow("login") << "txtSotawatchLogin"
                               << ""
                               << "The SOTAwatch account login (typically a callsign) that is used to send in spots "
                                  "via the Spotlite form.";
        QTest::newRow("gateway delay") << "txtGatewayDelayBeforeFinalDupeCheckAndSend"
                                       << "0"
                                       << "Normally zero, this can be set to a value such as 30 to allow a backup "
                                          "instance to run simultaneously. The delay means that it won't successfully "
                                          "send spots (they'll all be dupes) until the primary instance crashes.";
        QTest::newRow("template") << "txtSpotCommentTemplate"
                                  << "CQ CQ at XXX wpm. S/N=YYY dB at ZZZ {Via Cairnlink}"
                                  << "This template is used to format the comment in the spot sent to Sotawatch. The "
                                     "following tokens can be used:  XXX=speed value, YYY=S/N ratio value, "
                                     "ZZZ=skimmer callsign";
        QTest::newRow("gateway sound") << "txtGatewaySound"
                                       << "ding.wav"
                                       << "";
        QTest::newRow("select log") << "cmdSelectLogFile2"
                                    << "Browse..."
                                    << "Used to select or specify a log file.";
        QTest::newRow("view log") << "cmdViewLogFile1"
                                  << "View Log"
                                  << "";
        QTest::newRow("delete log") << "cmdDeleteLogFile2"
                                    << "Delete Log"
                                    << "";
        QTest::newRow("log 1") << "txtLogFile1"
                               << "SOTASpotLog.txt"
                               << "A file name without a folder is kept in the Tarnlight folder.";
        QTest::newRow("option 5") << "optPlaySoundWhen_5"
                                  << "New Summit, Station, Frequency or Mode"
                                  << "";
        QTest::newRow("format 3") << "optLogFormat2_3"
                                  << "Pipe delimited"
                                  << "";
        // A list widget has no "text" property. Reading it gives an invalid value that converts to
        // an empty string, so the caption column is empty here.
        QTest::newRow("websites") << "lstWebsites"
                                  << ""
                                  << "Double-click an item to view it on the web.";
        QTest::newRow("view website") << "cmdViewOnWeb"
                                      << "View Website"
                                      << "";
        QTest::newRow("guide 0") << "cmdViewUserGuide_0"
                                 << "View User Guide" << guide;
        QTest::newRow("guide 1") << "cmdViewUserGuide_1"
                                 << "View User Guide" << guide;
        QTest::newRow("event log") << "cmdViewEventLog"
                                   << "View Event Log"
                                   << "";
        QTest::newRow("duration overrides")
            << "cmdEditAlertDurationOverridesFile"
            << "Edit Alert Duration Overrides"
            << "Opens SOTAAlertDurationOverrides.ini in the text editor: for an activator's base callsign, the minutes "
               "before and after the alert time within which spots match that activator's alerts.";
        QTest::newRow("checking") << "lblCheckingForSpots"
                                  << "Checking for Spots..."
                                  << "";
        QTest::newRow("no twitter") << "lblNoConnectionToTwitter"
                                    << "No Connection to Twitter"
                                    << "The Twitter search, the source of Sotawatch spots in use, did not answer at "
                                       "the last check: the list keeps the spots read before. This goes when it "
                                       "answers again.";
        QTest::newRow("no SOTA API") << "lblNoConnectionToSOTAAPI"
                                     << "No Connection to SOTA API"
                                     << "The SOTA API, the source of Sotawatch spots in use, did not answer at the "
                                        "last check: the list keeps the spots read before. This goes when it answers "
                                        "again.";
        QTest::newRow("no RSS feed") << "lblNoConnectionToRSSFeed"
                                     << "No Connection to SOTA RSS Feed"
                                     << "The SOTA RSS feed, the source of Sotawatch spots in use, did not answer at "
                                        "the last check: the list keeps the spots read before. This goes when it "
                                        "answers again.";
        QTest::newRow("no sotawatch") << "lblNoSotawatchConnection"
                                      << "No Connection to Sotawatch"
                                      << "The Sotawatch alerts could not be read; they are asked for again at the "
                                         "next check.";
        QTest::newRow("no rbn") << "lblNoConnectionToRBN"
                                << "No Connection to Reverse Beacon Network"
                                << "The Reverse Beacon Network cannot be reached or did not take the login; it is "
                                   "tried again at the time shown, after a longer wait each time it fails (at most "
                                   "five minutes).";
        QTest::newRow("no rbn ft8/ft4")
            << "lblNoConnectionToRBNDigital"
            << "No Connection to Reverse Beacon Network (FT8/FT4)"
            << "The Reverse Beacon Network's FT8/FT4 feed cannot be reached or did not take "
               "the login; it is tried again at the time shown, after a longer wait each "
               "time it fails (at most five minutes).";
        QTest::newRow("ft8/ft4 spots") << "chkRBNDigitalSpotsEnabled"
                                       << "Enable RBN FT8/FT4 Spots"
                                       << "Also read the Reverse Beacon Network's FT8 and FT4 skimmer spots, from its "
                                          "digital feed on the same host, with your RBN callsign; they go through the "
                                          "same filters and alert matching as the CW spots.";
        QTest::newRow("send ft8/ft4 spots")
            << "chkPostDigitalRBNSpots"
            << "Send Alert-matched FT8/FT4 Spots Too"
            << "Alert-matched FT8 and FT4 skimmer spots are sent to Sotawatch as well, with the mode DATA and the "
               "comment of the FT8/FT4 template below. Unticked, the gateway sends none of them and its decision says "
               "why.";
        QTest::newRow("rbn callsign notice") << "cmdEnterRBNCallsign"
                                             << "Enter RBN Callsign"
                                             << "Opens the Settings tab at the RBN Callsign box. Enter your own "
                                                "callsign there; the Reverse Beacon Network asks for it at login.";
        QTest::newRow("notify") << "chkNotifyOnDesktop"
                                << "Notify on the desktop"
                                << "Show a desktop notification of the spot, with Tune and Open, whenever an alert "
                                   "sounds.";
        QTest::newRow("no rig") << "optRigControlVia_0"
                                << "None"
                                << "Do not tune the radio.";
        QTest::newRow("rigctld") << "optRigControlVia_1"
                                 << "rigctld"
                                 << "Tune through Hamlib's network rig daemon (usual port 4532).";
        QTest::newRow("flrig") << "optRigControlVia_2"
                               << "flrig"
                               << "Tune through flrig's XML-RPC service (usual port 12345).";
        QTest::newRow("dry run")
            << "chkGatewayDryRun"
            << "Dry Run: Decide About Every Spot, Send None"
            << "Every alert-matched spot goes through all the gateway's checks and its decision is "
               "logged with the verdict \"dry run, would post\", but nothing is sent to Sotawatch. "
               "Use it to check the rules on real traffic before posting.";
    }
    void controls_carryTheirCaptionsAndTips() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        started();
        // Looked up as a plain QWidget and read through the property system, so that one test body
        // serves labels, buttons, check boxes and text boxes alike.
        QWidget* widget = control(name);
        QVERIFY(widget);
        // The caption as read, without the mark of its Alt key letter.
        QCOMPARE(widget->property("text").toString().remove(u'&'), caption);
        QCOMPARE(widget->toolTip(), tip);
    }

    // The tab column is an index into the caption list of the test below: 1 is Settings, 2
    // Logging, 3 RBN Gateway and 4 Information. Inserting a tab before one of these shifts the
    // numbers here as well.
    void tabs_holdTheirFrames_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("title");
        QTest::newRow("filters") << 1 << "fraFilters"
                                 << "Filters";
        QTest::newRow("general") << 1 << "fraGeneralSettings"
                                 << "General Settings";
        QTest::newRow("sounds") << 1 << "fraAlertSounds"
                                << "Alert Sounds";
        QTest::newRow("alert when") << 1 << "fraAlertWhen"
                                    << "Alert When...";
        QTest::newRow("misc") << 1 << "fraMiscellaneous"
                              << "Miscellaneous";
        QTest::newRow("rbn") << 1 << "fraReverseBeaconNetworkFilters"
                             << "Reverse Beacon Network Filters";
        QTest::newRow("rig") << 1 << "fraRigControl"
                             << "Rig Control";
        QTest::newRow("log 1") << 2 << "fraLogFile1"
                               << "Log File 1";
        QTest::newRow("log 2") << 2 << "fraLogFile2"
                               << "Log File 2";
        QTest::newRow("gateway") << 3 << "fraSendReverseBeaconNetworkSpotsToSotawatch"
                                 << "Send Reverse Beacon Network Spots to Sotawatch";
        QTest::newRow("gateway logging") << 3 << "fraGatewayLogging"
                                         << "Gateway Logging";
        QTest::newRow("gateway decisions") << 3 << "fraGatewayDecisions"
                                           << "Gateway Decisions";
        QTest::newRow("web") << 4 << "fraOnTheWeb"
                             << "On The Web";
    }
    void tabs_holdTheirFrames() {
        QFETCH(int, tab);
        QFETCH(QString, frame);
        QFETCH(QString, title);
        started();
        auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        const QStringList captions{"Spots", "Settings", "Logging", "RBN Gateway", "Information", "Alerts"};
        QCOMPARE(tabs->count(), captions.size());
        QCOMPARE(tabs->tabText(tab).remove(u'&'), captions[tab]);
        // The search starts at the page of the expected tab and not at the window. A frame that
        // exists but sits on another tab is therefore not found.
        auto* box = tabs->widget(tab)->findChild<QGroupBox*>(frame);
        QVERIFY(box);
        QCOMPARE(box->title(), title);
    }

    // The last 200 decision lines, newest first, each row's tooltip its detail; the station box
    // hides the rows of other stations, also those that come later.
    void gatewayDecisions_newestFirstFilteredByStation() {
        frmTarnlight& w = started();
        auto* list = control<QTreeWidget>(QStringLiteral("lstGatewayDecisions"));
        QVERIFY(list);
        QVERIFY(!list->toolTip().isEmpty());
        QVERIFY(!control(QStringLiteral("txtGatewayDecisionsStation"))->toolTip().isEmpty());
        // Builds the decision line for number n. For n = 205 the minute is 205 % 60 = 25, written
        // with two digits, the odd number picks G4ABC/P, and the last field is "n=205". Even
        // numbers belong to M0XYZ, so the two stations alternate, which the count at the end
        // depends on.
        const auto line = [](int n) {
            return QStringLiteral("DECISION|2026-12-18T10:%1:00Z|%2|14062.0|refused|repeat within the minimum|n=%3")
                .arg(n % 60, 2, 10, QLatin1Char('0'))
                .arg(n % 2 ? QStringLiteral("G4ABC/P") : QStringLiteral("M0XYZ"))
                .arg(n);
        };
        // Five lines more than the list keeps. Numbers 1 to 5 drop out, which leaves 205 in row 0
        // and 6 in row 199, as the tooltips below confirm.
        for (int n = 1; n <= 205; ++n)
            w.ShowGatewayDecision(line(n));
        // A text that is not a DECISION line must add no row. The row count alone could not show
        // this, since the list is already full, but the top row still being n=205 does.
        w.ShowGatewayDecision(QStringLiteral("G4ABC/P   14.062 CW  10:00 a spot line, no decision"));
        QCOMPARE(list->topLevelItemCount(), 200);
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("G4ABC/P"));
        // The leading DECISION word takes no column. The station, third field of the line, is in
        // column 1 and the reason, sixth field, in column 4. The seventh field appears as the
        // tooltip of the row.
        QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("repeat within the minimum"));
        QCOMPARE(list->topLevelItem(0)->toolTip(3), QStringLiteral("n=205"));
        QCOMPARE(list->topLevelItem(199)->toolTip(0), QStringLiteral("n=6"));

        // Three lower-case letters have to find G4ABC/P, so the filter ignores case and accepts a
        // part of the callsign.
        QTest::keyClicks(control<QLineEdit>(QStringLiteral("txtGatewayDecisionsStation")), QStringLiteral("g4a"));
        // Number 206 is even and belongs to M0XYZ, so it arrives while the filter is on and must
        // be hidden at once. It also pushes out number 6.
        w.ShowGatewayDecision(line(206));
        int shown = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->isHidden()) {
                ++shown;
                QCOMPARE(list->topLevelItem(i)->text(1), QStringLiteral("G4ABC/P"));
            }
        // The list now holds 7 to 206. The odd numbers from 7 to 205 are (205 - 7) / 2 + 1 = 100
        // rows, all of G4ABC/P.
        QCOMPARE(shown, 100);
    }

    // The toggles write the same band and mode boxes as the Settings tab edits and show whatever
    // those boxes hold; a list they cannot show is kept, and marked custom.
    void quickFilters_writeAndFollowThePatternBoxes() {
        frmTarnlight& w = started();
        Controls& controls = w.monitor().controls();
        auto* band20 = control<QToolButton>(QStringLiteral("tglBand20m"));
        auto* band40 = control<QToolButton>(QStringLiteral("tglBand40m"));
        auto* bandCustom = control<QLabel>(QStringLiteral("tglBandCustom"));
        QVERIFY(band20 && band40 && bandCustom);
        // isVisibleTo(&w) asks whether the label would show if the window did, so the answer does
        // not depend on the window being on screen at that moment.
        QVERIFY(band20->isChecked() && band40->isChecked() && !bandCustom->isVisibleTo(&w));
        QCOMPARE(controls.chkFilterSpotDisplay.value(), 0);

        // All the bands were ticked, so switching off 20 m writes out the remaining ones, without
        // 14. The same click also turns the display filter on, from 0 to 1, since a band list
        // alone would hide nothing.
        band20->click();
        QCOMPARE(controls.txtFilterBand.value(), QStringLiteral("1.8, 3.5, 5, 7, 10, 18, 21, 24, 28, 50, 144, 420"));
        QCOMPARE(control<QLineEdit>(QStringLiteral("txtFilterBand"))->text(), controls.txtFilterBand.value());
        QCOMPARE(controls.chkFilterSpotDisplay.value(), 1);

        // The reverse direction: the typed list sets the toggles. It is written without a space
        // after the comma, which must be read the same as the "7, 14" style the toggles write
        // themselves.
        typeAndLeave(QStringLiteral("txtFilterBand"), QStringLiteral("7,14"));
        QVERIFY(band20->isChecked() && band40->isChecked());
        QVERIFY(!control<QToolButton>(QStringLiteral("tglBand80m"))->isChecked());

        // No toggle stands for a plain 3, as the 80 m entry is written 3.5. The whole list then
        // counts as custom: the 20 m toggle is unticked and disabled although 14 is in the text,
        // and the text stays exactly as typed.
        typeAndLeave(QStringLiteral("txtFilterBand"), QStringLiteral("14, 3"));
        QVERIFY(bandCustom->isVisibleTo(&w));
        QVERIFY(!band20->isEnabled() && !band20->isChecked());
        QCOMPARE(controls.txtFilterBand.value(), QStringLiteral("14, 3"));

        // The last mode group ticked stays ticked.
        controls.txtFilterMode = QStringLiteral("CW");
        auto* cw = control<QToolButton>(QStringLiteral("tglModeCW"));
        QVERIFY(cw->isChecked());
        // Clicking the one ticked mode would leave an empty list, so the click must have no effect
        // on either the toggle or the box.
        cw->click();
        QVERIFY(cw->isChecked());
        QCOMPARE(controls.txtFilterMode.value(), QStringLiteral("CW"));
        // A second mode is appended to the text after a comma and a space. CW stays, as the groups
        // do not exclude one another.
        control<QToolButton>(QStringLiteral("tglModeFM"))->click();
        QCOMPARE(controls.txtFilterMode.value(), QStringLiteral("CW, FM"));
    }

    // Unticked, the RBN spots leave the list but stay in it, and come back when ticked again.
    void showRBNSpots_hidesTheirLinesOnly() {
        frmTarnlight& w = started();
        Spot rbn;
        rbn.ID = QStringLiteral("R1");
        rbn.Origin = SpotOrigin::RBN;
        rbn.Station = QStringLiteral("K1RBN");
        Spot sotawatch;
        sotawatch.ID = QStringLiteral("S1");
        // This spot's Origin is left at its default, which the list must treat as not coming from
        // the RBN.
        sotawatch.Station = QStringLiteral("G4SOTA");
        // A reference to the monitor's own collection, so the assignment below puts the two spots
        // where the window reads them. The list is not redrawn by that; the first click on the box
        // does it.
        SpotCollection& spots = w.monitor().state().prvColSpots;
        spots = SpotsOf({MakeSpot(rbn), MakeSpot(sotawatch)});
        auto* box = control<QCheckBox>(QStringLiteral("chkShowRBNSpots"));
        auto* list = control<SpotListView>(QStringLiteral("txtSPOTList"));
        QVERIFY(box && box->isChecked());
        box->click();
        QVERIFY(!list->text().contains(QStringLiteral("K1RBN")));
        QVERIFY(list->text().contains(QStringLiteral("G4SOTA")));
        // Hiding is a matter of display. If the spots were removed from the collection instead,
        // the second click could not bring K1RBN back.
        QCOMPARE(spots.Count(), 2);
        box->click();
        // The builder ends lines with a carriage return and a line feed, while the view gives its
        // text back with line feeds alone, so the expected text is converted before comparing.
        QCOMPARE(list->text(), BuildSpotListText(spots).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // The Alerts tab's column widths and sort, and the RBN box, are there again at the next start.
    void alertsTabAndToggles_keptForTheNextStart() {
        frmTarnlight& w = started();
        auto* table = control<QTableView>(QStringLiteral("tblAlerts"));
        QVERIFY(table);
        table->horizontalHeader()->resizeSection(3, 222);
        table->sortByColumn(1, Qt::DescendingOrder);
        control<QCheckBox>(QStringLiteral("chkShowRBNSpots"))->click();
        // Closing is what writes the settings. The window object still exists afterwards and is
        // destroyed separately on the next line.
        QVERIFY(w.close());
        // From here on `w` and `table` point at destroyed objects, so the table is looked up again
        // after the restart. The folder stays, and the second window reads what the first one
        // saved in it.
        m_window.reset();

        started();
        table = control<QTableView>(QStringLiteral("tblAlerts"));
        QCOMPARE(table->horizontalHeader()->sectionSize(3), 222);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QVERIFY(!control<QCheckBox>(QStringLiteral("chkShowRBNSpots"))->isChecked());
    }

    void sotawatchSource_theRSSBoxFollowsTheChoice() {
        frmTarnlight& w = started();
        // The box shows the chosen source and cannot be changed by the user. It is ticked for the
        // RSS feed and unticked for the other two choices.
        auto* box = control<QCheckBox>(QStringLiteral("chkSOTAWatchSpotsViaRSS"));
        QVERIFY(control<QRadioButton>(QStringLiteral("optSotawatchSource_0"))->isChecked());
        QVERIFY(!box->isChecked());
        QVERIFY(!box->isEnabled());
        // A simulated mouse click goes to a widget on the screen, so the Settings page has to be
        // in front first. Tests that use click() on a button do not need this.
        control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        QTest::mouseClick(control<QRadioButton>(QStringLiteral("optSotawatchSource_1")), Qt::LeftButton);
        // Ties the button's index to the enum: button _1 must store the value of
        // SotawatchSource::RSSFeed. Reordering either of them alone breaks the match.
        QCOMPARE(w.monitor().controls().optSotawatchSource.value(), int(SotawatchSource::RSSFeed));
        QVERIFY(box->isChecked());
        QTest::mouseClick(control<QRadioButton>(QStringLiteral("optSotawatchSource_2")), Qt::LeftButton);
        QVERIFY(!box->isChecked());
    }

    void tabs_userGuideButtonsSitOnTheirTabs() {
        started();
        auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        // The number at the end of the button's name is not a tab index: _0 sits on the
        // Information tab and _1 on the Settings tab.
        QVERIFY(tabs->widget(4)->findChild<QWidget*>(QStringLiteral("cmdViewUserGuide_0")));
        QVERIFY(tabs->widget(1)->findChild<QWidget*>(QStringLiteral("cmdViewUserGuide_1")));
        QVERIFY(tabs->widget(0)->findChild<QWidget*>(QStringLiteral("txtSPOTList")));
    }

    void startup_showsTheWindowAsAtFirstStart() {
        frmTarnlight& w = started();
        auto* list = control<SpotListView>(QStringLiteral("txtSPOTList"));
        QVERIFY(list);
        // The columns line up: every character takes the same width (some monospaced fonts do not
        // say they are fixed-pitch, so the widths themselves are compared).
        const QFontMetrics metrics(list->font());
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char('.')), metrics.horizontalAdvance(QLatin1Char('M')));
        QCOMPARE(w.CurrentTab(), 0);
        // isHidden() tells whether the widget itself was hidden. The opposite of isVisible() would
        // prove nothing for widgets on pages behind the front one, because these are not visible
        // in any case.
        for (const char* name : {"lblCheckingForSpots", "lblNoConnectionToSOTAAPI", "lblNoConnectionToRSSFeed",
                                 "lblNoConnectionToTwitter", "lblNoSotawatchConnection", "lblNoConnectionToRBN",
                                 "lblNoConnectionToRBNDigital", "picDownload", "cmdGetSPOTS", "cmdTest"})
            QVERIFY2(control(QString::fromLatin1(name))->isHidden(), name);
        // The user guide comes with the program: both its buttons show from the first start.
        QVERIFY(!control(QStringLiteral("cmdViewUserGuide_0"))->isHidden());
        QVERIFY(!control(QStringLiteral("cmdViewUserGuide_1"))->isHidden());
        QVERIFY(control<QListWidget>(QStringLiteral("lstWebsites"))->count() > 5);
        QVERIFY(control<QRadioButton>(QStringLiteral("optPlaySoundWhen_1"))->isChecked());
        QVERIFY(control<QRadioButton>(QStringLiteral("optLogFormat2_1"))->isChecked());
        QVERIFY(control<QCheckBox>(QStringLiteral("chkShowWindowOnAlert"))->isChecked());
        // The "my spots" gateway box is out of use; the "all spots" one is offered.
        QVERIFY(control(QStringLiteral("chkRBNSendMySpotsToSotawatch"))->isHidden());
        QVERIFY(!control(QStringLiteral("chkRBNSendMySpotsToSotawatch"))->isEnabled());
        QVERIFY(!control(QStringLiteral("chkRBNSendAllSpotsToSotawatch"))->isHidden());
        QVERIFY(control(QStringLiteral("chkRBNSendAllSpotsToSotawatch"))->isEnabled());

        // Centred in the screen's free area.
        const QRect area = w.screen()->availableGeometry();
        // The frame is compared, title bar included. Halving odd sizes can put the centre one
        // pixel off in each direction, and 1 + 1 gives the allowed distance of 2.
        QVERIFY((w.frameGeometry().center() - area.center()).manhattanLength() <= 2);
    }

    // An empty settings value means that no file is written at all, which is a different case from
    // a file that has the gateway set to 0. Both must leave the title without a suffix.
    void startup_titleTellsWhetherTheGatewayIsOn_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("no settings file") << QByteArray() << QString();
        QTest::newRow("gateway off") << QByteArray("[Gateway]\r\nRBNSendAllSpotsToSotawatch=0\r\n") << QString();
        QTest::newRow("gateway on") << QByteArray("[Gateway]\r\nRBNSendAllSpotsToSotawatch=1\r\n")
                                    << QStringLiteral(" --- Gateway Mode Enabled");
    }
    void startup_titleTellsWhetherTheGatewayIsOn() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, suffix);
        if (!settings.isEmpty())
            m_folder->write(QStringLiteral("Tarnlight.INI"), settings);
        frmTarnlight& w = started();
        const QString program = QStringLiteral("Tarnlight v") + GetVersionText();
        QCOMPARE(w.windowTitle(), program + QStringLiteral(" --- by Q0QQ") + suffix);
        QCOMPARE(control<QLabel>(QStringLiteral("lblProgramTitle"))->text(), program);
    }

    void view_showsWhatTheMonitorAsks() {
        frmTarnlight& w = started();
        // The empty line in the middle has to survive and the line ends come back as plain line
        // feeds. The next call passes a list of lines and must replace this text, not add to it.
        w.SetSpotListText(QStringLiteral("UTC  Station\r\n====\r\n\r\n1200Z  K1ABC"));
        QCOMPARE(control<SpotListView>(QStringLiteral("txtSPOTList"))->text(),
                 QStringLiteral("UTC  Station\n====\n\n1200Z  K1ABC"));
        w.SetSpotListLines({QStringLiteral("UTC  Station"), QStringLiteral("1204Z  G4ABC")});
        QCOMPARE(control<SpotListView>(QStringLiteral("txtSPOTList"))->text(),
                 QStringLiteral("UTC  Station\n1204Z  G4ABC"));
        w.SetUTCTimeText(QStringLiteral("Current Time: 12:34 UTC"));
        QCOMPARE(control<QLabel>(QStringLiteral("lblUTCTime"))->text(), QStringLiteral("Current Time: 12:34 UTC"));

        w.SetControlVisible(QStringLiteral("lblNoConnectionToRBN"), true);
        QVERIFY(control(QStringLiteral("lblNoConnectionToRBN"))->isVisible());
        const QString nextAttempt =
            QStringLiteral("No Connection to Reverse Beacon Network - next attempt at 12:35:05 UTC");
        w.SetControlText(QStringLiteral("lblNoConnectionToRBN"), nextAttempt);
        QCOMPARE(control<QLabel>(QStringLiteral("lblNoConnectionToRBN"))->text(), nextAttempt);
        w.SetControlText(QStringLiteral("noSuchControl"), nextAttempt); // ignored
        w.SetControlEnabled(QStringLiteral("cmdReloadSpotList"), false);
        QVERIFY(!control(QStringLiteral("cmdReloadSpotList"))->isEnabled());
        w.SetControlVisible(QStringLiteral("noSuchControl"), true); // ignored

        w.SetCurrentTab(3);
        QCOMPARE(w.CurrentTab(), 3);
        w.SetCurrentTab(7); // no such tab: nothing changes
        QCOMPARE(w.CurrentTab(), 3);

        // Qt keeps override cursors on a stack. Busy set twice and cleared once must leave no
        // override cursor, so the window may push the wait cursor only on the change to busy.
        // Pushing it on both calls would leave one behind.
        w.SetBusy(true);
        w.SetBusy(true);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        w.SetBusy(false);
        QVERIFY(!QApplication::overrideCursor());
    }

    // The check indicator comes and goes at every pass in a place kept for it: whole while it
    // shows, beside the warnings, which stay where they are.
    void statusLine_checkIndicatorKeepsItsPlace() {
        frmTarnlight& w = started();
        w.SetControlVisible(QStringLiteral("lblNoConnectionToRBN"), true);
        auto* indicator = control<QLabel>(QStringLiteral("lblCheckingForSpots"));
        QWidget* warning = control(QStringLiteral("lblNoConnectionToRBN"));
        // Showing a label posts a layout request that is handled later. The posted events are
        // delivered first and only then is the position read, or the comparison would see the old
        // layout and pass without testing anything.
        const auto settled = [&] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            return warning->mapTo(&w, QPoint());
        };
        const QPoint warningAt = settled();
        w.SetControlVisible(QStringLiteral("lblCheckingForSpots"), true);
        QCOMPARE(settled(), warningAt);
        QVERIFY(indicator->isVisible());
        // A label narrower than its size hint would cut off its text. This is the "whole" part of
        // the rule.
        QVERIFY(indicator->width() >= indicator->sizeHint().width());
        const QRect shown(indicator->mapTo(&w, QPoint()), indicator->size());
        QVERIFY(shown.right() < warningAt.x());
        // Compares the vertical centres of the two labels, so that they read as one line even if
        // their heights differ. Two pixels are allowed for rounding.
        QVERIFY(qAbs(shown.center().y() - (warningAt.y() + warning->height() / 2)) <= 2);
        w.SetControlVisible(QStringLiteral("lblCheckingForSpots"), false);
        QCOMPARE(settled(), warningAt);
        QVERIFY(!indicator->isVisible());
    }

    // The tabs and the spot list keep their distances to the window's right and bottom edges, and
    // the status line stays at the bottom.
    void resize_tabsAndSpotListFollowTheWindow() {
        frmTarnlight& w = started();
        // No notice above the tabs, whose height follows its wrapped text.
        w.monitor().controls().txtRBNCallsign = QStringLiteral("G4ABC");
        QWidget* tabs = control(QStringLiteral("SSTab1"));
        QWidget* list = control(QStringLiteral("txtSPOTList"));
        QWidget* clock = control(QStringLiteral("lblUTCTime"));
        // Gives five distances: window to tabs in width and height, window to spot list in width
        // and height, and the clock's top edge to the window's bottom. If the tabs are 20 pixels
        // narrower than the window at 760, they must be 20 narrower at 520 too, so equal lists
        // mean that everything followed the resize.
        auto margins = [&] {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            return QList<int>{w.width() - tabs->width(), w.height() - tabs->height(), w.width() - list->width(),
                              w.height() - list->height(), w.height() - clock->mapTo(&w, QPoint()).y()};
        };
        w.resize(760, 560);
        // The reference is taken at a middle size and compared with a smaller and a larger window,
        // so both shrinking and growing are covered.
        const QList<int> before = margins();
        w.resize(520, 380);
        QCOMPARE(margins(), before);
        // A window refuses to become smaller than its minimum size. Without this check the margins
        // could agree simply because the window had not shrunk as far as asked.
        QCOMPARE(w.size(), QSize(520, 380));
        w.resize(780, 590);
        QCOMPARE(margins(), before);
    }

    // In a narrow window a sound file box keeps room to show a file name; the frame scrolls instead.
    void resize_soundBoxesStayReadableWhenNarrow_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box");
        QTest::newRow("alert sound") << int(frmTarnlight::TabSettingsIndex) << "txtAlertSound";
        QTest::newRow("gateway sound") << int(frmTarnlight::TabGatewayIndex) << "txtGatewaySound";
    }
    void resize_soundBoxesStayReadableWhenNarrow() {
        QFETCH(int, tab);
        QFETCH(QString, box);
        frmTarnlight& w = started();
        w.SetCurrentTab(tab);
        w.resize(520, 380);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        auto* edit = control<QLineEdit>(box);
        // The room needed is measured in the box's own font, so the test holds for any font: the
        // pixel width of "chimes.wav" plus 16 pixels.
        QVERIFY(edit->width() >= edit->fontMetrics().horizontalAdvance(QStringLiteral("chimes.wav")) + 16);
    }

    void textBoxes_takeNoMoreThanTheSettingsFileGivesBack() {
        started();
        const QString longText(200, u'A');
        // One box each for a filter, a log file name and the comment template. From 200 typed
        // letters 127 must remain and the last 73 be refused, so that what the box shows can be
        // read back whole at the next start.
        for (const char* name : {"txtFilterStation", "txtLogFile1", "txtSpotCommentTemplate"}) {
            auto* edit = control<QLineEdit>(QString::fromLatin1(name));
            edit->clear();
            QTest::keyClicks(edit, longText);
            QCOMPARE(edit->text().size(), 127);
        }
    }

    void view_minimisedWindowComesBack() {
        frmTarnlight& w = started();
        w.showMinimized();
        QVERIFY(w.IsMinimized());
        w.RestoreWindow();
        QVERIFY(!w.IsMinimized());
        QVERIFY(w.isVisible());
    }

    // A window brought back that no longer fits where it was (larger than the screen, beyond its
    // edges) comes back whole onto the screen's free area.
    void view_windowBroughtBackBeyondTheScreenComesOntoIt() {
        frmTarnlight& w = started();
        const QRect area = w.screen()->availableGeometry();
        // Makes both problems at once: the window is 300 by 200 pixels larger than the free area
        // and starts beyond its lower right corner. Moving it back is not enough, as the whole
        // frame must fit, so it has to shrink as well.
        w.resize(area.size() + QSize(300, 200));
        w.move(area.right() + 400, area.bottom() + 300);
        w.showMinimized();
        w.RestoreWindow();
        QCoreApplication::processEvents();
        QVERIFY2(area.contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(w.frameGeometry().x())
                                                                  .arg(w.frameGeometry().y())
                                                                  .arg(w.frameGeometry().width())
                                                                  .arg(w.frameGeometry().height())));
    }

    void view_asksWithTheRightButtons() {
        frmTarnlight& w = started();
        {
            // The block ends this answerer before the next one is created. Two alive together
            // would both look for boxes, and the Ok of this one could answer the question meant
            // for Cancel.
            MessageBoxAnswerer answerer(QMessageBox::Ok);
            QCOMPARE(w.ShowMessage("View Website", "No website was selected.", MonitorView::Icon::Information),
                     MonitorView::Button::Ok);
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].title, QStringLiteral("View Website"));
        }
        MessageBoxAnswerer answerer(QMessageBox::Cancel);
        QCOMPARE(w.ShowMessage("Delete Log File", "Are you sure that you want to delete the log file?",
                               MonitorView::Icon::Question, MonitorView::Buttons::OkCancel),
                 MonitorView::Button::Cancel);
        // Cancel is the button that Enter presses, so a hasty key does not delete the file.
        QCOMPARE(answerer.defaultButton, QMessageBox::Cancel);
    }

    // An empty message means that leaving the box must show nothing. The two refusals end
    // differently: the seconds box goes back to the period in force, 5 from the settings file,
    // while the duplicate period keeps the refused 0 on display.
    void validation_leavingABoxChecksIt_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("seconds too short") << "txtSecondsBetweenChecks"
                                           << "2"
                                           << "The Seconds Between Checks for New Spots must be between 3 and 60"
                                           << "5";
        QTest::newRow("seconds fine") << "txtSecondsBetweenChecks"
                                      << "10"
                                      << ""
                                      << "10";
        QTest::newRow("period zero") << "txtDuplicateSpotFilteringPeriod"
                                     << "0"
                                     << "The Duplicate Spot Filtering Period (minutes) must be at least 1 minute."
                                     << "0";
        QTest::newRow("period fine") << "txtDuplicateSpotFilteringPeriod"
                                     << "3"
                                     << ""
                                     << "3";
    }
    void validation_leavingABoxChecksIt() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, textAfter);
        startedOnline();
        // Index 1 is the Settings tab. A box on a page behind another cannot take the keyboard
        // focus, and without having the focus it cannot lose it, which is what starts the check.
        m_window->SetCurrentTab(1);
        MessageBoxAnswerer answerer;
        typeAndLeave(box, typed);
        if (message.isEmpty()) {
            QVERIFY(answerer.seen.isEmpty());
        } else {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].title, QStringLiteral("Settings"));
            QCOMPARE(answerer.seen[0].text, message);
        }
        QCOMPARE(control<QLineEdit>(box)->text(), textAfter);
    }

    // A stop signal handled while the message is open closes the window and saves: the box must
    // hold the period in force by then, not the value the message refuses.
    void validation_stopSignalWhileTheMessageIsOpenSavesThePeriodInForce() {
        frmTarnlight& w = startedOnline();
        w.SetCurrentTab(frmTarnlight::TabSettingsIndex);
        int ticks = 0;
        bool signalled = false;
        QTimer watcher;
        // These ticks run inside the message box's own event loop. The first one that finds the
        // box raises the signal and later ones wait for the window to close, so the signal is
        // handled while the message is still open. The box is then answered, or typeAndLeave()
        // below would not return. The limit of 500 ticks of 10 ms keeps a failure from hanging the
        // run.
        connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!std::exchange(signalled, true))
                std::raise(SIGTERM);
            // Answered once the window has closed, or after 5 s at the latest.
            else if (!w.isVisible() || ++ticks > 500)
                box->button(QMessageBox::Ok)->click();
        });
        watcher.start(10);
        typeAndLeave(QStringLiteral("txtSecondsBetweenChecks"), QStringLiteral("2"));

        // Shows that the message did appear. If it had not, no signal would have been raised and
        // the checks after this one would test something else.
        QVERIFY(signalled);
        QVERIFY(!w.isVisible());
        QCOMPARE(ReadINIValue(m_folder->file(QStringLiteral("Tarnlight.INI")), QStringLiteral("General"),
                              QStringLiteral("SecondsBetweenChecks")),
                 QStringLiteral("5"));
    }

    // However the box wraps a message (the width depends on the screen and the font), its last
    // word never stands alone on a line.
    void validation_messagesNeverLeaveTheLastWordAlone() {
        frmTarnlight& w = started();
        // The font belongs to the application and is shared by all tests, so the original is kept
        // here to be put back at the end.
        const QFont appFont = QApplication::font();
        // Faults are collected and judged at the end, because a QVERIFY inside the lambda would
        // return from the lambda alone. The list also names all the font sizes that go wrong, not
        // just the first.
        QStringList lone;
        QTimer inspector;
        connect(&inspector, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The lines as the label draws them: its plain text wrapped at words to its width.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            // Repeats the label's line breaking with the same text, font, wrap mode and width,
            // since a QLabel does not tell where its lines end. After the loop lastLine holds the
            // last line produced.
            QTextLayout layout(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QString lastLine;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(label->contentsRect().width());
                lastLine = label->text().mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
            // A last line without a space is a single word. "60" alone would be recorded, while
            // "and 60" is fine whether its gap is a normal or a no-break space. A message that
            // fits on one line is not judged.
            if (layout.lineCount() > 1 && !lastLine.contains(u' ') && !lastLine.contains(QChar::Nbsp))
                lone.append(QStringLiteral("%1 pt: \"%2\"").arg(QApplication::font().pointSizeF()).arg(lastLine));
            box->button(QMessageBox::Ok)->click();
        });
        inspector.start(10);
        // Steps of 0.5 are exact in floating point, so 16 itself is reached. That makes 21 sizes
        // with two messages each, 42 boxes in all, and the changing size moves the place where the
        // text wraps.
        for (qreal points = 6; points <= 16; points += 0.5) {
            QFont font = appFont;
            font.setPointSizeF(points);
            QApplication::setFont(font);
            for (const char* message : {"The Seconds Between Checks for New Spots must be between 3 and 60",
                                        "The Duplicate Spot Filtering Period (minutes) must be at least 1 minute."})
                w.ShowMessage(QStringLiteral("Settings"), QString::fromLatin1(message), MonitorView::Icon::Exclamation);
        }
        // Restored before the check and not after it, because a failing QVERIFY2 returns at once
        // and would leave the 16 point font to the tests that follow.
        QApplication::setFont(appFont);
        QVERIFY2(lone.isEmpty(), qPrintable(lone.join(QStringLiteral("; "))));
    }

    void validation_newCheckPeriodAppliesAtOnce() {
        frmTarnlight& w = startedOnline();
        w.SetCurrentTab(1);
        typeAndLeave(QStringLiteral("txtSecondsBetweenChecks"), QStringLiteral("10"));
        // The box counts seconds and the timer milliseconds, so 10 becomes 10000. The period from
        // the settings file was 5 seconds, so the value can only come from leaving the box,
        // without a restart.
        QCOMPARE(w.monitor().tmrCheckSpots().interval(), 10000);
    }

    void tabs_informationTabStartsOnTheFirstWebsite() {
        frmTarnlight& w = started();
        auto* websites = control<QListWidget>(QStringLiteral("lstWebsites"));
        // Clearing the list also drops its selection. The three lines put a heading in row 0, so
        // the first website is row 1, and that is the row the tab has to select on opening.
        websites->clear();
        websites->addItems({"==== General Information ====", "SOTA", "Sotawatch"});
        w.SetCurrentTab(4);
        QCOMPARE(websites->currentRow(), 1);
        QCOMPARE(QApplication::focusWidget(), websites);

        // A line the user chose stays chosen.
        websites->setCurrentRow(2);
        w.SetCurrentTab(0);
        w.SetCurrentTab(4);
        QCOMPARE(websites->currentRow(), 2);
    }

    // The Information tab opens its selected page by double-click, Enter and its button.
    void websites_openTheSelectedPage() {
        started().SetCurrentTab(frmTarnlight::TabInformationIndex);
        OpenedUrls browser;
        auto* websites = control<QListWidget>(QStringLiteral("lstWebsites"));
        // Opening the tab has already selected the first line that is not a heading, so the Enter
        // key and the button have a page to work on without a click.
        QCOMPARE(websites->currentRow(), 1);
        const QString first = websites->item(1)->text();
        QVERIFY(!first.startsWith(QStringLiteral("====")));
        const QPoint onFirst = websites->visualItemRect(websites->item(1)).center();
        // An item view accepts a double-click only on the row that was pressed before, so the
        // press comes first. Both go to the viewport, the part of a scrolling widget that receives
        // the mouse.
        QTest::mousePress(websites->viewport(), Qt::LeftButton, {}, onFirst);
        QTest::mouseDClick(websites->viewport(), Qt::LeftButton, {}, onFirst);
        websites->setFocus();
        QTest::keyClick(websites, Qt::Key_Return);
        control<QPushButton>(QStringLiteral("cmdViewOnWeb"))->click();
        // One URL for each of the double-click, Enter and the button. The first and the last are
        // compared below to show that different ways lead to the same page.
        QCOMPARE(browser.urls.size(), 3);
        QCOMPARE(browser.urls.at(0).scheme(), QStringLiteral("https"));
        QCOMPARE(browser.urls.at(2), browser.urls.at(0));

        MessageBoxAnswerer answerer;
        // Row 0 is a heading and has no page. The command must answer with a message, and the
        // count of opened URLs stays at three.
        websites->setCurrentRow(0); // a heading
        control<QPushButton>(QStringLiteral("cmdViewOnWeb"))->click();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QStringLiteral("No website was selected."));
        QCOMPARE(browser.urls.size(), 3);
    }

    // A double-click on a summit reference in the spot list opens the summit's page, and so does
    // Enter on the selected reference (the browser is handed "-" as it is: encoding it changes
    // nothing; the "/" between the reference's segments stays).
    void spotList_doubleClickOrEnterOpensTheSummitPage_data() {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    void spotList_doubleClickOrEnterOpensTheSummitPage() {
        QFETCH(bool, keyboard);
        frmTarnlight& w = started();
        OpenedUrls browser;
        w.SetSpotListText(QStringLiteral("UTC    Station\r\n  1204Z  G4ABC/P  G/LD-001  Scafell Pike"));
        auto* list = control<SpotListView>(QStringLiteral("txtSPOTList"));
        // The position is searched for in the view's own text, whose line ends are one character
        // shorter than those passed in, so an offset counted by hand in the source string would be
        // wrong.
        const qsizetype summit = list->text().indexOf(QStringLiteral("G/LD-"));
        if (keyboard) {
            // "G/LD-001" has eight characters, so this selects the reference exactly.
            list->select(summit, summit + 8);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // Aims at the middle of the reference's fourth character, well inside the word, so a
            // rounding error of a pixel does not hit the gap beside it.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->characterRect(summit + 3).center().toPoint());
        }
        QTRY_COMPARE(browser.urls.size(), 1);
        QCOMPARE(browser.urls.at(0).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.sotadata.org.uk/en/summit/G/LD-001"));
    }

    // The context menu of a spot's line acts on that spot; on a heading its spot actions are off.
    void spotList_contextMenuActsOnTheSpotUnderThePointer_data() {
        // A row names one menu action and the traces it may leave: clipboard text, opened URL and
        // rig status. Empty columns are checked as well, so an action must not do the work of
        // another. The clipboard word "line" tells the test to expect the whole text of the spot's
        // line. The lookup row shows that the "/P" is dropped from G4ABC/P for the address.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("rigStatus");
        QTest::newRow("copy callsign") << "Copy C&allsign"
                                       << "G4ABC/P"
                                       << ""
                                       << "";
        QTest::newRow("copy line") << "Copy Li&ne"
                                   << "line"
                                   << ""
                                   << "";
        QTest::newRow("callsign lookup") << "Open Callsign &Lookup"
                                         << ""
                                         << "https://www.qrz.com/db/G4ABC"
                                         << "";
        QTest::newRow("summit page") << "Open &Summit Page"
                                     << ""
                                     << "https://www.sotadata.org.uk/en/summit/G/LD-003"
                                     << "";
        QTest::newRow("tune") << "&Tune"
                              << ""
                              << ""
                              << "Not tuned: no rig control is chosen on the Settings tab";
    }
    void spotList_contextMenuActsOnTheSpotUnderThePointer() {
        QFETCH(QString, action);
        QFETCH(QString, clipboard);
        QFETCH(QString, url);
        QFETCH(QString, rigStatus);
        frmTarnlight& w = started();
        OpenedUrls browser;
        // The clipboard outlives a test. Rows that expect it empty would otherwise find the
        // callsign or line copied by an earlier row.
        QGuiApplication::clipboard()->clear();
        auto spot = std::make_shared<Spot>();
        spot->ID = QStringLiteral("1");
        spot->Station = QStringLiteral("G4ABC/P");
        spot->SummitDesignator = QStringLiteral("G/LD-003");
        spot->FrequencyString = QStringLiteral("14.062");
        spot->ModeString = QStringLiteral("CW");
        // The spot goes into the monitor's collection and the text below is built from that same
        // collection, so that the menu can get from the line under the pointer back to the spot.
        AddSpotToCollection(spot, w.monitor().state().prvColSpots);
        w.SetSpotListText(BuildSpotListText(w.monitor().state().prvColSpots));
        auto* list = control<SpotListView>(QStringLiteral("txtSPOTList"));
        const int spotLine = 3;
        const QPoint onSpot = list->characterRect(list->text().indexOf(QStringLiteral("G4ABC"))).center().toPoint();
        const QPoint onHeading = list->characterRect(2).center().toPoint();

        QStringList enabledOnHeading;
        // The menu blocks the event that opens it. A timer of 0 ms set beforehand fires inside the
        // menu's event loop, where the popup can be read and closed. Set after sendEvent(), it
        // would come too late.
        QTimer::singleShot(0, this, [&enabledOnHeading] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* a : menu->actions())
                if (a->isEnabled() && !a->text().isEmpty())
                    enabledOnHeading.append(a->text());
            menu->close();
        });
        QContextMenuEvent onHeadingEvent(QContextMenuEvent::Mouse, onHeading, list->viewport()->mapToGlobal(onHeading));
        QApplication::sendEvent(list->viewport(), &onHeadingEvent);
        // Separators are actions too, but have no text and are left out of the list. On the
        // heading, copying, opening and tuning must all be disabled.
        QCOMPARE(enabledOnHeading, QStringList({"Select All"}));

        QTimer::singleShot(0, this, [action] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* a : menu->actions())
                if (a->text() == action) {
                    QVERIFY(!a->toolTip().isEmpty());
                    // The popup is closed before its action runs, so that it no longer holds mouse
                    // and keyboard when the command opens a page or changes the status.
                    menu->close();
                    a->trigger();
                }
        });
        QContextMenuEvent onSpotEvent(QContextMenuEvent::Mouse, onSpot, list->viewport()->mapToGlobal(onSpot));
        QApplication::sendEvent(list->viewport(), &onSpotEvent);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard == u"line" ? list->lineText(spotLine) : clipboard);
        // Where a page is expected the test waits for it. value(0) gives an empty URL as long as
        // nothing has arrived, so the polling can go on with an empty list, which at(0) would not
        // allow.
        if (url.isEmpty())
            QVERIFY(browser.urls.isEmpty());
        else
            QTRY_COMPARE(browser.urls.value(0).toString(QUrl::FullyEncoded), url);
        auto* status = control<QLabel>(QStringLiteral("lblRigStatus"));
        QCOMPARE(status->text(), rigStatus);
        // The status label takes part in the layout only when it has something to say; for the
        // other actions it must stay out of sight.
        QCOMPARE(status->isVisible(), !rigStatus.isEmpty());
    }

    // Ctrl+T tunes to the spot of the selected line; the status says what came of it.
    void spotList_ctrlTTunesTheSelectedLine() {
        frmTarnlight& w = started();
        w.monitor().controls().optRigControlVia = 1;
        // A port nothing listens on.
        QTcpServer closed;
        // Port 0 lets the system pick a free port. Its number is read while the server still
        // listens, because serverPort() gives 0 after close(). Closing it before the settings are
        // applied makes the connection fail.
        closed.listen(QHostAddress::LocalHost, 0);
        w.monitor().controls().txtRigPort = QString::number(closed.serverPort());
        closed.close();
        w.monitor().tuner().ApplySettings();
        auto* status = control<QLabel>(QStringLiteral("lblRigStatus"));
        // The refusal arrives through the event loop, so the text is waited for. It must be there
        // before the key is pressed, or it could overwrite the answer checked at the end.
        QTRY_COMPARE(status->text(), QStringLiteral("No connection to the rig"));
        QVERIFY(status->isVisible());

        auto spot = std::make_shared<Spot>();
        spot->ID = QStringLiteral("1");
        spot->Station = QStringLiteral("G4ABC/P");
        // The spot has no frequency, so the request ends in a message and needs no rig. The
        // message names G4ABC/P, which shows that the selected line led to the right spot.
        AddSpotToCollection(spot, w.monitor().state().prvColSpots);
        w.SetSpotListText(BuildSpotListText(w.monitor().state().prvColSpots));
        auto* list = control<SpotListView>(QStringLiteral("txtSPOTList"));
        const qsizetype at = list->text().indexOf(QStringLiteral("G4ABC"));
        list->select(at, at + 5);
        // Sent to the window and not to the list, as a shortcut that works from the window as a
        // whole.
        QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(status->text(), QStringLiteral("Not tuned: the spot of G4ABC/P has no frequency"));
    }

    // The file buttons reach their commands: the event log opens, a log is deleted after OK.
    void fileButtons_viewAndDelete() {
        started();
        OpenedUrls editor;
        control<QPushButton>(QStringLiteral("cmdViewEventLog"))->click();
        QCOMPARE(editor.urls,
                 QList<QUrl>{QUrl::fromLocalFile(m_folder->file(QStringLiteral("TarnlightEventLog.txt")))});
        control<QPushButton>(QStringLiteral("cmdViewUserGuide_1"))->click();
        QCOMPARE(editor.urls.size(), 2);
        QCOMPARE(editor.urls.at(1).fileName(), QStringLiteral("Tarnlight_InstallationAndUserGuide.pdf"));

        // Written after the start, under the name the first log box holds by default. The delete
        // button must find it in the program's folder although the name has no path.
        m_folder->write(QStringLiteral("SOTASpotLog.txt"), "spots");
        {
            // First the refusal: one question, and the file is still there afterwards. The block
            // ends this answerer so that the next one alone gives Ok.
            MessageBoxAnswerer answerer(QMessageBox::Cancel);
            control<QPushButton>(QStringLiteral("cmdDeleteLogFile1"))->click();
            QCOMPARE(answerer.seen.size(), 1);
        }
        QVERIFY(m_folder->exists(QStringLiteral("SOTASpotLog.txt")));
        MessageBoxAnswerer answerer(QMessageBox::Ok);
        control<QPushButton>(QStringLiteral("cmdDeleteLogFile1"))->click();
        QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("SOTASpotLog.txt"))));
    }

    // Which tabs save is the Monitor's rule; here the window must hand it the tab that was left.
    void tabs_leavingTheSettingsTabSaves() {
        frmTarnlight& w = started();
        const QString ini = m_folder->file(QStringLiteral("Tarnlight.INI"));
        // A new folder has no settings file. Going from Information to Settings must not create
        // one; only the step away from Settings does, which shows that the tab left counts and not
        // the tab entered.
        w.SetCurrentTab(4);
        w.SetCurrentTab(1);
        QVERIFY(!QFile::exists(ini));
        w.SetCurrentTab(0);
        QVERIFY(QFile::exists(ini));
    }

    void commands_playButtonPlaysTheAlertSound() {
        // The file has to exist in the program's folder, under the name the alert sound has by
        // default. Its content does not matter, as the recorder notes the path and the test
        // compares nothing else.
        m_folder->write(QStringLiteral("notify.wav"), QByteArray("RIFF"));
        started();
        MessageBoxAnswerer answerer;
        control<QPushButton>(QStringLiteral("cmdPlayAlertSound"))->click();
        QCOMPARE(m_sound->played.size(), 1);
        QCOMPARE(m_sound->played[0].path, m_folder->file(QStringLiteral("notify.wav")));
        // A message box here would mean that the sound file was not accepted, even if the play was
        // recorded.
        QVERIFY(answerer.seen.isEmpty());
    }

    void signOn_boxesFollowTheWayOfPosting() {
        started();
        MessageBoxAnswerer answerer;
        // A first start posts through the SOTA API: the sign-in is what counts.
        QVERIFY(control<QRadioButton>(QStringLiteral("optSpotPostingVia_0"))->isChecked());
        QCOMPARE(control<QLabel>(QStringLiteral("lblSOTASignInStatus"))->text(), QStringLiteral("Not signed in to SOTA"));
        QVERIFY(!control(QStringLiteral("cmdSignOutOfSOTA"))->isEnabled());
        QVERIFY(!control(QStringLiteral("txtSotawatchPassword"))->isEnabled());
        QVERIFY(control(QStringLiteral("txtSOTAClientID"))->isEnabled());
        for (const char* name : {"cmdSignInToSOTA", "cmdSignOutOfSOTA", "txtSOTAClientID", "optSpotPostingVia_0",
                                 "optSpotPostingVia_1", "lblSOTASignInStatus"})
            QVERIFY2(!control(QString::fromLatin1(name))->toolTip().isEmpty(), name);

        auto* gateway = control<QCheckBox>(QStringLiteral("chkRBNSendAllSpotsToSotawatch"));
        gateway->click();
        // Ticking the gateway without a sign-in must be refused with a message, and the box must
        // go back to unticked. The wait allows the message to come after click() has returned.
        QTRY_COMPARE(answerer.seen.size(), 1);
        QVERIFY(answerer.seen[0].text.startsWith(QStringLiteral("You must first sign in to SOTA")));
        QVERIFY(!gateway->isChecked());

        control<QPushButton>(QStringLiteral("cmdSignInToSOTA"))->click();
        QTRY_COMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].text, QStringLiteral("No SOTA client id is set."));

        // Choosing the other way of posting swaps the two sets of fields: the password opens, the
        // client id and the sign-in button close.
        control<QRadioButton>(QStringLiteral("optSpotPostingVia_1"))->click();
        QVERIFY(control(QStringLiteral("txtSotawatchPassword"))->isEnabled());
        QVERIFY(!control(QStringLiteral("txtSOTAClientID"))->isEnabled());
        QVERIFY(!control(QStringLiteral("cmdSignInToSOTA"))->isEnabled());
    }

    void signOn_signInShowsTheCallsignAndSignOutForgetsIt() {
        // Plays the sign-in server for this test. It has to be running before the settings file is
        // written, because the file points the program at the address issuer() returns.
        OidcTestProvider provider;
        QVERIFY2(provider.started(), qPrintable(provider.startError()));
        m_folder->write(QStringLiteral("Tarnlight.INI"),
                        "[Gateway]\r\nSpotPostingVia=0\r\n[URLTemplates]\r\nSOTASSO=" + provider.issuer().toUtf8() +
                            "\r\n");
        started();
        OpenedUrls browser;
        MessageBoxAnswerer answerer;
        typeAndLeave(QStringLiteral("txtSOTAClientID"), QString::fromLatin1(OidcTestProvider::ClientId));
        control<QPushButton>(QStringLiteral("cmdSignInToSOTA"))->click();
        QTRY_COMPARE(browser.urls.size(), 1);
        // Takes the part of the user's browser: the page the window wanted to open was caught by
        // OpenedUrls and is now fetched from the provider, which lets the waiting sign-in finish.
        provider.browse(browser.urls.at(0).toString(QUrl::FullyEncoded));
        QTRY_COMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QStringLiteral("Signed in to SOTA as G4TST."));
        QCOMPARE(control<QLabel>(QStringLiteral("lblSOTASignInStatus"))->text(),
                 QStringLiteral("Signed in to SOTA as G4TST"));
        QVERIFY(control(QStringLiteral("cmdSignOutOfSOTA"))->isEnabled());

        // Test Login asks the provider and says who is signed in.
        control<QPushButton>(QStringLiteral("cmdTestSotawatchLogin"))->click();
        QTRY_COMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[1].text, QStringLiteral("Signed in to SOTA as G4TST; the sign-in is good."));

        control<QPushButton>(QStringLiteral("cmdSignOutOfSOTA"))->click();
        QCOMPARE(control<QLabel>(QStringLiteral("lblSOTASignInStatus"))->text(), QStringLiteral("Not signed in to SOTA"));
        QVERIFY(!control(QStringLiteral("cmdSignOutOfSOTA"))->isEnabled());
        // Looks for the token by a part of its key, so any entry whose key contains that text
        // fails the test. Changing the label alone would not be a sign-out.
        QVERIFY(m_passwords->secrets.keys().filter(QStringLiteral("SOTARefreshToken")).isEmpty());
    }

    void commands_gatewayFrameButtons() {
        m_folder->write(QStringLiteral("ding.wav"), QByteArray("RIFF"));
        frmTarnlight& w = started();
        MessageBoxAnswerer answerer;
        // Chooses posting with login and password, so the gateway asks for these two and not for a
        // sign-in.
        control<QRadioButton>(QStringLiteral("optSpotPostingVia_1"))->click();
        auto* gateway = control<QCheckBox>(QStringLiteral("chkRBNSendAllSpotsToSotawatch"));
        gateway->click();
        QTRY_COMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, QStringLiteral("You must first enter both your Sotawatch Login and your "
                                                       "Sotawatch Password before enabling the gateway."));
        QVERIFY(!gateway->isChecked());
        QVERIFY(!w.windowTitle().endsWith(QStringLiteral(" --- Gateway Mode Enabled")));

        // Set through the monitor's controls, without typing. The next click must then be
        // accepted, and the title gains and loses its suffix with the box, without a restart.
        w.monitor().controls().txtSotawatchLogin = QStringLiteral("G4XYZ");
        w.monitor().controls().txtSotawatchPassword = QStringLiteral("pw");
        gateway->click();
        QVERIFY(gateway->isChecked());
        QVERIFY(w.windowTitle().endsWith(QStringLiteral(" --- Gateway Mode Enabled")));
        gateway->click();
        QVERIFY(!w.windowTitle().endsWith(QStringLiteral(" --- Gateway Mode Enabled")));

        control<QLineEdit>(QStringLiteral("txtGatewaySound"))->setText(QStringLiteral("ding.wav"));
        control<QPushButton>(QStringLiteral("cmdPlayGatewaySound"))->click();
        QCOMPARE(m_sound->played.size(), 1);
        QCOMPARE(m_sound->played[0].path, m_folder->file(QStringLiteral("ding.wav")));
        // Still the one message from the first attempt: enabling the gateway with both fields
        // filled and playing the sound raised no other.
        QCOMPARE(answerer.seen.size(), 1);
    }

    void commands_rbnBoxWithoutCallsignAsksForOne_data() {
        QTest::addColumn<QString>("boxName");
        QTest::newRow("CW feed") << "chkReverseBeaconSpotsEnabled";
        QTest::newRow("FT8/FT4 feed") << "chkRBNDigitalSpotsEnabled";
    }
    void commands_rbnBoxWithoutCallsignAsksForOne() {
        QFETCH(QString, boxName);
        started();
        m_window->SetCurrentTab(frmTarnlight::TabSettingsIndex);
        auto* box = control<QCheckBox>(boxName);
        control<QLineEdit>(QStringLiteral("txtRBNCallsign"))->clear();
        MessageBoxAnswerer answerer;
        // One of the boxes may be ticked already at a first start. It is unticked first, so that
        // the click below is a tick in both rows, which is the step that asks for the callsign.
        if (box->isChecked())
            box->click();
        box->click();
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(answerer.seen[0].text.startsWith(QStringLiteral("You must first enter your Reverse Beacon Network")));
        QVERIFY(!box->isChecked());
        // After the message the user is taken to the empty callsign box and can type at once.
        QCOMPARE(m_window->focusWidget(), control(QStringLiteral("txtRBNCallsign")));
    }

    // The desktop's keys for closing a window and quitting close it as its close button does.
    void close_desktopKeysCloseTheWindow_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("close window") << QKeySequence(Qt::CTRL | Qt::Key_W);
        QTest::newRow("quit") << QKeySequence(Qt::CTRL | Qt::Key_Q);
    }
    void close_desktopKeysCloseTheWindow() {
        QFETCH(QKeySequence, keys);
        frmTarnlight& w = started();
        w.SetCurrentTab(frmTarnlight::TabSettingsIndex);
        // A text box has the focus when the keys arrive, so the test also shows that editing does
        // not swallow the shortcuts.
        control(QStringLiteral("txtFilterStation"))->setFocus();
        QTest::keySequence(&w, keys);
        QVERIFY(!w.isVisible());
        // The last entry of the unload in the event log, which proves that the window went through
        // its normal closing and was not merely hidden.
        QVERIFY(m_folder->read(QStringLiteral("TarnlightEventLog.txt")).contains("Form_Unload End"));
    }

    void close_savesAndLogsTheUnload() {
        frmTarnlight& w = started();
        // The text is set without leaving the box, so closing must collect what the boxes hold at
        // that moment and not wait for an edit to be finished.
        control<QLineEdit>(QStringLiteral("txtFilterStation"))->setText(QStringLiteral("G4*"));
        w.close();
        QVERIFY(m_folder->read(QStringLiteral("Tarnlight.INI")).contains("FilterStation=G4*"));
        const QByteArray log = m_folder->read(QStringLiteral("TarnlightEventLog.txt"));
        QVERIFY(log.contains("Form_QueryUnload"));
        QVERIFY(log.contains("Form_Unload End"));
    }

    // RBN spots on without a callsign never connect: a notice above the tabs says so until a
    // callsign is entered or the RBN spots are turned off, and its button leads to the box.
    void firstStart_noticeLeadsToTheRBNCallsignBox() {
        frmTarnlight& w = started();
        QWidget* notice = control(QStringLiteral("fraRBNCallsignNotice"));
        QVERIFY(notice->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        control<QPushButton>(QStringLiteral("cmdEnterRBNCallsign"))->click();
        QCOMPARE(w.CurrentTab(), int(frmTarnlight::TabSettingsIndex));
        auto* callsign = control<QLineEdit>(QStringLiteral("txtRBNCallsign"));
        // The tab changes at once, but the focus may follow through the event loop, so it is
        // waited for. The typing below is only meaningful once the box has it.
        QTRY_COMPARE(QApplication::focusWidget(), callsign);
        QTest::keyClicks(callsign, QStringLiteral("G4ABC"));
        QVERIFY(notice->isHidden());
        // Blanks count as no callsign, so the notice has to come back.
        callsign->setText(QStringLiteral("  "));
        QVERIFY(notice->isVisible());
        // The second way to end the notice: the callsign is still blank, but with the RBN spots
        // off nobody asks for it.
        w.monitor().controls().chkReverseBeaconSpotsEnabled = 0;
        QVERIFY(notice->isHidden());
    }

    void information_namesTheSpotSourceInUse_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("named");
        QTest::newRow("SOTA API") << "optSotawatchSource_0"
                                  << "through the SOTA API,";
        QTest::newRow("RSS feed") << "optSotawatchSource_1"
                                  << "through the SOTA RSS feed,";
        QTest::newRow("Twitter search") << "optSotawatchSource_2"
                                        << "through the Twitter search,";
    }
    void information_namesTheSpotSourceInUse() {
        QFETCH(QString, option);
        QFETCH(QString, named);
        started();
        // In the first row the source is already chosen and the click changes nothing, so that row
        // shows that the text is right from the start. In the others it must change with the
        // choice.
        control<QRadioButton>(option)->click();
        QVERIFY(control<QLabel>(QStringLiteral("lblTermsOfUse"))->text().contains(named));
    }

    // Every tab has an Alt key letter, and so has each main control on it; on no tab do two
    // controls share a letter, and none takes a letter that works from every tab.
    void keyboard_tabsAndControlsHaveLettersOfTheirOwn() {
        started();
        auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        // Letters that work wherever the user is: those of the tabs and, added below, that of the
        // notice's button above the tabs.
        QHash<QChar, QString> everywhere;
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const QChar letter = MnemonicOf(tabs->tabText(tab));
            QVERIFY2(!letter.isNull() && !everywhere.contains(letter), qPrintable(tabs->tabText(tab)));
            everywhere.insert(letter, tabs->tabText(tab));
        }
        everywhere.insert(MnemonicOf(control<QPushButton>(QStringLiteral("cmdEnterRBNCallsign"))->text()), "notice");
        for (int tab = 0; tab < tabs->count(); ++tab) {
            // Starts from a fresh copy for each tab, so controls on different tabs may share a
            // letter, while a clash with a tab or with the notice is still found.
            QHash<QChar, QString> owners = everywhere;
            for (QWidget* widget : tabs->widget(tab)->findChildren<QWidget*>()) {
                const QString caption = widget->property("text").toString();
                // The Alt letter of a label acts only through its buddy, the widget it moves the
                // focus to. A label without one cannot claim a letter, so a "&" in its text is not
                // counted. Widgets without a text give an empty caption and no letter.
                const QChar letter = qobject_cast<QLabel*>(widget) && !qobject_cast<QLabel*>(widget)->buddy()
                                         ? QChar()
                                         : MnemonicOf(caption);
                if (letter.isNull())
                    continue;
                QVERIFY2(!owners.contains(letter),
                         qPrintable(widget->objectName() + QStringLiteral(" and ") + owners.value(letter)));
                owners.insert(letter, widget->objectName());
            }
        }
        // The loop above accepts a control without a letter, so the ones that must have it are
        // listed by name.
        for (const char* name :
             {"cmdReloadSpotList", "chkReverseBeaconSpotsEnabled", "lblRBNCallsign", "chkRBNSendAllSpotsToSotawatch",
              "cmdTestSotawatchLogin", "cmdViewOnWeb", "cmdSelectLogFile1", "cmdViewEventLog"})
            QVERIFY2(!MnemonicOf(control(QString::fromLatin1(name))->property("text").toString()).isNull(), name);
    }

    // Alt and a tab's letter opens the tab; Alt and a box label's letter moves into the box.
    void keyboard_lettersOpenTabsAndReachBoxes() {
        frmTarnlight& w = started();
        auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        const QChar settings = MnemonicOf(tabs->tabText(frmTarnlight::TabSettingsIndex));
        QTest::keyClick(&w, settings.toLatin1(), Qt::AltModifier);
        QCOMPARE(w.CurrentTab(), int(frmTarnlight::TabSettingsIndex));
        const QChar callsign = MnemonicOf(control<QLabel>(QStringLiteral("lblRBNCallsign"))->text());
        // The key goes to the widget that has the focus, as a real key press would, and to the
        // window if none has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, callsign.toLatin1(),
                        Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), control(QStringLiteral("txtRBNCallsign")));
    }

    // In a window of the default size, and down to 1024x640, no tab scrolls sideways; in any size
    // and font the frames of a page stand apart, each at the size it needs and within the
    // page's reach, so scrolling shows all of them.
    void layout_tabsFitTheWindow_data() {
        // An invalid size leaves the window as it starts, and a point size of 0 keeps the
        // application's font. The last row sets `sideways`, which permits horizontal scrolling in
        // a small window with large text, while the checks on the frames still apply.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("sideways");
        QTest::newRow("first size") << QSize() << 0 << false;
        QTest::newRow("1280x780") << QSize(1280, 780) << 0 << false;
        QTest::newRow("1280x720") << QSize(1280, 720) << 0 << false;
        QTest::newRow("1024x640") << QSize(1024, 640) << 0 << false;
        QTest::newRow("800x500 at 20 pt") << QSize(800, 500) << 20 << true;
    }
    void layout_tabsFitTheWindow() {
        QFETCH(QSize, size);
        QFETCH(int, pointSize);
        QFETCH(bool, sideways);
        const QFont before = QApplication::font();
        QFont font = before;
        if (pointSize > 0)
            font.setPointSize(pointSize);
        // Set before the window is built, so that start-up works with this font. It is put back
        // before the first check, because a failing check returns early and the font is shared by
        // the whole process.
        QApplication::setFont(font);
        frmTarnlight& w = started();
        QApplication::setFont(before);
        if (size.isValid())
            w.resize(size);
        auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            w.SetCurrentTab(tab);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            // A page that is not a scroll area has no frames to scroll to and is passed over.
            auto* area = qobject_cast<QScrollArea*>(tabs->widget(tab));
            if (!area)
                continue;
            if (!sideways)
                QVERIFY2(area->horizontalScrollBar()->maximum() == 0, qPrintable(tabs->tabText(tab)));
            // Only the frames directly on the page are compared. A group box nested in another
            // lies within its parent and would count as an overlap.
            const QList<QGroupBox*> frames = area->widget()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
            for (QGroupBox* frame : frames) {
                const QString name = frame->objectName();
                // The frame's geometry and the page's rect use the same coordinates, those of the
                // scrolled widget. A frame reaching beyond that rect could not be scrolled into
                // view completely.
                QVERIFY2(area->widget()->rect().contains(frame->geometry()), qPrintable(name));
                QVERIFY2(frame->height() >= frame->minimumSizeHint().height(), qPrintable(name));
                QVERIFY2(frame->width() >= frame->minimumSizeHint().width(), qPrintable(name));
                for (QGroupBox* other : frames)
                    QVERIFY2(other == frame || !other->geometry().intersects(frame->geometry()),
                             qPrintable(name + QStringLiteral(" and ") + other->objectName()));
            }
        }
    }

    // The window asks for the size that shows every column of the spot list in the list's font,
    // also once the list's text was made larger.
    void layout_windowAsksForTheWholeSpotLine_data() {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("list font") << 0;
        QTest::newRow("20 pt") << 20;
    }
    void layout_windowAsksForTheWholeSpotLine() {
        QFETCH(int, pointSize);
        frmTarnlight& w = started();
        auto* list = control<SpotListView>(QStringLiteral("txtSPOTList"));
        if (pointSize > 0) {
            QFont larger = list->font();
            larger.setPointSize(pointSize);
            list->setFont(larger);
        }
        // The start of the line has 40 characters, the filler 122 and the bracketed callsign 8,
        // which makes 170. The check below guards this sum when one of the parts is edited.
        const QString line = QStringLiteral("  1204Z  G4ABC/P  G/LD-001  Scafell Pike") + QString(122, u'x') +
                             QStringLiteral("[EA2ABC]");
        QCOMPARE(line.size(), 170);
        w.SetSpotListText(QStringLiteral("UTC\r\n") + line);
        // Lets the new text and font reach the layout before sizeHint() is asked, or the window
        // would be sized for the old content.
        QCoreApplication::sendPostedEvents();
        w.resize(w.sizeHint());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // A maximum of 0 means that the list has nothing to scroll sideways, so the last character
        // of the 170 is in view.
        QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
    }
};

// Supplies main() with a QApplication and runs the class above. The .moc include after it has to
// stay at the end, since the classes with Q_OBJECT are defined in a source file and the generated
// code needs their definitions before it.
QTEST_MAIN(TestfrmTarnlight)
#include "TestfrmTarnlight.moc"
