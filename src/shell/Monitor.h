// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Controls.h"
#include "spots/Spot.h"
#include "spots/SpotList.h"
#include "spots/SpotNews.h"
#include "util/FetchEpisodes.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

namespace tarnlight {

class DesktopNotifier;
class DupeCheckSpotSource;
class GatewayDecisionLog;
class MonitorView;
class PasswordStore;
class RBNConnection;
class SotawatchSpotSource;
class SpotSource;
class SoundPlayer;
class SpotTuner;
class ApiSpotSubmitter;
class SotaSignOn;
class SpotSubmitter;
class SpotliteSubmitter;
struct NewsAlert;
struct SpotFilter;
struct RBNSourceSettings;
struct SpotPass;
struct WindowState;

// The application behind the window: start-up, the periodic check cycle, the handling of every
// batch of new spots, and shutdown. It owns the controls' values, the window state and the check
// timer; the window forwards its events to the entry points below.
class Monitor : public QObject {
    Q_OBJECT

public:
    Monitor(MonitorView& view, SoundPlayer& sound, PasswordStore& passwords, QObject* parent = nullptr);
    ~Monitor() override;

    Controls& controls() { return m_controls; }
    WindowState& state() { return *m_state; }
    // Which sources' fetches are failing now (one event-log line per failure episode).
    const FetchEpisodes& fetchEpisodes() const { return m_fetchEpisodes; }
    const QTimer& tmrCheckSpots() const { return m_tmrCheckSpots; }

    // Two of the sources of spots: the Sotawatch readers and the RBN link.
    SotawatchSpotSource& sotawatchSource() { return *m_sotawatch; }
    RBNConnection& rbnSource() { return *m_rbn; }
    RBNConnection& rbnDigitalSource() { return *m_rbnDigital; }

    // Window events.
    void FormLoad(const QString& commandLine);
    void FormQueryUnload();
    void FormUnload();
    // Saves the settings when a settings tab was left.
    void TabChanged(int previousTab, int newTab);
    void ReloadSpotList();
    void Refresh();
    void Test();
    void SecondsBetweenChecksLostFocus();
    void DuplicateSpotFilteringPeriodLostFocus();
    void MaximumSpotsInListLostFocus();
    void PlayAlertSound();
    // The gateway frame: the gateway box was clicked, Test Login, the gateway sound's Play.
    void RBNSendAllSpotsToSotawatchClicked();
    void TestSotawatchLogin();
    void PlayGatewaySound();
    // The SOTA sign-in: "Sign In to SOTA...", "Sign Out", and the sign-on the window shows.
    void SignInToSota();
    void SignOutOfSota();
    SotaSignOn& signOn();
    // The reload buttons of the excluded activators and trusted spotters lists.
    void ReloadExcludedActivatorsFile();
    void ReloadTrustedSpottersFile();
    void ReverseBeaconSpotsEnabledClick();
    void RBNDigitalSpotsEnabledClick();

    // The Information tab and the spot list's links. A double-click on a spot's frequency tunes
    // the radio to the spot; on a summit or callsign it opens the page.
    void ViewSelectedWebsite();
    void SpotListDoubleClicked();
    // The spot list's actions on one spot: line counts the list's lines from 0 and lineText is
    // what it shows (see SpotOfListLine). A line without a spot tunes nothing and the rig's status
    // says so; the pages open nothing.
    SpotPtr SpotOfListLine(int line, const QString& lineText) const;
    void TuneSpot(const SpotPtr& spot);
    void OpenSummitPage(const SpotPtr& spot);
    void OpenCallsignLookup(const SpotPtr& spot);
    SpotTuner& tuner() { return *m_tuner; }
    DesktopNotifier& notifier() { return *m_notifier; }
    // Opens the summit page of a summit reference, or the callsign lookup of a callsign.
    void OpenPageOf(const QString& summitOrCallsign);
    // The file buttons: logNumber is 1 or 2; button is a FixedFileCommand's objectName.
    void ViewFixedFile(const QString& button);
    void ViewLogFile(int logNumber);
    void DeleteLogFile(int logNumber);
    void SelectLogFile(int logNumber);
    void SelectAlertSound();
    void SelectGatewaySound();
    void ViewUserGuide();

    // The check timer's tick: the start-up countdown, or one pass of the check cycle.
    void tmrCheckSpots_Timer();
    void InitializeInternetConnections();
    void CheckForSpots();
    void LoadInitialSpots();

