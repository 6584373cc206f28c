// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Monitor.h"

#include "alerts/AlertsFile.h"
#include "alerts/AlertsPageReader.h"
#include "gateway/ApiSpotSubmitter.h"
#include "gateway/GatewayControls.h"
#include "gateway/GatewayDecisions.h"
#include "gateway/GatewayProcessing.h"
#include "gateway/SotawatchDupeCheckSpotSource.h"
#include "gateway/SpotliteSubmitter.h"
#include "info/FileCommands.h"
#include "info/SpotListLinks.h"
#include "info/WebsitesList.h"
#include "rbn/RBNConnection.h"
#include "rbn/RBNFeeds.h"
#include "rig/SpotTuner.h"
#include "settings/SettingsCatalogue.h"
#include "shell/CommandLine.h"
#include "shell/DefaultFiles.h"
#include "shell/SettingsReload.h"
#include "shell/WindowState.h"
#include "signon/SotaSignOn.h"
#include "sotawatch/CallsignLists.h"
#include "sotawatch/SotawatchSpotSource.h"
#include "spots/AlertSounds.h"
#include "spots/DesktopNotifier.h"
#include "spots/SpotBatch.h"
#include "spots/SpotFilter.h"
#include "spots/SpotFilterFromControls.h"
#include "spots/SpotList.h"
#include "spots/SpotNews.h"
#include "spots/SpotSource.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/CloseSignals.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/EventSlices.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/PathHelpers.h"
#include "util/TextHelpers.h"
#include "util/TimeHelpers.h"
#include "util/Version.h"
#include "util/Wait.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <algorithm>
#include <cstdlib>
#include <exception>

