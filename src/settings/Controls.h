// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarnlight {

// The sources of Sotawatch spots and alerts, as the option optSotawatchSource numbers them.
enum class SotawatchSource { SOTAAPI = 0, RSSFeed = 1, TwitterSearch = 2 };
inline constexpr int SotawatchSourceOptions = 3;

// How the gateway posts spots, as the option optSpotPostingVia numbers them.
enum class SpotPostingVia { SOTAAPI = 0, SpotliteForm = 1 };
inline constexpr int SpotPostingViaOptions = 2;

// The comment template of the gateway's posts; its closing mark tells them from self-spots.
inline const QString DefaultSpotCommentTemplate = QStringLiteral("CQ CQ at XXX wpm. S/N=YYY dB at ZZZ {Via Cairnlink}");
// The comment template of the gateway's posts of FT8 and FT4 spots ("MMM" the mode).
inline const QString DefaultDigitalSpotCommentTemplate = QStringLiteral("MMM at YYY dB {Via Cairnlink}");

// The current value of every window control that the logic reads or sets. Members carry the
// controls' names; the window binds each widget to the member of the same objectName, both ways.
// Text boxes hold their text, check boxes their value (0 unchecked, 1 checked, 2 greyed), option
// groups the index of the selected option (-1 when none is selected).
class Controls : public QObject {
    Q_OBJECT

public:
    class MemberBase;

private:
    // Declared before the members below, which register themselves here as they are built.
    QHash<QString, MemberBase*> m_members;
    QStringList m_order;

public:
    enum class Kind { Text, Check, Option };

    class MemberBase {
    public:
        MemberBase(Controls* owner, const char* name, Kind kind);
        MemberBase(const MemberBase&) = delete;
        MemberBase& operator=(const MemberBase&) = delete;
        virtual ~MemberBase() = default;

        const QString& name() const { return m_name; }
        Kind kind() const { return m_kind; }
        virtual QVariant variant() const = 0;
        virtual void setVariant(const QVariant& value) = 0;

    protected:
        void changed();

    private:
        Controls* m_owner;
        QString m_name;
        Kind m_kind;
    };

    template <typename T, Kind K> class Member : public MemberBase {
    public:
        Member(Controls* owner, const char* name, T initial = T{})
            : MemberBase(owner, name, K), m_value(std::move(initial)) {}

        const T& value() const { return m_value; }
        operator const T&() const { return m_value; }
        Member& operator=(const T& value) {
            if (!(m_value == value)) {
                m_value = value;
                changed();
            }
            return *this;
        }
        QVariant variant() const override { return QVariant::fromValue(m_value); }
        void setVariant(const QVariant& value) override { *this = value.value<T>(); }

    private:
        T m_value;
    };

    using Text = Member<QString, Kind::Text>;
    using Check = Member<int, Kind::Check>;
    using Option = Member<int, Kind::Option>;

    explicit Controls(QObject* parent = nullptr);

    // Every member's name, in declaration order.
    QStringList names() const { return m_order; }

    // Ticks the RSS box when the RSS feed is the chosen Sotawatch source and clears it otherwise
    // (done by itself whenever the source changes).
    void FollowSotawatchSource();
    // The chosen source; the SOTA API when no option is selected.
    SotawatchSource ChosenSotawatchSource() const {
        const int option = optSotawatchSource;
        return option > 0 && option < SotawatchSourceOptions ? SotawatchSource(option) : SotawatchSource::SOTAAPI;
    }
    MemberBase* member(const QString& name) const { return m_members.value(name); }