    // Reads Tarnlight.INI from the application folder into the controls and hidden settings; the
    // result of LoadSettings.
    int LoadSettingsFile(QString& errString);
    // Reads Tarnlight.INI and the three callsign lists again, as a start would, and puts them in
    // force: the check period, the RBN connection (closed, to be opened by the next pass, when its
    // server or callsign changed). A settings file that cannot be read or loaded leaves every
    // setting as it was; a list that cannot be read stays as it was. The event log says what
    // changed; the same lines are returned. Meant for the time between passes (BetweenPasses).
    QStringList ReloadSettingsAndLists();
    // True when no start-up, pass, tick of the check timer or post is under way.
    bool BetweenPasses() const;

signals:
    // The process was asked to stop (SIGTERM, SIGINT, and SIGHUP unless that asks for a reload):
    // close the window the normal way.
    void closeRequested();
    // The process was asked to reload its settings and lists (SIGHUP, where it means that).
    void reloadRequested();
    // A tick of the check timer has done its work (a pass, or a step of the start-up countdown).
    void tickEnded();
    // colAlerts may hold other alerts than before: a refresh ran, or a pass added self-spots.
    void alertsChanged();

private:
    void startUp(const QString& commandLine);
    // The way of posting the gateway option chooses.
    SpotSubmitter& activeSubmitter();
    // Sets the sign-on up for the SOTA Client ID box and the sign-on address, when either changed.
    // One that cannot be set up turns a gateway that posts through the SOTA API off.
    void configureSignOn();
    // The check timer's tick, marked as under way while it runs.
    void timerTick();
    // Reads one callsign list again; what changed, or why it stays as it was, for the event log.
    QString reloadListFile(const QString& fileName, TextCollection& list, int (*load)(TextCollection&, QString&));
    // Arms the check timer unless the window is closing.
    void armTimer();
    void showUTCTime();
    TestSettings makeTestSettings() const;
    void makeSpotFilter(SpotFilter& filter) const;
    // The chosen Sotawatch source; also notes the callsign that the User-Agent of every request names.
    SotawatchSource chosenSotawatchSource();
    // What a pass hands each source: its filter and test switches, the window's lists and alerts.
    SpotPass makePass(const SpotFilter& filter, const TestSettings& testSettings) const;
    // The settings of the RBN source as the controls and hidden settings give them now.
    RBNSourceSettings rbnSettings() const;
    // The same for the RBN's FT8/FT4 feed, which stays off while the CW feed reads the same stream.
    RBNSourceSettings rbnDigitalSettings() const;
    bool rbnDigitalStreamIsTheCWFeeds() const;
    // Says once, each time it comes to be so, that the FT8/FT4 feed stays closed for that reason.
    void noteSharedRBNStream();
    // Hands every source its settings as they are now.
    void useSourceSettings();
    // The user switched an RBN source on or off; without a callsign it cannot be switched on.
    void rbnSwitched(RBNConnection& rbn);
    // The FT8/FT4 feed's settings put in force after the CW feed's changed, which may switch it.
    void followCWFeed();
    // Puts an RBN source's reloaded settings in force: switched on or off as by the user, or its
    // connection closed (to be opened by the next pass) when its server or callsign changed.
    void reloadRBNSource(RBNConnection& rbn, const RBNSourceSettings& before, const RBNSourceSettings& after);
    // Asks one source for its new spots and takes them; a source that fails leaves the others their turn.
    void takeSpotsOf(SpotSource& source, SpotPass& pass, const TestSettings& testSettings, SpotFilter& filter);
    // Applies the SOTA API's edits to the lists, then filters, logs and lists the new Sotawatch
    // spots, which also become the recent Sotawatch spots the gateway checks against.
    void takeSotawatchSpots(SpotCollection& newSpots, const TestSettings& testSettings, SpotFilter& filter);
    // Applies the edits and deletions the SOTA API's spot reader saw to the spot lists; the list
    // shows them at the end of the pass.
    void takeSotaApiSpotChanges();
    void refreshAlertsWhenDue();
    // Offers a link's new spots to the gateway and lists them; a pass that failed brings none.
    void takeRBNSpots(int result, SpotCollection& newSpots, const TestSettings& testSettings, SpotFilter& filter);
    // Merges a filtered batch into the spot list, redraws it when that changed it and lets the
    // alert sounds decide.
    void addToSpotList(const SpotCollection& newSpots, const SpotFilter& filter, const TestSettings& testSettings);
    // The sound, the window's restore and the desktop notification of an alert.
    void actOnNews(const NewsAlert& news, const SpotFilter& filter);
    // The maximum-spots field as the spot list's limit; 0 when it sets none.
    int spotListLimit() const;
    // Trims the spot list to the maximum-spots field (when above 0).
    void trimSpotList();
    // Trims the spot list and redraws it.
    void trimAndShowSpotList();
    // Brings the shown list up to date with the spot list, changing only what changed.
    void showSpotList();
    // Empties a callsign list, loads its file into it again and shows the outcome.
    void reloadCallsignList(TextCollection& list, int (*load)(TextCollection&, QString&),
                            void (*report)(MonitorView&, int, const QString&));
    // Shows the seconds left of the start-up delay, unless the list shows that number already.
    void showCountdown(const QString& seconds);

    MonitorView& m_view;
    SoundPlayer& m_sound;
    PasswordStore& m_passwords;
    Controls m_controls;
    std::unique_ptr<WindowState> m_state;
    // Posts the gateway's spots and the login test's; the gateway's last duplicate check reads the
    // spots on Sotawatch from the dupe-check source.
    std::unique_ptr<SpotliteSubmitter> m_submitter;
    std::unique_ptr<SotaSignOn> m_signOn;
    std::unique_ptr<ApiSpotSubmitter> m_apiSubmitter;
    QString m_signOnConfiguredFor;
    std::unique_ptr<DupeCheckSpotSource> m_dupeCheckSource;
    // Where each of the gateway's decisions goes: its log and the window's list of them.
    std::unique_ptr<GatewayDecisionLog> m_gatewayDecisions;
    QTimer m_tmrCheckSpots;
    std::unique_ptr<SpotTuner> m_tuner;
    std::unique_ptr<DesktopNotifier> m_notifier;
    FetchEpisodes m_fetchEpisodes;
    // The sources in the order a pass asks them: the Sotawatch spots, then the RBN's CW and FT8/FT4
    // feeds.
    std::vector<std::unique_ptr<SpotSource>> m_sources;
    SotawatchSpotSource* m_sotawatch = nullptr;
    RBNConnection* m_rbn = nullptr;
    RBNConnection* m_rbnDigital = nullptr;
    // Whether the FT8/FT4 feed was last found to read the CW feed's stream.
    bool m_rbnStreamShared = false;
    QString m_countdownShown;
    bool m_ticking = false;
    // The spot list's lines, kept from one redraw to the next.
    SpotListText m_spotListText;
    // The news decision's index of the spot list, kept from one batch to the next.
    SpotNewsIndex m_newsIndex;
};

} // namespace tarnlight