namespace tarnlight {

namespace {
// The period of the check timer during the start-up countdown. The same timer serves both
// purposes, so InitializeInternetConnections has to put the check period back when the countdown
// ends.
constexpr int CountdownIntervalMs = 100;
constexpr int DefaultSecondsBetweenChecks = 5;
// The cap takeSotawatchSpots puts on the Sotawatch spots kept for the gateway. It is separate from
// the limit of the visible list, which comes from the txtMaximumSpotsInList field.
constexpr int CurrentSotawatchSpotsCap = 200;
constexpr int ReloadWaitSeconds = 5;

qint64 roundedValue(const Controls::Text& box) {
    return RoundedValue(SafeVal(box.value()));
}

int wholeNumber(const Controls::Text& box) {
    return ClampToInt32(WholePart(SafeVal(box.value())));
}

// The check timer's period: the seconds-between-checks field when it is 1 to 64, else 5 seconds.
int checkIntervalMs(const Controls& controls) {
    // The range is tested on the 64-bit value, so a huge entry falls back to the default before
    // the cast to int could cut it. An entry of 64 gives 64000 ms; 0 and 65 both give 5000 ms.
    const qint64 seconds = roundedValue(controls.txtSecondsBetweenChecks);
    return static_cast<int>(seconds >= 1 && seconds <= 64 ? seconds : DefaultSecondsBetweenChecks) * 1000;
}

QString countdownText(const QString& seconds) {
    return QStringLiteral("Internet connections will be initialized in ") + seconds + QStringLiteral(" seconds...");
}

// Slots of this class can run inside this call, among them a button's command or a close of the
// window. A caller must therefore expect its state to have changed afterwards, prvClosing above
// all.
void letEventsRun() {
    QCoreApplication::processEvents();
}
} // namespace

// C++ initialises members in the order the header declares them, whatever the order written here.
// m_state and m_signOn must therefore be declared above the members built from *m_state and
// *m_signOn, or those would dereference pointers that are not yet set.
Monitor::Monitor(MonitorView& view, SoundPlayer& sound, PasswordStore& passwords, QObject* parent)
    : QObject(parent), m_view(view), m_sound(sound), m_passwords(passwords), m_state(std::make_unique<WindowState>()),
      m_submitter(std::make_unique<SpotliteSubmitter>(*m_state)), m_signOn(std::make_unique<SotaSignOn>(passwords)),
      m_apiSubmitter(std::make_unique<ApiSpotSubmitter>(*m_state, *m_signOn)),
      m_dupeCheckSource(std::make_unique<SotawatchDupeCheckSpotSource>(m_controls, *m_state, m_state->prvSotaApiSpots,
                                                                       m_state->prvSotaApiAccess)),
      m_gatewayDecisions(std::make_unique<GatewayDecisionLog>(&m_view)),
      m_tuner(std::make_unique<SpotTuner>(m_controls, *m_state, m_view)),
      m_notifier(std::make_unique<DesktopNotifier>()) {
    // m_sources owns the sources, and the typed raw pointers beside it are for calls that the
    // SpotSource interface does not serve. The order counts: a pass polls Sotawatch first, so its
    // new spots are already in prvColCurrentSotawatchSpots when the gateway handles the RBN spots
    // of the same pass.
    auto sotawatch = std::make_unique<SotawatchSpotSource>(*m_state, m_state->SotaApi(), m_view, m_fetchEpisodes);
    m_sotawatch = sotawatch.get();
    m_sources.push_back(std::move(sotawatch));
    // The settings file has not been read yet, so both RBN sources start with whatever the
    // controls and the state hold at construction. useSourceSettings replaces these values before
    // the first Connect.
    auto rbn = std::make_unique<RBNConnection>(rbnSettings(), m_view, m_tmrCheckSpots);
    m_rbn = rbn.get();
    m_sources.push_back(std::move(rbn));
    auto rbnDigital = std::make_unique<RBNConnection>(rbnDigitalSettings(), m_view, m_tmrCheckSpots);
    m_rbnDigital = rbnDigital.get();
    m_sources.push_back(std::move(rbnDigital));

    // Each tick is armed anew when its work is done, so passes never overlap.
    m_tmrCheckSpots.setSingleShot(true);
    m_tmrCheckSpots.setInterval(DefaultSecondsBetweenChecks * 1000);
    connect(&m_tmrCheckSpots, &QTimer::timeout, this, &Monitor::timerTick);
    connect(&CloseSignals::instance(), &CloseSignals::closeRequested, this, &Monitor::closeRequested);
    connect(&CloseSignals::instance(), &CloseSignals::reloadRequested, this, &Monitor::reloadRequested);
    connect(&m_controls, &Controls::changed, this, [this](const QString& name) {
        if (name == u"chkGatewayDryRun")
            ShowGatewayModeInCaption(m_controls, m_view);
    });
    // The notification's actions: tune to its spot, or bring the window back on the spot list.
    connect(m_notifier.get(), &DesktopNotifier::tuneRequested, this, &Monitor::TuneSpot);
    connect(m_notifier.get(), &DesktopNotifier::openRequested, this, [this] {
        m_view.SetCurrentTab(0);
        m_view.RestoreWindow();
    });
    // The "Show RBN spots" box shows or hides the RBN spots of the list at once.
    connect(&m_controls, &Controls::changed, this, [this](const QString& name) {
        if (name != m_controls.chkShowRBNSpots.name())
            return;
        // The choice is passed on even while the form loads, so that the text is right at its
        // first display. Just the redraw is held back until loading is over.
        m_spotListText.SetShowRBNSpots(m_controls.chkShowRBNSpots.value() != 0);
        if (!m_state->prvFormLoading)
            showSpotList();
    });
}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// types that this file includes.
Monitor::~Monitor() = default;

// Runs startUp with prvFormLoading set, which keeps the click handlers of the RBN and gateway
// boxes from acting on values that are still being loaded. A standard exception is shown in the
// spot list and logged, and the loading flag and busy state are cleared after it as after a normal
// start.
void Monitor::FormLoad(const QString& commandLine) {
    WindowState& s = *m_state;
    s.prvFormLoading = true;
    s.prvClosing = false;
    m_view.SetBusy(true);
    try {
        startUp(commandLine);
    } catch (const std::exception& e) {
        const Failure failure{UnexpectedFailureNumber, QString::fromLocal8Bit(e.what())};
        m_view.SetSpotListText(QStringLiteral("FormLoad error ") + QString::number(failure.number) +
                               QStringLiteral(": ") + failure.description);
        LogFailure(QStringLiteral("FormLoad"), failure);
    }
    s.prvFormLoading = false;
    m_view.SetBusy(false);
    // A close handled while loading (a stop signal, or the window closed during a slow first
    // load) came before the application's event loop ran, so that loop would never hear of it
    // and the process would stay without a window: end the loop as soon as it starts.
    if (s.prvClosing)
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// The order matters throughout: the settings must be loaded before the tuner, the sign-on and the
// captions use them, the window is shown before the lists are read, and the connections come last,
// either at once or when the countdown ends.
void Monitor::startUp(const QString& commandLine) {
    WindowState& s = *m_state;
    InstallDefaultFiles();

    WriteToEventLog(QString(), QString());
    WriteToEventLog(QString(), GetProgramTitle() + QStringLiteral(" launching, UTC Date/Time=") + UTCNowString());

    for (const std::unique_ptr<SpotSource>& source : m_sources)
        source->Begin();
    // A time far back makes the first pass that needs alerts find the download overdue, so it need
    // not wait a whole refresh interval after the start.
    s.prvLastAlertDownload = WindowState::LongAgo();
    s.prvLastAlertArchive = WindowState::LongAgo();
    s.prvColGatewaySendTimes.Load();
    m_gatewayDecisions->ShowRecent();

    if (!FileExists(AppFilePath(UserGuideFileName))) {
        m_view.SetControlVisible(QStringLiteral("cmdViewUserGuide_0"), false);
        m_view.SetControlVisible(QStringLiteral("cmdViewUserGuide_1"), false);
    }

    QString errString;
    LoadSettingsFile(errString);
    ShowGatewayBoxesAfterLoading(m_view);
    m_tuner->ApplySettings();
    // Needs the sign-on address and client id just loaded. It may also switch gateway mode off, so
    // it has to come before ShowGatewayModeInCaption reads the box.
    configureSignOn();
    m_rbn->state().prvRBNCallsign = m_controls.txtRBNCallsign.value().trimmed();

    m_view.SetControlVisible(QStringLiteral("cmdTest"), s.prvTestButton);
    m_view.SetControlEnabled(QStringLiteral("cmdTest"), s.prvTestButton);

    showUTCTime();
    ShowGatewayModeInCaption(m_controls, m_view);
    m_view.SetProgramTitle(GetProgramTitle());
    m_view.ShowCentered();
    // Lets the window paint before the file reads and the first downloads. A close can be handled
    // here already; the rest of the start-up then still runs, but InitializeInternetConnections
    // skips connecting and armTimer does nothing.
    letEventsRun();

    LoadWebsitesList(AppFilePath(WebsitesFileName), s.colWebsites, m_view);
    LoadKnownActivators(s.colKnownActivators, errString);
    LoadExcludedActivators(s.colExcludedActivators, errString);
    LoadTrustedSpotters(s.colTrustedSpotters, errString);

    s.prvInitDelaySeconds = InitDelayFromCommandLine(commandLine);
    s.prvInitDelayStart = clock().LocalNow();
    // With a delay, the check timer is borrowed to count down and tmrCheckSpots_Timer makes the
    // connections later. The reload button is off meanwhile, since it would fetch spots before the
    // delay is over; InitializeInternetConnections turns it on again.
    if (s.prvInitDelaySeconds > 0) {
        s.prvInitDelayPending = 1;
        showCountdown(QString::number(s.prvInitDelaySeconds));
        m_view.SetControlEnabled(QStringLiteral("cmdReloadSpotList"), false);
        m_tmrCheckSpots.setInterval(CountdownIntervalMs);
        armTimer();
    } else {
        m_view.SetSpotListText(QStringLiteral("Connecting..."));
        s.prvInitDelayPending = 0;
        InitializeInternetConnections();
    }
}

// Runs once the start-up delay is over, or directly from startUp when there is none. It fills the
// list first, then connects the sources, and arms the timer last, so the first regular pass comes
// one check period later.
void Monitor::InitializeInternetConnections() {
    WindowState& s = *m_state;
    LoadInitialSpots();
    // Must come before Connect, because until now the RBN sources still have the settings they
    // were constructed with.
    useSourceSettings();
    // A close handled meanwhile has closed the connections for good.
    for (const std::unique_ptr<SpotSource>& source : m_sources) {
        if (s.prvClosing)
            break;
        QString errString;
        source->Connect(errString);
    }
    // Replaces the 100 ms of the countdown, or the default set in the constructor, by the period
    // from the settings.
    m_tmrCheckSpots.setInterval(checkIntervalMs(m_controls));
    s.prvInitDelayPending = 0;
    m_view.SetControlEnabled(QStringLiteral("cmdReloadSpotList"), true);
    armTimer();
}

int Monitor::LoadSettingsFile(QString& errString) {
    return LoadSettings(AppFilePath(SettingsFileName), m_controls, *m_state, m_passwords, errString);
}

// The timer is started through this method so that nothing here sets it going again once the
// window is closing. Starting a timer that is already running begins its interval afresh, so a
// second call does no harm beyond moving the next tick.
void Monitor::armTimer() {
    if (!m_state->prvClosing)
        m_tmrCheckSpots.start();
}

// The inner block ends before the signal is sent, so a slot of tickEnded already finds m_ticking
// put back and BetweenPasses can answer true. The rollback restores the earlier value, not plain
// false: a tick nested in another one leaves the outer one marked as ticking.
void Monitor::timerTick() {
    {
        const QScopedValueRollback ticking(m_ticking, true);
        tmrCheckSpots_Timer();
    }
    emit tickEnded();
}

// m_ticking is needed beside prvCheckInProgress because the tick that ends the countdown loads
// spots and connects without setting the latter.
bool Monitor::BetweenPasses() const {
    const WindowState& s = *m_state;
    return !m_ticking && !s.prvFormLoading && !s.prvCheckInProgress && !m_submitter->TransferInProgress();
}

// A tick does one of three things: it moves the countdown on, it stands aside for work in
// progress, or it runs a pass. Its prvCheckInProgress flag is what ReloadSpotList and nested ticks
// look at.
void Monitor::tmrCheckSpots_Timer() {
    WindowState& s = *m_state;
    if (s.prvInitDelayPending == 1) {
        // Worked out from the start time and not by counting ticks, so late ticks do not stretch
        // the delay. With a delay of 30 seconds, the text shows 18 after 12 seconds, and the
        // connections are made at 30.
        const qint64 elapsed = WholeSecondDifference(s.prvInitDelayStart, clock().LocalNow());
        if (elapsed >= s.prvInitDelaySeconds) {
            s.prvInitDelayPending = 0;
            InitializeInternetConnections();
        } else {
            showCountdown(QString::number(RoundedValue(s.prvInitDelaySeconds - elapsed)));
            armTimer();
        }
        return;
    }
    // A tick that finds a pass still running (the timer was re-armed by a command handled inside
    // that pass) leaves it alone; the running pass re-arms the timer when it ends.
    if (s.prvCheckInProgress)
        return;
    // A post of the login test is awaiting its answer: a pass now would post from inside that wait.
    if (m_submitter->TransferInProgress() || m_apiSubmitter->TransferInProgress()) {
        // Tries again one period later. Without this the single-shot timer would stay stopped and
        // no further pass would come.
        armTimer();
        return;
    }
    // Set before anything that lets events run and cleared after the last of it, so a tick
    // arriving in between finds the pass and leaves it alone. CheckForSpots catches standard
    // exceptions itself, so such a failure does not leave the flag set.
    s.prvCheckInProgress = true;
    m_tmrCheckSpots.stop();
    showUTCTime();
    CheckForSpots();
    letEventsRun();
    s.prvCheckInProgress = false;
    armTimer();
}

void Monitor::showCountdown(const QString& seconds) {
    // The exchange stores the new text and returns the old one, so the view is written to when the
    // number changes, about once a second, and not at each of the ten ticks in it.
    if (std::exchange(m_countdownShown, seconds) != seconds)
        m_view.SetSpotListText(countdownText(seconds));
}

void Monitor::showUTCTime() {
    const QString now = UTCNowString();
    if (IsValidDate(now))
        m_view.SetUTCTimeText(QStringLiteral("Current Time: ") +
                              ReadDate(now, Qt::UTC).toString(QStringLiteral("hh:mm")) + QStringLiteral(" UTC"));
}

TestSettings Monitor::makeTestSettings() const {
    const WindowState& s = *m_state;
    return TestSettings{static_cast<qint16>(s.prvTestMode1), s.prvTestMode1String, static_cast<qint16>(s.prvTestMode2),
                        s.prvTestMode2String};
}

void Monitor::makeSpotFilter(SpotFilter& filter) const {
    SetSpotFilterFromControls(m_controls, m_state->prvRBNShowAllSpottedTypes, filter);
}

// The const of this method does not reach through the unique_ptr, so the pass is built from a
// WindowState that can be changed.
SpotPass Monitor::makePass(const SpotFilter& filter, const TestSettings& testSettings) const {
    WindowState& s = *m_state;
    return SpotPass{filter,      testSettings,      s.colKnownActivators, s.colTrustedSpotters, s.colExcludedActivators,
                    s.colAlerts, s.colAlertStations};
}

// Built anew from the controls and the state at each call, with nothing kept. A caller that wants
// to compare old and new settings must take the old ones before the controls change.
RBNSourceSettings Monitor::rbnSettings() const {
    const WindowState& s = *m_state;
    return RBNSourceSettings{
        .name = QStringLiteral("Reverse Beacon Network"),
        .logName = QString(),
        .host = s.prvRBNHost,
        .port = s.prvRBNPort,
        .callsign = m_controls.txtRBNCallsign.value().trimmed(),
        .enabled = Ticked(m_controls.chkReverseBeaconSpotsEnabled),
        .connectionTimeoutSeconds = s.prvRBNConnectionTimeout,
        .silenceTimeoutSeconds = s.prvRBNSilenceTimeoutInSeconds,
        .watchdogMinutes = WholePart(SafeVal(m_controls.txtRBNMaxMinutesSinceLastRawSpotReceived)),
        .noConnectionLabel = QStringLiteral("lblNoConnectionToRBN"),
        .noConnectionText = QStringLiteral("No Connection to Reverse Beacon Network"),
        .reloadButton = QStringLiteral("cmdReloadSpotList"),
    };
}

// Starts from the CW feed's settings and switches the digital source off when both would read the
// same stream, since the CW connection already receives those lines.
RBNSourceSettings Monitor::rbnDigitalSettings() const {
    RBNSourceSettings digital =
        DigitalRBNFeedSettings(rbnSettings(), m_state->prvRBNDigitalPort, Ticked(m_controls.chkRBNDigitalSpotsEnabled));
    digital.enabled = digital.enabled && !rbnDigitalStreamIsTheCWFeeds();
    return digital;
}

// With the CW feed off, nobody else reads the stream and the digital source may open it itself, so
// the answer is false. The digital settings are made here with DigitalRBNFeedSettings directly,
// because rbnDigitalSettings calls this method and the two would call each other without end.
bool Monitor::rbnDigitalStreamIsTheCWFeeds() const {
    const RBNSourceSettings cw = rbnSettings();
    return cw.enabled && ReadTheSameStream(cw, DigitalRBNFeedSettings(cw, m_state->prvRBNDigitalPort, true));
}

// Logs the moment at which the digital feed begins to share the CW stream, not each pass in which
// it does. Going from false to true writes a line, staying true writes none, and going back to
// false is just remembered, so that a later return to true is logged again.
void Monitor::noteSharedRBNStream() {
    const bool shared = Ticked(m_controls.chkRBNDigitalSpotsEnabled) && rbnDigitalStreamIsTheCWFeeds();
    if (std::exchange(m_rbnStreamShared, shared) == shared || !shared)
        return;
    const RBNSourceSettings& digital = m_rbnDigital->settings();
    WriteToEventLog(QString(), digital.logName + QStringLiteral(" Not opened: its host and port, ") + digital.host +
                                   QStringLiteral(" port ") + QString::number(digital.port) +
                                   QStringLiteral(", are the CW feed's, which takes their lines"));
}

// Done at the start of each pass, so changed fields reach the sources without a restart. The note
// comes last because it reads host and port from the settings the digital source has just been
// given.
void Monitor::useSourceSettings() {
    m_sotawatch->UseReader(chosenSotawatchSource());
    m_rbn->UseSettings(rbnSettings());
    m_rbnDigital->UseSettings(rbnDigitalSettings());
    noteSharedRBNStream();
}

// Expects the source to have its new settings already, since it asks the source itself whether it
// is enabled and which callsign it has. A feed switched on without a callsign is switched off
// again with a message to the user.
void Monitor::rbnSwitched(RBNConnection& rbn) {
    rbn.EnabledChanged();
    if (!rbn.Enabled() || !rbn.settings().callsign.isEmpty())
        return;
    m_view.SetControlFocus(QStringLiteral("txtRBNCallsign"));
    m_view.ShowMessage(GetProgramTitle(),
                       QStringLiteral("You must first enter your Reverse Beacon Network Login Callsign before "
                                      "enabling spots from Reverse Beacon Network."),
                       MonitorView::Icon::Exclamation);
    const bool digital = &rbn == m_rbnDigital;
    (digital ? m_controls.chkRBNDigitalSpotsEnabled : m_controls.chkReverseBeaconSpotsEnabled) = 0;
    // The settings are worked out again after the box was cleared. Without this the source would
    // keep the enabled state it was given before.
    rbn.UseSettings(digital ? rbnDigitalSettings() : rbnSettings());
}

// Whether the digital source needs a connection of its own depends on the CW feed. With both boxes
// ticked and the same host and port, rbnDigitalSettings gives enabled as false while the CW feed
// is on and as true once it is off.
void Monitor::followCWFeed() {
    reloadRBNSource(*m_rbnDigital, m_rbnDigital->settings(), rbnDigitalSettings());
    noteSharedRBNStream();
}

// A change of the on/off state goes through rbnSwitched. Otherwise an open connection is closed
// when host, port or callsign differ, because it was made with the old ones; a changed timeout or
// watchdog time closes nothing.
void Monitor::reloadRBNSource(RBNConnection& rbn, const RBNSourceSettings& before, const RBNSourceSettings& after) {
    rbn.UseSettings(after);
    rbn.state().prvRBNCallsign = after.callsign;
    if (before.enabled != after.enabled) {
        rbnSwitched(rbn);
    } else if ((before.host != after.host || before.port != after.port || before.callsign != after.callsign) &&
               rbn.state().prvRBNConnected) {
        QString errString;
        rbn.Close(errString);
    }
}

// One pass: it hands the current settings to the sources, refreshes the alerts if a source needs
// them, takes the spots of each enabled source in the order of m_sources, and then draws the list
// once.
void Monitor::CheckForSpots() {
    // A failure ends the pass silently; the next pass runs as usual.
    try {
        const TestSettings testSettings = makeTestSettings();
        m_view.SetControlVisible(QStringLiteral("lblCheckingForSpots"), true);
        letEventsRun();
        // One filter is made for the whole pass and given to all sources, so a filter box changed
        // while events run inside the pass counts from the next pass on.
        SpotFilter filter;
        makeSpotFilter(filter);
        m_spotListText.BeginPass();
        m_spotListText.SetMaxAgeForFreshSpotInMinutes(m_state->prvMaxAgeForFreshSpotInMinutes);

        // Every step may let events run and so handle a close of the window. Once the window is
        // closing, the steps still to come are left out: they would only reopen the RBN connection
        // that unload has closed, or post spots after the window has gone.
        const bool& closing = m_state->prvClosing;
        useSourceSettings();
        SpotPass pass = makePass(filter, testSettings);
        bool alertsRefreshed = false;
        for (const std::unique_ptr<SpotSource>& source : m_sources) {
            // The exchange stands last, so the flag is used up by the first enabled source that
            // matches alerts, and further ones in the same pass do not ask again. closing is a
            // reference, so each test reads the flag as it is now, also after a refresh that let
            // events run.
            if (!closing && source->Enabled() && source->MatchesAlerts() && !std::exchange(alertsRefreshed, true))
                refreshAlertsWhenDue();
            if (!closing && source->Enabled())
                takeSpotsOf(*source, pass, testSettings, filter);
        }
        // The list shows the pass once, at its end: what the batches brought and trimmed, the
        // spots new in the pass before that are new no longer, and spots that grew old.
        if (!closing)
            showSpotList();

        m_view.SetControlVisible(QStringLiteral("picDownload"), false);
        m_view.SetControlVisible(QStringLiteral("lblCheckingForSpots"), false);
    } catch (const std::exception&) {
    }
}

// More than a getter: it also sets the user agent and the API access that the fetches use, so it
// has to run before them. The RBN callsign takes precedence and the Sotawatch login stands in when
// that is empty. The callsign must be set before ProgramUserAgent is called.
SotawatchSource Monitor::chosenSotawatchSource() {
    WindowState& s = *m_state;
    const QString rbnCallsign = m_controls.txtRBNCallsign.value().trimmed();
    const QString callsign = rbnCallsign.isEmpty() ? m_controls.txtSotawatchLogin.value().trimmed() : rbnCallsign;
    SetUserAgentCallsign(callsign);
    s.prvSotaApiAccess = {s.prvURLSOTAAPI, ProgramUserAgent(), s.prvSOTAAPIEpochIntervalInSeconds};
    return m_controls.ChosenSotawatchSource();
}

// An exception from Poll ends the turn of this source alone, so the others are still polled. The
// alert count is compared even then, because the poll may have changed the alerts before it
// failed.
void Monitor::takeSpotsOf(SpotSource& source, SpotPass& pass, const TestSettings& testSettings, SpotFilter& filter) {
    SpotCollection newSpots;
    QString errString;
    const int alertsBefore = m_state->colAlerts.Count();
    int result = 0;
    bool failed = false;
    try {
        result = source.Poll(pass, newSpots, errString);
    } catch (const std::exception&) {
        failed = true;
    }
    if (m_state->colAlerts.Count() != alertsBefore)
        emit alertsChanged();
    if (failed)
        return;
    // The RBN path alone looks at the result of the poll; the Sotawatch path goes by the spots and
    // changes it finds.
    if (source.FeedsGateway())
        takeRBNSpots(result, newSpots, testSettings, filter);
    else
        takeSotawatchSpots(newSpots, testSettings, filter);
}

void Monitor::takeSotawatchSpots(SpotCollection& newSpots, const TestSettings& testSettings, SpotFilter& filter) {
    WindowState& s = *m_state;
    // Comes before the test for new spots, because spots can be changed or withdrawn in a poll
    // that brings no new one.
    takeSotaApiSpotChanges();
    if (newSpots.isEmpty())
        return;
    // Takes newSpots by non-const reference and runs before both merges, so the gateway's
    // collection and the visible list receive what it leaves.
    PerformDisplayFilteringAndSpotLogging(m_controls, s.prvLogRawSpots, filter, newSpots);
    MergeNewSpots(newSpots, s.prvColCurrentSotawatchSpots);
    TrimCollection(CurrentSotawatchSpotsCap, s.prvColCurrentSotawatchSpots);
    addToSpotList(newSpots, filter, testSettings);
}

// The changes go to both collections: the one the gateway is given and the one on display. Only
// the display's lines and news index need to be told which spots were touched.
void Monitor::takeSotaApiSpotChanges() {
    WindowState& s = *m_state;
    const SotaApiSpotChanges changes = m_sotawatch->TakeSpotChanges();
    if (changes.isEmpty())
        return;
    ApplySotaApiSpotChanges(changes, s.prvColCurrentSotawatchSpots);
    // The list's lines and the news index learn which listed spots changed in place or left.
    for (const SpotPtr& spot : ApplySotaApiSpotChanges(changes, s.prvColSpots)) {
        m_spotListText.Touch(spot);
        m_newsIndex.Touch(spot);
    }
}

// Downloads the alerts when more than the refresh interval has passed. With an interval of 15, a
// difference of 15 whole minutes still returns and 16 downloads. The absolute value covers a clock
// that was set back: two hours back gives -120, which counts as 120 and downloads too.
void Monitor::refreshAlertsWhenDue() {
    WindowState& s = *m_state;
    const qint64 refreshMinutes = roundedValue(m_controls.txtSOTAAlertsRefreshInterval);
    if (std::abs(WholeMinuteDifference(s.prvLastAlertDownload, clock().LocalNow())) <= refreshMinutes)
        return;

    QString errString;
    const int maxMinutesAfter = ClampToInt32(roundedValue(m_controls.txtRBNMaxMinutesAfterAlertTime));
    const int result =
        chosenSotawatchSource() == SotawatchSource::SOTAAPI
            ? s.prvSotaApiAlerts.GetAlertsFromSotaApi(s.prvSotaApiAccess, maxMinutesAfter, s.prvMaxAlertAgeInHours,
                                                      s.colAlerts, s.colAlertStations, s.colKnownActivators, errString)
            : GetAlertsFromSotawatchHTMLPage(s.prvURLSotawatchAlerts, maxMinutesAfter, s.prvMaxAlertAgeInHours,
                                             s.colAlerts, s.colAlertStations, s.colKnownActivators, errString);
    m_fetchEpisodes.Record(chosenSotawatchSource() == SotawatchSource::SOTAAPI
                               ? QStringLiteral("SOTA API alerts")
                               : QStringLiteral("Sotawatch alerts page"),
                           result != -1, FetchFailureReason(result, errString));
    // Here -1 means success, and only then does the download time move on. With 0 or -100 the
    // missing connection is shown as well; any other result leaves the label as it is, and the
    // next pass that needs alerts tries again.
    if (result == -1) {
        m_view.SetControlVisible(QStringLiteral("lblNoSotawatchConnection"), false);
        s.prvLastAlertDownload = clock().LocalNow();
    } else if (result == 0 || result == -100) {
        // The download time stays, so the next pass tries again.
        m_view.SetControlVisible(QStringLiteral("lblNoSotawatchConnection"), true);
    }
    WriteAlertsFile(QString(), s.colAlerts);
    emit alertsChanged();

    // Zero or less turns archiving off. Fractions of an hour count: 1.5 gives 90 minutes, so the
    // next archive is written from minute 91 on. As this is reached after a download attempt,
    // archives cannot come more often than the refreshes.
    const float archiveHours = static_cast<float>(SafeVal(m_controls.txtSOTAWatchAlertArchivingIntervalInHours));
    const QDateTime now = clock().LocalNow();
    if (archiveHours > 0 && std::abs(WholeMinuteDifference(s.prvLastAlertArchive, now)) > archiveHours * 60) {
        // Noted before the file is written, so a write that fails is not repeated until the next
        // interval is over.
        s.prvLastAlertArchive = now;
        const QString archive =
            QStringLiteral("SOTAAlerts_") + now.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".txt");
        WriteAlertsFile(AppFilePath(archive), s.colAlerts);
    }
}

// Goes on only with a result of -1 and at least one spot. The gateway has its turn first, so
// posting does not wait for the logging and listing of a large batch.
void Monitor::takeRBNSpots(int result, SpotCollection& newSpots, const TestSettings& testSettings, SpotFilter& filter) {
    WindowState& s = *m_state;
    if (result != -1 || newSpots.isEmpty())
        return;

    QString errString;
    // The braces fill the members by position, so the order must follow the struct.
    // activeSubmitter runs while the context is being built and may configure the sign-on and
    // switch the gateway box off, which is then settled before the processing starts.
    GatewayContext gateway{m_controls,
                           s.colExcludedActivators,
                           s.prvColCurrentSotawatchSpots,
                           s.prvColGatewaySendTimes,
                           s.prvRBNConnectionTimeout,
                           s.prvClosing,
                           activeSubmitter(),
                           *m_dupeCheckSource,
                           m_sound,
                           *m_gatewayDecisions};
    PerformGatewayProcessing(gateway, newSpots, wholeNumber(m_controls.txtSotawatchDupeSpotMaxAgeInMinutes),
                             wholeNumber(m_controls.txtGatewayDelayBeforeFinalDupeCheckAndSend),
                             wholeNumber(m_controls.txtGatewayMinimumSecondsBetweenSpotsOfSameStation),
                             m_controls.txtGatewaySound.value().trimmed(),
                             Ticked(m_controls.chkGatewayPlaySoundSpotSentSuccessfully),
                             Ticked(m_controls.chkGatewayPlaySoundSpotIsDupe), errString);

    // At a contest's rate a pass brings tens of thousands of spots: they are logged and freed a
    // slice at a time, so that the window keeps answering.
    EventSlices slices;
    PerformDisplayFilteringAndSpotLoggingInSlices(m_controls, s.prvLogRawSpots, filter, newSpots, slices);
    addToSpotList(newSpots, filter, testSettings);
    // Last, because addToSpotList still reads the batch. Spots that the list took over are held
    // there by their own pointers.
    ReleaseSpotsInSlices(newSpots, slices);
}

// The news is decided after the merge, against the list as it stands with the new spots in it and
// the surplus trimmed. The final false differs from LoadInitialSpots, where
// chkAlertSoundsOnStartup decides that argument.
void Monitor::addToSpotList(const SpotCollection& newSpots, const SpotFilter& filter,
                            const TestSettings& testSettings) {
    MergeNewSpotsAndTrim(spotListLimit(), newSpots, m_state->prvColSpots);
    actOnNews(DecideNews(newSpots, m_state->prvColSpots, m_newsIndex, filter, testSettings, false), filter);
}

void Monitor::actOnNews(const NewsAlert& news, const SpotFilter& filter) {
    RestoreWindowForNews(news, filter, &m_view);
    PlayNewsSound(news, filter, m_sound);
    if (Ticked(m_controls.chkNotifyOnDesktop))
        m_notifier->Notify(news);
}

// Zero stands for no limit, and a negative entry is turned into it: -5 gives 0, 300 gives 300.
// trimSpotList relies on this and leaves the list alone at 0.
int Monitor::spotListLimit() const {
    const qint64 maximum = roundedValue(m_controls.txtMaximumSpotsInList);
    return maximum > 0 ? ClampToInt32(maximum) : 0;
}

void Monitor::trimSpotList() {
    if (const int limit = spotListLimit())
        TrimCollection(limit, m_state->prvColSpots);
}

void Monitor::trimAndShowSpotList() {
    trimSpotList();
    showSpotList();
}

void Monitor::showSpotList() {
    DisplaySpotList(m_state->prvColSpots, m_spotListText, m_view);
}

// Serves both the start and the reload button. Unlike a regular pass it uses PollAll and appends
// instead of merging, and it touches neither the RBN sources nor the gateway.
void Monitor::LoadInitialSpots() {
    WindowState& s = *m_state;
    // A failure ends the load silently; what was merged and shown before it stays.
    try {
        const TestSettings testSettings = makeTestSettings();
        SpotFilter filter;
        makeSpotFilter(filter);
        SpotCollection newSpots;
        QString errString;
        SpotPass pass = makePass(filter, testSettings);
        // Chosen here because at the start this method runs before useSourceSettings.
        m_sotawatch->UseReader(chosenSotawatchSource());
        m_sotawatch->PollAll(pass, newSpots, errString);
        // This collection is the one handed to the gateway, and it takes the spots as loaded,
        // before the display filtering below has handled them.
        AppendSpotsToCollection(newSpots, s.prvColCurrentSotawatchSpots);
        PerformDisplayFilteringAndSpotLogging(m_controls, s.prvLogRawSpots, filter, newSpots);
        // Also on a reload: spots already in the list are skipped, new ones go to the end.
        AppendSpotsToCollection(newSpots, s.prvColSpots);
        trimAndShowSpotList();
        // The list is passed both as the new spots and as the whole list, so news is sought in all
        // of it. As trimming comes first, a spot that did not fit raises no news.
        actOnNews(
            DecideNews(s.prvColSpots, s.prvColSpots, m_newsIndex, filter, testSettings,
                       !Ticked(m_controls.chkAlertSoundsOnStartup)),
            filter);
    } catch (const std::exception&) {
    }
}

void Monitor::TabChanged(int previousTab, int) {
    // Leaving tab 1, 2 or 3 saves the settings. Tab 0 holds the spot list, so leaving it writes
    // nothing.
    if (previousTab >= 1 && previousTab <= 3) {
        QString errString;
        SaveSettings(AppFilePath(SettingsFileName), m_controls, m_passwords, errString);
    }
}

// Stops the timer so that no regular pass begins during the reload, waits up to 5 seconds for one
// already running, and then loads or tells the user to try again. The timer is armed anew in both
// cases, and armTimer refuses if the window was closed during the wait.
void Monitor::ReloadSpotList() {
    WindowState& s = *m_state;
    m_tmrCheckSpots.stop();
    m_view.SetBusy(true);
    m_view.SetCurrentTab(0);
    if (s.prvCheckInProgress)
        WaitUntil([&s] { return !s.prvCheckInProgress; }, ReloadWaitSeconds);
    if (s.prvCheckInProgress) {
        m_view.SetBusy(false);
        m_view.ShowMessage(QStringLiteral("Reload Spot List"),
                           QStringLiteral("The timer-based automatic check for new spots was already in progress so "
                                          "the spots could not be reloaded. Please try again later."),
                           MonitorView::Icon::Information);
    } else {
        LoadInitialSpots();
    }
    m_view.SetBusy(false);
    armTimer();
}

void Monitor::Refresh() {
    CheckForSpots();
}

void Monitor::Test() {
    GetNumberAfterKeyword(QStringLiteral("With KX3 s+ 25.5"), QStringLiteral("S+"));
}

void Monitor::SecondsBetweenChecksLostFocus() {
    // During the start-up countdown the timer ticks every 100 ms and no check period is in force
    // yet: a rejected value is put back to the default period, and the field is read when the
    // countdown ends.
    const bool countingDown = m_state->prvInitDelayPending == 1;
    // The period to return to if the entry is rejected, read back from the timer in seconds: an
    // interval of 5000 ms gives 5.
    const int currentPeriodSeconds = countingDown ? DefaultSecondsBetweenChecks : m_tmrCheckSpots.interval() / 1000;
    int newPeriodSeconds = 0;
    // The field is checked during the countdown too, but the timer is left alone then; changing
    // its interval would slow the countdown from 100 ms to whole seconds.
    if (!ValidateSecondsBetweenChecks(m_controls, m_view, currentPeriodSeconds, newPeriodSeconds) || countingDown)
        return;
    m_tmrCheckSpots.stop();
    m_tmrCheckSpots.setInterval(newPeriodSeconds * 1000);
    // A running pass re-arms the timer itself when it ends.
    if (!m_state->prvCheckInProgress)
        armTimer();
}

void Monitor::DuplicateSpotFilteringPeriodLostFocus() {
    ValidateDuplicateSpotFilteringPeriod(m_controls, m_view);
}

void Monitor::MaximumSpotsInListLostFocus() {
    trimAndShowSpotList();
}

void Monitor::PlayAlertSound() {
    PlayAlertSoundButton(m_controls, m_sound, m_view);
}

void Monitor::ViewSelectedWebsite() {
    // The namespace is needed here and in the similar methods below: inside the class the plain
    // name would find the member function and not the free function of the same name.
    tarnlight::ViewSelectedWebsite(m_state->colWebsites, m_view);
}

// Tunes the rig when the double-clicked word is the frequency of the spot on that line, and
// otherwise opens the page that belongs to the selection.
void Monitor::SpotListDoubleClicked() {
    const MonitorView::TextSelection selection = m_view.SpotListSelection();
    const int start = std::clamp<int>(selection.start, 0, int(selection.text.size()));
    const int line = int(selection.text.left(start).count(u'\n'));
    QString lineText = selection.text.section(u'\n', line, line);
    // A carriage return left at the end of the line would keep the text from matching a list line.
    if (lineText.endsWith(u'\r'))
        lineText.chop(1);
    const SpotPtr spot = SpotOfListLine(line, lineText);
    if (spot && IsFrequencyOfSpot(SpotListToken(selection.selected, start, selection.text), *spot))
        TuneSpot(spot);
    else
        OpenSpotListLink(m_state->prvURLSummitPage, m_state->prvURLCallsignLookup, m_view);
}

SpotPtr Monitor::SpotOfListLine(int line, const QString& lineText) const {
    return tarnlight::SpotOfListLine(m_state->prvColSpots, line, lineText);
}

void Monitor::TuneSpot(const SpotPtr& spot) {
    m_tuner->TuneSpot(spot.get());
}

void Monitor::OpenSummitPage(const SpotPtr& spot) {
    // A null spot gives an empty address, and an empty address opens nothing. OpenCallsignLookup
    // follows the same rule.
    const QString url = spot ? SummitPageURL(spot->SummitDesignator, m_state->prvURLSummitPage) : QString();
    if (!url.isEmpty())
        m_view.OpenInViewer(url);
}

void Monitor::OpenCallsignLookup(const SpotPtr& spot) {
    const QString url = spot ? CallsignLookupURL(spot->Station, m_state->prvURLCallsignLookup) : QString();
    if (!url.isEmpty())
        m_view.OpenInViewer(url);
}

void Monitor::OpenPageOf(const QString& summitOrCallsign) {
    const QString url =
        SpotListTokenURL(summitOrCallsign.trimmed(), m_state->prvURLSummitPage, m_state->prvURLCallsignLookup);
    if (!url.isEmpty())
        m_view.OpenInViewer(url);
}

// A button name that is not among the fixed file commands does nothing.
void Monitor::ViewFixedFile(const QString& button) {
    for (const FixedFileCommand& command : FixedFileCommands())
        if (command.button == button)
            tarnlight::ViewFixedFile(command, m_controls, m_passwords, m_view);
}

void Monitor::ViewLogFile(int logNumber) {
    tarnlight::ViewLogFile(logNumber, m_controls, m_view);
}

void Monitor::DeleteLogFile(int logNumber) {
    tarnlight::DeleteLogFile(logNumber, m_controls, m_view);
}

void Monitor::SelectLogFile(int logNumber) {
    tarnlight::SelectLogFile(logNumber, m_controls, m_view);
}

void Monitor::SelectAlertSound() {
    tarnlight::SelectAlertSound(m_controls, m_view);
}

void Monitor::SelectGatewaySound() {
    tarnlight::SelectGatewaySound(m_controls, m_view);
}

void Monitor::ViewUserGuide() {
    tarnlight::ViewUserGuide(m_view);
}

// While the form loads, the sign-on is left alone, because the address and client id may not both
// be loaded yet; startUp configures it once they are.
void Monitor::RBNSendAllSpotsToSotawatchClicked() {
    if (!m_state->prvFormLoading)
        configureSignOn();
    tarnlight::RBNSendAllSpotsToSotawatchClicked(m_controls, m_view, m_state->prvFormLoading,
                                                 m_rbn->state().prvRBNCallsign, m_signOn.get());
}

void Monitor::TestSotawatchLogin() {
    // Called here as well as in activeSubmitter, because that skips it when posting goes through
    // the Spotlite form, while the test is handed the sign-on in either case.
    configureSignOn();
    tarnlight::TestSotawatchLogin(m_controls, activeSubmitter(), m_view, m_signOn.get());
}

void Monitor::SignInToSota() {
    configureSignOn();
    tarnlight::SignInToSota(*m_signOn, m_view);
}

void Monitor::SignOutOfSota() {
    m_signOn->SignOut();
}

SotaSignOn& Monitor::signOn() {
    return *m_signOn;
}

// The posting choice is read at each call, so a change takes effect with the next batch or login
// test. Configuring on the way costs little, as configureSignOn returns at once when address and
// client id are unchanged.
SpotSubmitter& Monitor::activeSubmitter() {
    if (m_controls.optSpotPostingVia == int(SpotPostingVia::SpotliteForm))
        return *m_submitter;
    configureSignOn();
    return *m_apiSubmitter;
}

// Address and client id, joined by a line break, form the key of the last configuration. The key
// is stored before the attempt, so a pair that fails is reported once and not again at each pass.
void Monitor::configureSignOn() {
    const QString clientId = m_controls.txtSOTAClientID.value().trimmed();
    const QString wanted = m_state->prvURLSOTASSO + u'\n' + clientId;
    if (wanted == m_signOnConfiguredFor)
        return;
    m_signOnConfiguredFor = wanted;
    QString errString;
    // The timeout is the RBN connection timeout but never below 10 seconds: a setting of 5 gives
    // 10, a setting of 30 stays 30.
    if (m_signOn->Configure(m_state->prvURLSOTASSO, clientId, AppFilePath(SettingsFileName),
                            std::max(m_state->prvRBNConnectionTimeout, 10), errString))
        return;
    // Posting through the API cannot work with this client id or address: the gateway stays off.
    const bool gatewayOn = Ticked(m_controls.chkRBNSendAllSpotsToSotawatch) &&
                           m_controls.optSpotPostingVia == int(SpotPostingVia::SOTAAPI);
    // No client id while the gateway does not post through the API just means that the sign-on is
    // not in use, so nothing is logged.
    if (clientId.isEmpty() && !gatewayOn)
        return;
    WriteToEventLog(QString(), QStringLiteral("SOTA sign-in - ") + errString +
                                   (gatewayOn ? QStringLiteral(" The gateway is off.") : QString()));
    if (gatewayOn) {
        // The box and the title change together, so the title does not go on announcing a gateway
        // that is off.
        m_controls.chkRBNSendAllSpotsToSotawatch = 0;
        m_view.SetWindowTitle(GetWindowCaption(false));
    }
}

void Monitor::PlayGatewaySound() {
    PlayGatewaySoundButton(m_controls, m_sound, m_view);
}

void Monitor::ReloadExcludedActivatorsFile() {
    reloadCallsignList(m_state->colExcludedActivators, LoadExcludedActivators, ReportExcludedActivatorsReload);
}

void Monitor::ReloadTrustedSpottersFile() {
    reloadCallsignList(m_state->colTrustedSpotters, LoadTrustedSpotters, ReportTrustedSpottersReload);
}

// Backs the two buttons that reload a list. The loader is passed the emptied list itself, and the
// outcome goes to the user through the report function; reloadListFile, used by the reload
// request, loads into a separate list instead.
void Monitor::reloadCallsignList(TextCollection& list, int (*load)(TextCollection&, QString&),
                                 void (*report)(MonitorView&, int, const QString&)) {
    // The file alone decides what the list holds afterwards; a missing file leaves it empty.
    list.Clear();
    QString errString;
    const int result = load(list, errString);
    report(m_view, result, errString);
}

// Reads the settings into separate objects first, so a file that cannot be loaded leaves the
// running settings untouched. The lists are reloaded in either case. The lines returned are the
// same ones that go to the event log.
QStringList Monitor::ReloadSettingsAndLists() {
    WindowState& s = *m_state;
    const QString prefix = QStringLiteral("Reload - ");
    QStringList lines;
    Controls fresh;
    HiddenSettings freshHidden;
    QString reason;
    if (!LoadSettingsAfresh(AppFilePath(SettingsFileName), fresh, freshHidden, m_passwords, reason)) {
        lines.append(prefix + reason + QStringLiteral("; the settings stay as they were."));
    } else {
        // The comparison and the two copies of the RBN settings must come before TakeControls,
        // after which the old values are gone.
        const QStringList changed = ChangedControls(m_controls, fresh) + ChangedHiddenSettings(s, freshHidden);
        const RBNSourceSettings rbnBefore = rbnSettings();
        const RBNSourceSettings rbnDigitalBefore = rbnDigitalSettings();
        TakeControls(fresh, m_controls);
        // Assigns only the HiddenSettings part of the window state. Spots, alerts, lists and the
        // flags of a running pass lie outside that part and stay as they are.
        static_cast<HiddenSettings&>(s) = freshHidden;
        // During the start-up countdown the timer keeps its 100 ms; InitializeInternetConnections
        // reads the new period when the countdown ends.
        if (s.prvInitDelayPending == 0)
            m_tmrCheckSpots.setInterval(checkIntervalMs(m_controls));
        reloadRBNSource(*m_rbn, rbnBefore, rbnSettings());
        reloadRBNSource(*m_rbnDigital, rbnDigitalBefore, rbnDigitalSettings());
        // Without a window the title is what tells whether gateway mode is on.
        m_view.SetWindowTitle(GetWindowCaption(Ticked(m_controls.chkRBNSendAllSpotsToSotawatch)));
        lines.append(prefix + SettingsFileName +
                     (changed.isEmpty() ? QStringLiteral(": no setting changed")
                                        : QStringLiteral(" changed: ") + changed.join(QStringLiteral(", "))));
    }
    // The three lists are reloaded in the order written, as a braced list is evaluated from left
    // to right. An unchanged list returns an empty text and adds no line.
    for (const QString& change :
         {reloadListFile(KnownActivatorsFileName, s.colKnownActivators, LoadKnownActivators),
          reloadListFile(ExcludedActivatorsFileName, s.colExcludedActivators, LoadExcludedActivators),
          reloadListFile(TrustedSpottersFileName, s.colTrustedSpotters, LoadTrustedSpotters)})
        if (!change.isEmpty())
            lines.append(prefix + change);
    WriteToEventLog(QString(), lines);
    return lines;
}

// Loads into a fresh list, so a failed read cannot empty the one in use. Results -1 and 0 are
// accepted; with 0 the empty list replaces the old one, and its entries are reported as changes.
QString Monitor::reloadListFile(const QString& fileName, TextCollection& list, int (*load)(TextCollection&, QString&)) {
    TextCollection fresh;
    QString errString;
    const int result = load(fresh, errString);
    // A file that is not there is an empty list, as at a start; one that cannot be read is no news.
    if (result != -1 && result != 0)
        return fileName + QStringLiteral(" cannot be read (") + errString +
               QStringLiteral("); the list stays as it was.");
    // Must be worked out before the assignment, which would leave nothing to compare.
    const QString changes = CallsignListChanges(list, fresh);
    list = fresh;
    return changes.isEmpty() ? QString() : fileName + QStringLiteral(": ") + changes;
}

void Monitor::ReverseBeaconSpotsEnabledClick() {
    if (m_state->prvFormLoading)
        return;
    // The source gets its settings first, because rbnSwitched reads the enabled state and callsign
    // from it. followCWFeed comes last, since rbnSwitched may have cleared the CW box again.
    m_rbn->UseSettings(rbnSettings());
    rbnSwitched(*m_rbn);
    followCWFeed();
}

// The CW feed does not depend on the digital one, so nothing has to follow this switch but the
// note about a shared stream.
void Monitor::RBNDigitalSpotsEnabledClick() {
    if (m_state->prvFormLoading)
        return;
    m_rbnDigital->UseSettings(rbnDigitalSettings());
    rbnSwitched(*m_rbnDigital);
    noteSharedRBNStream();
}

void Monitor::FormQueryUnload() {
    // From here on armTimer starts nothing and a running pass leaves out its remaining steps. It
    // has to be set before FormUnload, or a pass still under way could arm the timer that
    // FormUnload stops.
    m_state->prvClosing = true;
    WriteToEventLog(QString(), QString());
    WriteToEventLog(QString(), QStringLiteral("Form_QueryUnload"));
}

// Saves the settings before closing the sources, so they are on disk before any connection is
// taken down. The sources are closed here but stay alive until the monitor is destroyed, so a pass
// that is still unwinding can go on using them.
void Monitor::FormUnload() {
    WriteToEventLog(QString(), QStringLiteral("Form_Unload Begin"));
    m_tmrCheckSpots.stop();
    QString errString;
    SaveSettings(AppFilePath(SettingsFileName), m_controls, m_passwords, errString);
    for (const std::unique_ptr<SpotSource>& source : m_sources)
        source->Close(errString);
    WriteToEventLog(QString(), QStringLiteral("Form_Unload End"));
}

} // namespace tarnlight