    // "Filters" (display filters and their switches)
    Text txtFilterStation{this, "txtFilterStation"};
    Text txtFilterSummitReference{this, "txtFilterSummitReference"};
    Text txtFilterPoints{this, "txtFilterPoints"};
    Text txtFilterBand{this, "txtFilterBand"};
    Text txtFilterMode{this, "txtFilterMode"};
    Text txtFilterSpotter{this, "txtFilterSpotter"};
    Check chkFilterSpotDisplay{this, "chkFilterSpotDisplay"};
    Check chkFilterAlertSounds{this, "chkFilterAlertSounds"};
    // The Spots tab's "Show RBN spots" box: RBN spots stay in the list either way, and are only
    // shown while it is ticked.
    Check chkShowRBNSpots{this, "chkShowRBNSpots", 1};
    // The Alerts tab's column widths (a comma list of pixels) and sort (column and "A" or "D"),
    // kept by the window; no box shows them.
    Text txtAlertsColumnWidths{this, "txtAlertsColumnWidths"};
    Text txtAlertsSort{this, "txtAlertsSort"};

    // "General Settings"
    Text txtSecondsBetweenChecks{this, "txtSecondsBetweenChecks", QStringLiteral("5")};
    Text txtMaximumSpotsInList{this, "txtMaximumSpotsInList", QStringLiteral("100")};
    // Where Sotawatch spots and alerts come from (see SotawatchSource); the RSS box follows it.
    Option optSotawatchSource{this, "optSotawatchSource", 0};
    Check chkSOTAWatchSpotsViaRSS{this, "chkSOTAWatchSpotsViaRSS"};
    Check chkReverseBeaconSpotsEnabled{this, "chkReverseBeaconSpotsEnabled", 1};
    // The RBN's FT8/FT4 feed, read beside the CW one with the same host and callsign.
    Check chkRBNDigitalSpotsEnabled{this, "chkRBNDigitalSpotsEnabled"};
    Text txtRBNCallsign{this, "txtRBNCallsign"};

    // "Alert Sounds"
    Text txtAlertSound{this, "txtAlertSound", QStringLiteral("notify.wav")};
    Option optPlaySoundWhen{this, "optPlaySoundWhen", 1};
    Check chkAlertSoundsOnStartup{this, "chkAlertSoundsOnStartup"};
    Check chkShowWindowOnAlert{this, "chkShowWindowOnAlert", 1};
    // A desktop notification goes out with each alert sound.
    Check chkNotifyOnDesktop{this, "chkNotifyOnDesktop"};
    Check chkAlertSpotSourceSotawatch{this, "chkAlertSpotSourceSotawatch", 1};
    Check chkAlertSpotSourceRBNMatched{this, "chkAlertSpotSourceRBNMatched"};
    Check chkAlertSpotSourceRBNUnmatched{this, "chkAlertSpotSourceRBNUnmatched"};

    // "Reverse Beacon Network Filters"
    Check chkRBNFilterKnownActivators{this, "chkRBNFilterKnownActivators", 1};
    Check chkRBNFilterSotawatchMatchingAlert{this, "chkRBNFilterSotawatchMatchingAlert", 1};
    Check chkRBNFilterDuplicateSpots{this, "chkRBNFilterDuplicateSpots", 1};
    Text txtRBNMaxMinutesBeforeAlertTime{this, "txtRBNMaxMinutesBeforeAlertTime", QStringLiteral("120")};
    Text txtRBNMaxMinutesAfterAlertTime{this, "txtRBNMaxMinutesAfterAlertTime", QStringLiteral("120")};
    Text txtDuplicateSpotFilteringPeriod{this, "txtDuplicateSpotFilteringPeriod", QStringLiteral("10")};
    Text txtSOTAAlertsRefreshInterval{this, "txtSOTAAlertsRefreshInterval", QStringLiteral("15")};
    Text txtRBNMaxMinutesSinceLastRawSpotReceived{this, "txtRBNMaxMinutesSinceLastRawSpotReceived",
                                                  QStringLiteral("0")};
    Text txtRBNFilterStation{this, "txtRBNFilterStation"};
    Text txtRBNFilterBand{this, "txtRBNFilterBand"};
    Text txtRBNFilterMode{this, "txtRBNFilterMode"};
    Text txtRBNFilterSpotter{this, "txtRBNFilterSpotter"};
    Text txtRBNFilterSpotterExclude{this, "txtRBNFilterSpotterExclude"};

    // "Log File 1" and "Log File 2"
    Check chkEnableLogging1{this, "chkEnableLogging1", 1};
    Text txtLogFile1{this, "txtLogFile1", QStringLiteral("SOTASpotLog.txt")};
    Option optLogFormat1{this, "optLogFormat1", 0};
    Check chkFilterLog1{this, "chkFilterLog1"};
    Check chkEnableLogging2{this, "chkEnableLogging2", 1};
    Text txtLogFile2{this, "txtLogFile2", QStringLiteral("SOTASpotLog.csv")};
    Option optLogFormat2{this, "optLogFormat2", 1};
    Check chkFilterLog2{this, "chkFilterLog2"};

    // "Send Reverse Beacon Network Spots to Sotawatch" and "Gateway Logging"
    Text txtSotawatchLogin{this, "txtSotawatchLogin"};
    Text txtSotawatchPassword{this, "txtSotawatchPassword"};
    Check chkRBNSendAllSpotsToSotawatch{this, "chkRBNSendAllSpotsToSotawatch"};
    // Through the SOTA API under the user's SOTA sign-in, or through the Spotlite form under the
    // login above; the client id the SOTA team gave for this program (the API only).
    Option optSpotPostingVia{this, "optSpotPostingVia", 0};
    Text txtSOTAClientID{this, "txtSOTAClientID"};
    Check chkRBNSendMySpotsToSotawatch{this, "chkRBNSendMySpotsToSotawatch"};
    Text txtSotawatchDupeSpotMaxAgeInMinutes{this, "txtSotawatchDupeSpotMaxAgeInMinutes", QStringLiteral("30")};
    Text txtGatewayDelayBeforeFinalDupeCheckAndSend{this, "txtGatewayDelayBeforeFinalDupeCheckAndSend",
                                                    QStringLiteral("0")};
    Text txtGatewayMinimumSecondsBetweenSpotsOfSameStation{this, "txtGatewayMinimumSecondsBetweenSpotsOfSameStation",
                                                           QStringLiteral("15")};
    Text txtGatewaySound{this, "txtGatewaySound", QStringLiteral("ding.wav")};
    Check chkGatewayPlaySoundSpotSentSuccessfully{this, "chkGatewayPlaySoundSpotSentSuccessfully"};
    Check chkGatewayPlaySoundSpotIsDupe{this, "chkGatewayPlaySoundSpotIsDupe"};
    // Every decision is made and logged, and nothing is posted.
    Check chkGatewayDryRun{this, "chkGatewayDryRun"};
    Text txtSpotCommentTemplate{this, "txtSpotCommentTemplate", DefaultSpotCommentTemplate};
    Text txtSOTAWatchAlertArchivingIntervalInHours{this, "txtSOTAWatchAlertArchivingIntervalInHours",
                                                   QStringLiteral("0")};
    // FT8 and FT4 spots are posted only while this is ticked, with a comment from their own template.
    Check chkPostDigitalRBNSpots{this, "chkPostDigitalRBNSpots"};
    Text txtDigitalSpotCommentTemplate{this, "txtDigitalSpotCommentTemplate", DefaultDigitalSpotCommentTemplate};

    // "Rig Control": the program the radio is tuned through (0 none, 1 rigctld, 2 flrig), its host
    // and port (empty: the program's usual port).
    Option optRigControlVia{this, "optRigControlVia", 0};
    Text txtRigHost{this, "txtRigHost", QStringLiteral("127.0.0.1")};
    Text txtRigPort{this, "txtRigPort"};

signals:
    // Emitted after the member of that name took a new value.
    void changed(const QString& name);
};

// Whether a check box is ticked (value 1; a greyed box is not).
inline bool Ticked(const Controls::Check& box) {
    return box.value() == 1;
}

} // namespace tarnlight
