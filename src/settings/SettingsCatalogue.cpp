// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsCatalogue.h"

#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/INIFile.h"
#include "settings/PasswordStore.h"
#include "settings/basEncrypt.h"
#include "settings/clsINIUtilities.h"
#include "util/AppFolder.h"
#include "util/Clock.h"
#include "util/EventLog.h"
#include "util/Failure.h"
#include "util/MonitorView.h"
#include "util/NumberHelpers.h"
#include "util/TextFiles.h"
#include "util/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QVersionNumber>
#include <algorithm>
#include <limits>
#include <optional>

namespace tarnlight {

namespace {

const QString General = QStringLiteral("General");
const QString RBN = QStringLiteral("ReverseBeaconNetwork");
const QString Gateway = QStringLiteral("Gateway");
const QString URLTemplates = QStringLiteral("URLTemplates");
const QString TroubleshootingInfo = QStringLiteral("TroubleshootingInfo");
const QString RigControl = QStringLiteral("RigControl");

// The password's scrambled form in the file always uses this selector.
constexpr int PasswordSelector = 3;

constexpr int PlaySoundWhenOptions = 7;
constexpr int LogFormatOptions = 4;
constexpr int RigControlViaOptions = 3;

const Failure InvalidPropertyValue{380, QStringLiteral("Invalid property value")};
const Failure Overflow{6, QStringLiteral("Overflow")};
const Failure FileAccessError{75, QStringLiteral("Path/File access error")};

// Every whole-number setting is a 32-bit integer.
bool FitsSetting(qint64 value) {
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// A number as a text box shows it, with the user's decimal separator, so that reading the box
// gives the same number back.
QString LocaleNumberText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest).replace(u'.', QLocale().decimalPoint());
}

// The option of a group that a stored index selects: none (-1) unless the index is one of the
// group's.
int OptionFromIndex(double index, int options) {
    for (int i = 0; i < options; ++i) {
        if (index == i)
            return i;
    }
    return -1;
}

// The index written for an option group: the selected option, 0 when none is selected.
int IndexFromOption(int option, int options) {
    return option >= 0 && option < options ? option : 0;
}

enum class Rounding { Down, Nearest };

qint64 Whole(double number, Rounding rounding) {
    return rounding == Rounding::Down ? WholePart(number) : RoundedValue(number);
}

// How a whole-number setting treats a stored value that is out of its use.
enum class Low {
    Kept,              // every value is taken
    ZeroIsMissing,     // 0 gives the value for a missing key
    BelowOneIsMissing, // anything below 1 gives the value for a missing key
    NegativeIgnored,   // a negative value leaves the setting as it was
};

// Reads keys from one settings file into controls and state variables. A key whose value is
// empty counts as missing. After the first value that a control or setting cannot take, the
// reader does nothing more and holds that failure.
class SettingsReader {
public:
    explicit SettingsReader(const QString& path) {
        m_ini.INIPath = path;
        m_ini.ReadWholeFile();
    }

    bool failed() const { return m_failure.number != 0; }
    const Failure& failure() const { return m_failure; }

    QString value(const QString& section, const QString& key) {
        return failed() ? QString() : valueAfterAnyFailure(section, key);
    }
    QString valueAfterAnyFailure(const QString& section, const QString& key) const {
        return m_ini.ReadStringKey(section, key);
    }

    void text(const QString& section, const QString& key, Controls::Text& box, const QString& whenMissing = {}) {
        if (const QString stored = value(section, key); !failed())
            box = stored.isEmpty() ? whenMissing : stored;
    }

    // A hidden text that replaces the built-in one only when it is not empty.
    void replacement(const QString& section, const QString& key, QString& state) {
        if (const QString stored = value(section, key); !stored.isEmpty())
            state = stored;
    }

    // A hidden text taken as it stands, empty when missing.
    void hiddenText(const QString& section, const QString& key, QString& state) {
        if (const QString stored = value(section, key); !failed())
            state = stored;
    }

    void check(const QString& section, const QString& key, Controls::Check& box, int whenMissing = 0) {
        const std::optional<qint64> stored = whole(FileNumber(section, key), Rounding::Nearest);
        if (failed())
            return;
        if (stored && (*stored < 0 || *stored > 2)) {
            m_failure = InvalidPropertyValue;
            return;
        }
        box = stored ? int(*stored) : whenMissing;
    }

    // The stored index of an option group, kept aside until every other key is read; 0 when missing.
    double optionIndex(const QString& section, const QString& key) { return FileNumber(section, key).value_or(0); }

    // A whole number in a text box; the box shows it as decimal text.
    void wholeNumber(const QString& section, const QString& key, Controls::Text& box, int whenMissing,
                     Low low = Low::Kept) {
        if (const auto number = setting(BoxNumber(section, key), whenMissing, low, Rounding::Down))
            box = QString::number(*number);
    }

    // A hidden whole-number setting; a value it cannot take is ignored (HiddenNumber).
    void wholeNumber(const QString& section, const QString& key, int& state, int whenMissing, Low low,
                     Rounding rounding) {
        const auto number = HiddenNumber(section, key, rounding, QString::number(whenMissing));
        if (const auto whole = setting(number, whenMissing, low, rounding))
            state = int(*whole);
    }

    // A number with its fraction, in a text box.
    void fraction(const QString& section, const QString& key, Controls::Text& box, const QString& whenMissing) {
        if (const auto number = BoxNumber(section, key); !failed())
            box = number ? LocaleNumberText(*number) : whenMissing;
    }

    // A hidden switch stored as a number: on when its rounded value is not 0 ("0.4" is off).
    void onOff(const QString& section, const QString& key, bool& state) {
        if (const auto number = HiddenNumber(section, key, Rounding::Nearest, QStringLiteral("0")); !failed())
            state = number && RoundedValue(*number) != 0;
    }

    // A hidden switch stored as a flag ("TRUE", "YES", "-1" or "1").
    void flag(const QString& section, const QString& key, bool& state) {
        if (!failed())
            state = m_ini.ReadTrueFalseKey(section, key);
    }

private:
    // Numbers that the program or a hand edit put into the file read with "." as the decimal
    // point whatever the locale.
    std::optional<double> FileNumber(const QString& section, const QString& key) {
        const QString stored = value(section, key);
        return stored.isEmpty() ? std::nullopt : std::optional(LeadingNumber(stored));
    }

    // A hidden setting's number. The window never writes these keys, so a hand-edited value that
    // is no number, or whose whole number does not fit 32 bits, must not end loading (the keys
    // after it would be lost at the next save): it is ignored, the setting takes its value for a
    // missing key (whenMissing), and the event log names the key.
    std::optional<double> HiddenNumber(const QString& section, const QString& key, Rounding rounding,
                                       const QString& whenMissing) {
        const QString stored = value(section, key);
        if (stored.isEmpty())
            return std::nullopt;
        const std::optional<double> number = FindLeadingNumber(stored);
        if (number && FitsSetting(Whole(*number, rounding)))
            return number;
        WriteToEventLog(QString(), QStringLiteral("LoadSettings - The value \"%1\" of %2 in section %3 is not a number "
                                                  "that setting can take: it is ignored and %4 is used")
                                       .arg(stored, key, section, whenMissing));
        return std::nullopt;
    }

    // A text box's number is stored as the user typed it, so it reads back as the box reads it.
    std::optional<double> BoxNumber(const QString& section, const QString& key) {
        const QString stored = value(section, key);
        return stored.isEmpty() ? std::nullopt : std::optional(SafeVal(stored));
    }

    // The whole number of a stored value; a value that no setting can hold ends reading.
    std::optional<qint64> whole(std::optional<double> number, Rounding rounding) {
        if (!number || failed())
            return std::nullopt;
        const qint64 integer = Whole(*number, rounding);
        if (!FitsSetting(integer)) {
            m_failure = Overflow;
            return std::nullopt;
        }
        return integer;
    }

    // The value a whole-number setting takes, or nothing when it keeps its value. "Below 1" looks
    // at the stored number itself, before it is rounded (a port of 0.6 is below 1, not port 1).
    std::optional<qint64> setting(std::optional<double> number, int whenMissing, Low low, Rounding rounding) {
        if (failed())
            return std::nullopt;
        if (!number || (low == Low::BelowOneIsMissing && *number < 1))
            return whenMissing;
        const std::optional<qint64> stored = whole(number, rounding);
        if (!stored || (low == Low::NegativeIgnored && *stored < 0))
            return std::nullopt;
        if (low == Low::ZeroIsMissing && *stored == 0)
            return whenMissing;
        return stored;
    }

    clsINIUtilities m_ini;
    Failure m_failure;
};

// The whole part of a text box's number, to be written as an integer. A number beyond 32 bits
// takes the nearer end, as the check cycle reads the box: one box typed out of range never costs
// the user the rest of the save.
int BoxWholeNumber(const Controls::Text& box) {
    return ClampToInt32(WholePart(SafeVal(box)));
}

// Where a settings file that loaded only in part is kept: named by the time of this start, so that
// a later start never replaces the copy of an earlier one, which may be the only one left of the
// user's values.
QString KeptCopyPath(const QString& path) {
    const QString stamp = clock().LocalNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = path + u'.' + stamp + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = path + u'.' + stamp + u'-' + QString::number(n) + QStringLiteral(".bak");
    return copy;
}

// The Sotawatch password, from the file where a run without a secret store left it scrambled (then the
// newest one), else from the store; empty when neither has one.
QString ReadSotawatchPassword(const QString& path, const QString& scrambled, PasswordStore& passwords) {
    if (!scrambled.isEmpty())
        return UnscrambleText(scrambled, PasswordSelector);
    QString password;
    passwords.Read(SotawatchPasswordStoreKey(path), password);
    return password;
}

// Reads every key in its order; the option groups come last, since a failure leaves them as they were.
int ReadSettingsFile(const QString& path, Controls& c, HiddenSettings& h, PasswordStore& passwords,
                     QString& errString) {
    if (!QFile::exists(path))
        return -1;
    SettingsReader in(path);

    in.check(General, QStringLiteral("FilterAlertSounds"), c.chkFilterAlertSounds);
    in.check(General, QStringLiteral("FilterSpotDisplay"), c.chkFilterSpotDisplay);
    in.text(General, QStringLiteral("FilterStation"), c.txtFilterStation);
    in.text(General, QStringLiteral("FilterSummitReference"), c.txtFilterSummitReference);
    in.text(General, QStringLiteral("FilterPoints"), c.txtFilterPoints);
    in.text(General, QStringLiteral("FilterBand"), c.txtFilterBand);
    in.text(General, QStringLiteral("FilterMode"), c.txtFilterMode);
    in.text(General, QStringLiteral("FilterSpotter"), c.txtFilterSpotter);
    in.text(General, QStringLiteral("AlertSound"), c.txtAlertSound);
    const double playSoundWhen = in.optionIndex(General, QStringLiteral("PlaySoundWhen"));
    in.check(General, QStringLiteral("AlertSoundsOnStartup"), c.chkAlertSoundsOnStartup);
    in.check(General, QStringLiteral("AlertSpotSourceSotawatch"), c.chkAlertSpotSourceSotawatch, 1);
    in.check(General, QStringLiteral("AlertSpotSourceRBNMatched"), c.chkAlertSpotSourceRBNMatched);
    in.check(General, QStringLiteral("AlertSpotSourceRBNUnmatched"), c.chkAlertSpotSourceRBNUnmatched);
    in.text(General, QStringLiteral("SecondsBetweenChecks"), c.txtSecondsBetweenChecks);
    in.text(General, QStringLiteral("MaximumSpotsInList"), c.txtMaximumSpotsInList);
    in.check(General, QStringLiteral("ShowWindowOnAlert"), c.chkShowWindowOnAlert);
    in.check(General, QStringLiteral("NotifyOnDesktop"), c.chkNotifyOnDesktop);

    in.check(RBN, QStringLiteral("RBNSpotsEnabled"), c.chkReverseBeaconSpotsEnabled);
    in.check(General, QStringLiteral("SotawatchSpotsViaRSS"), c.chkSOTAWatchSpotsViaRSS);
    const double sotawatchSource = in.optionIndex(General, QStringLiteral("SotawatchSource"));
    in.text(RBN, QStringLiteral("RBNCallsign"), c.txtRBNCallsign);
    in.check(RBN, QStringLiteral("FilterKnownActivators"), c.chkRBNFilterKnownActivators, 1);
    in.check(RBN, QStringLiteral("FilterSotawatchMatchingAlert"), c.chkRBNFilterSotawatchMatchingAlert, 1);
    in.wholeNumber(RBN, QStringLiteral("MaxMinutesBeforeAlertTime"), c.txtRBNMaxMinutesBeforeAlertTime, 120);
    in.wholeNumber(RBN, QStringLiteral("MaxMinutesAfterAlertTime"), c.txtRBNMaxMinutesAfterAlertTime, 120);
    in.check(RBN, QStringLiteral("FilterDuplicateSpots"), c.chkRBNFilterDuplicateSpots, 1);
    in.wholeNumber(RBN, QStringLiteral("DuplicateSpotFilteringPeriod"), c.txtDuplicateSpotFilteringPeriod, 10);
    in.wholeNumber(RBN, QStringLiteral("SOTAAlertsRefreshInterval"), c.txtSOTAAlertsRefreshInterval, 15,
                   Low::BelowOneIsMissing);
    in.wholeNumber(RBN, QStringLiteral("RBNMaxMinutesSinceLastRawSpotReceived"),
                   c.txtRBNMaxMinutesSinceLastRawSpotReceived, 0, Low::NegativeIgnored);
    in.text(RBN, QStringLiteral("FilterStation"), c.txtRBNFilterStation);
    in.text(RBN, QStringLiteral("FilterBand"), c.txtRBNFilterBand);
    in.text(RBN, QStringLiteral("FilterMode"), c.txtRBNFilterMode);
    in.text(RBN, QStringLiteral("FilterSpotter"), c.txtRBNFilterSpotter);
    in.text(RBN, QStringLiteral("FilterSpotterExclude"), c.txtRBNFilterSpotterExclude);

    in.text(Gateway, QStringLiteral("SotawatchLogin"), c.txtSotawatchLogin);
    // Taken even after a bad value ended reading: the next save hands the password to the secret
    // store, where one left unread would be cleared, out of reach of any kept copy of the file.
    c.txtSotawatchPassword =
        ReadSotawatchPassword(path, in.valueAfterAnyFailure(Gateway, SotawatchPasswordKey), passwords);
    in.check(Gateway, QStringLiteral("RBNSendAllSpotsToSotawatch"), c.chkRBNSendAllSpotsToSotawatch);
    // A file written before posting through the SOTA API existed keeps posting through the form.
    const double postingVia = in.value(Gateway, QStringLiteral("SpotPostingVia")).isEmpty()
                                  ? double(SpotPostingVia::SpotliteForm)
                                  : in.optionIndex(Gateway, QStringLiteral("SpotPostingVia"));
    in.text(Gateway, QStringLiteral("SOTAClientID"), c.txtSOTAClientID);
    in.replacement(Gateway, QStringLiteral("SpotliteSpotSubmitURL"), h.prvURLSpotliteSubmit);
    in.wholeNumber(Gateway, QStringLiteral("SotawatchDupeSpotMaxAgeInMinutes"), c.txtSotawatchDupeSpotMaxAgeInMinutes,
                   30, Low::BelowOneIsMissing);
    in.wholeNumber(Gateway, QStringLiteral("GatewayDelayBeforeFinalDupeCheckAndSendInSeconds"),
                   c.txtGatewayDelayBeforeFinalDupeCheckAndSend, 0);
    in.text(Gateway, QStringLiteral("GatewaySound"), c.txtGatewaySound, QStringLiteral("chimes.wav"));
    in.check(Gateway, QStringLiteral("GatewayPlaySoundSpotSentSuccessfully"),
             c.chkGatewayPlaySoundSpotSentSuccessfully);
    in.check(Gateway, QStringLiteral("GatewayPlaySoundSpotIsDupe"), c.chkGatewayPlaySoundSpotIsDupe);
    in.check(Gateway, QStringLiteral("GatewayDryRun"), c.chkGatewayDryRun);
    in.wholeNumber(Gateway, QStringLiteral("GatewayMinimumSecondsBetweenSpotsOfSameStation"),
                   c.txtGatewayMinimumSecondsBetweenSpotsOfSameStation, 15, Low::BelowOneIsMissing);
    in.text(Gateway, QStringLiteral("SpotCommentTemplate"), c.txtSpotCommentTemplate, DefaultSpotCommentTemplate);
    in.fraction(Gateway, QStringLiteral("SOTAWatchAlertArchivingIntervalInHours"),
                c.txtSOTAWatchAlertArchivingIntervalInHours, QStringLiteral("0"));

    in.check(General, QStringLiteral("EnableLogging1"), c.chkEnableLogging1);
    in.text(General, QStringLiteral("LogFile1"), c.txtLogFile1);
    const double logFormat1 = in.optionIndex(General, QStringLiteral("LogFormat1"));
    in.check(General, QStringLiteral("FilterLog1"), c.chkFilterLog1);
    in.check(General, QStringLiteral("EnableLogging2"), c.chkEnableLogging2);
    in.text(General, QStringLiteral("LogFile2"), c.txtLogFile2);
    const double logFormat2 = in.optionIndex(General, QStringLiteral("LogFormat2"));
    in.check(General, QStringLiteral("FilterLog2"), c.chkFilterLog2);

    in.replacement(RBN, QStringLiteral("RBNHost"), h.prvRBNHost);
    in.wholeNumber(RBN, QStringLiteral("RBNPort"), h.prvRBNPort, DefaultRBNPort, Low::BelowOneIsMissing,
                   Rounding::Nearest);
    in.flag(RBN, QStringLiteral("RBNShowAllSpottedTypes"), h.prvRBNShowAllSpottedTypes);
    in.flag(RBN, QStringLiteral("RBNDontFilter100HzFrequencyErrors"), h.prvRBNDontFilter100HzFrequencyErrors);
    in.wholeNumber(RBN, QStringLiteral("RBNConnectionTimeout"), h.prvRBNConnectionTimeout, DefaultRBNConnectionTimeout,
                   Low::ZeroIsMissing, Rounding::Nearest);
    in.wholeNumber(RBN, QStringLiteral("RBNSilenceTimeoutInSeconds"), h.prvRBNSilenceTimeoutInSeconds,
                   DefaultRBNSilenceTimeoutInSeconds, Low::BelowOneIsMissing, Rounding::Down);
    in.wholeNumber(General, QStringLiteral("MaxAlertAgeInHours"), h.prvMaxAlertAgeInHours, 72, Low::BelowOneIsMissing,
                   Rounding::Down);
    in.wholeNumber(General, QStringLiteral("MaxWinsockControlInstances"), h.prvMaxWinsockControlInstances, 1000000,
                   Low::ZeroIsMissing, Rounding::Nearest);

    in.replacement(URLTemplates, QStringLiteral("Twitter"), h.prvURLTwitterSearch);
    in.replacement(URLTemplates, QStringLiteral("Callsign"), h.prvURLCallsignLookup);
    in.replacement(URLTemplates, QStringLiteral("Summit"), h.prvURLSummitPage);
    in.replacement(URLTemplates, QStringLiteral("SotawatchAlerts"), h.prvURLSotawatchAlerts);
    in.replacement(URLTemplates, QStringLiteral("RSSFeed"), h.prvURLRSSFeed);
    in.replacement(URLTemplates, QStringLiteral("SOTAAPI"), h.prvURLSOTAAPI);
    in.replacement(URLTemplates, QStringLiteral("SOTASSO"), h.prvURLSOTASSO);
    in.wholeNumber(General, QStringLiteral("SOTAAPIEpochIntervalInSeconds"), h.prvSOTAAPIEpochIntervalInSeconds,
                   DefaultSOTAAPIEpochIntervalInSeconds, Low::BelowOneIsMissing, Rounding::Down);
    in.check(General, QStringLiteral("ShowRBNSpots"), c.chkShowRBNSpots, 1);
    in.text(General, QStringLiteral("AlertsColumnWidths"), c.txtAlertsColumnWidths);
    in.text(General, QStringLiteral("AlertsSort"), c.txtAlertsSort);
    in.wholeNumber(General, QStringLiteral("MaxAgeForFreshSpotInMinutes"), h.prvMaxAgeForFreshSpotInMinutes,
                   DefaultMaxAgeForFreshSpotInMinutes, Low::BelowOneIsMissing, Rounding::Down);

    const double rigControlVia = in.optionIndex(RigControl, QStringLiteral("RigControlVia"));
    in.text(RigControl, QStringLiteral("RigHost"), c.txtRigHost, QStringLiteral("127.0.0.1"));
    in.text(RigControl, QStringLiteral("RigPort"), c.txtRigPort);
    in.replacement(RigControl, QStringLiteral("ModeCW"), h.prvRigModeCW);
    in.replacement(RigControl, QStringLiteral("ModeUSB"), h.prvRigModeUSB);
    in.replacement(RigControl, QStringLiteral("ModeLSB"), h.prvRigModeLSB);
    in.replacement(RigControl, QStringLiteral("ModeFM"), h.prvRigModeFM);
    in.replacement(RigControl, QStringLiteral("ModeAM"), h.prvRigModeAM);
    in.replacement(RigControl, QStringLiteral("ModeData"), h.prvRigModeData);
    in.wholeNumber(General, QStringLiteral("MaxDownloadBytes"), h.prvMaxDownloadBytes, int(DefaultDownloadLimitBytes),
                   Low::BelowOneIsMissing, Rounding::Down);
    in.wholeNumber(Gateway, QStringLiteral("MaxGatewayAnswerBytes"), h.prvMaxGatewayAnswerBytes,
                   int(DefaultGatewayAnswerLimitBytes), Low::BelowOneIsMissing, Rounding::Down);

    in.onOff(General, QStringLiteral("TestMode1"), h.prvTestMode1);
    in.hiddenText(General, QStringLiteral("TestMode1String"), h.prvTestMode1String);
    in.onOff(General, QStringLiteral("TestMode2"), h.prvTestMode2);
    in.hiddenText(General, QStringLiteral("TestMode2String"), h.prvTestMode2String);
    in.onOff(General, QStringLiteral("TestButton"), h.prvTestButton);
    in.onOff(General, QStringLiteral("LogRawSpots"), h.prvLogRawSpots);
    in.onOff(General, QStringLiteral("LogAlertsAfterSelfSpots"), h.prvLogAlertsAfterSelfSpots);

    if (in.failed()) {
        errString = in.failure().description;
        return in.failure().number;
    }
    c.optPlaySoundWhen = OptionFromIndex(playSoundWhen, PlaySoundWhenOptions);
    c.optLogFormat1 = OptionFromIndex(logFormat1, LogFormatOptions);
    c.optLogFormat2 = OptionFromIndex(logFormat2, LogFormatOptions);
    // A file without the key (or with a value that names no source) uses today's JSON service.
    c.optSotawatchSource = std::max(0, OptionFromIndex(sotawatchSource, SotawatchSourceOptions));
    // A file without the key (or with a value that names no program) tunes no radio.
    c.optRigControlVia = std::max(0, OptionFromIndex(rigControlVia, RigControlViaOptions));
    const int posting = OptionFromIndex(postingVia, SpotPostingViaOptions);
    c.optSpotPostingVia = posting < 0 ? int(SpotPostingVia::SpotliteForm) : posting;
    return -1;
}

} // namespace

void MakeOwnerOnly(const QString& path) {
    // A symbolic link planted at the path is left alone (the save then refuses to write through it).
    if (QFileInfo(path).isSymLink())
        return;
    QFile file(path);
    if (!file.exists())
        AppendToFile(path, QByteArray());
    file.setPermissions(file.permissions() &
                        (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QString SotawatchPasswordStoreKey(const QString& settingsPath) {
    return SotawatchPasswordKey + u' ' + QFileInfo(settingsPath).absolutePath();
}

int LoadSettings(const QString& path, Controls& controls, HiddenSettings& hidden, PasswordStore& passwords,
                 QString& errString) {
    errString.clear();
    const int result = ReadSettingsFile(path, controls, hidden, passwords, errString);
    SetDownloadLimitBytes(hidden.prvMaxDownloadBytes);
    if (result != -1) {
        // The keys after the bad value keep their earlier values, which the next save writes over
        // the file: keep the file as it was, and say so.
        LogFailure(QStringLiteral("LoadSettings"), Failure{result, errString});
        const QString copy = KeptCopyPath(path);
        WriteToEventLog(QString(),
                        QFile::copy(path, copy)
                            ? QStringLiteral("LoadSettings - The settings file as it was is kept as ") + copy
                            : QStringLiteral("LoadSettings - The settings file could not be copied to ") + copy);
    }
    // The RSS box only shows whether the RSS feed is the chosen source, and the "my spots" gateway
    // box is out of use.
    controls.FollowSotawatchSource();
    controls.chkRBNSendMySpotsToSotawatch = 0;
    return result;
}

void ShowGatewayBoxesAfterLoading(MonitorView& view) {
    view.SetControlVisible(QStringLiteral("chkRBNSendMySpotsToSotawatch"), false);
    view.SetControlEnabled(QStringLiteral("chkRBNSendMySpotsToSotawatch"), false);
    view.SetControlVisible(QStringLiteral("chkRBNSendAllSpotsToSotawatch"), true);
    view.SetControlEnabled(QStringLiteral("chkRBNSendAllSpotsToSotawatch"), true);
}

int SaveSettings(const QString& path, const Controls& c, PasswordStore& passwords, QString& errString) {
    errString.clear();
    clsINIUtilities ini;
    ini.INIPath = path;

    // The password goes to the secret store; only without one is it kept, scrambled, in the file,
    // which is then closed to other users before the secret is written.
    const QString password = c.txtSotawatchPassword.value().trimmed();
    const bool inStore = passwords.Write(SotawatchPasswordStoreKey(ini.INIPath), password) == PasswordStore::Result::Ok;
    const QString storedPassword = inStore ? QString() : ScrambleText(password, PasswordSelector);
    if (!storedPassword.isEmpty()) {
        MakeOwnerOnly(ini.INIPath);
        if (passwords.FirstUnavailableNotice())
            WriteToEventLog(QString(), QStringLiteral("SaveSettings - No secret store is available, so the Sotawatch "
                                                      "password is kept scrambled in Tarnlight.INI"));
    }

    // Every key goes into one rewrite of the file: a save that fails or is cut short leaves the
    // file as it was, never half old and half new.
    ini.BeginUpdate();
    ini.WriteIntegerKey(General, QStringLiteral("FilterAlertSounds"), c.chkFilterAlertSounds);
    ini.WriteIntegerKey(General, QStringLiteral("FilterSpotDisplay"), c.chkFilterSpotDisplay);
    ini.WriteStringKey(General, QStringLiteral("FilterStation"), c.txtFilterStation);
    ini.WriteStringKey(General, QStringLiteral("FilterSummitReference"), c.txtFilterSummitReference);
    ini.WriteStringKey(General, QStringLiteral("FilterPoints"), c.txtFilterPoints);
    ini.WriteStringKey(General, QStringLiteral("FilterBand"), c.txtFilterBand);
    ini.WriteStringKey(General, QStringLiteral("FilterMode"), c.txtFilterMode);
    ini.WriteStringKey(General, QStringLiteral("FilterSpotter"), c.txtFilterSpotter);
    ini.WriteStringKey(General, QStringLiteral("AlertSound"), c.txtAlertSound);
    ini.WriteIntegerKey(General, QStringLiteral("PlaySoundWhen"),
                        IndexFromOption(c.optPlaySoundWhen, PlaySoundWhenOptions));
    ini.WriteIntegerKey(General, QStringLiteral("AlertSoundsOnStartup"), c.chkAlertSoundsOnStartup);
    ini.WriteIntegerKey(General, QStringLiteral("AlertSpotSourceSotawatch"), c.chkAlertSpotSourceSotawatch);
    ini.WriteIntegerKey(General, QStringLiteral("AlertSpotSourceRBNMatched"), c.chkAlertSpotSourceRBNMatched);
    ini.WriteIntegerKey(General, QStringLiteral("AlertSpotSourceRBNUnmatched"), c.chkAlertSpotSourceRBNUnmatched);
    ini.WriteStringKey(General, QStringLiteral("SecondsBetweenChecks"), c.txtSecondsBetweenChecks);
    ini.WriteStringKey(General, QStringLiteral("MaximumSpotsInList"), c.txtMaximumSpotsInList);
    ini.WriteIntegerKey(General, QStringLiteral("ShowWindowOnAlert"), c.chkShowWindowOnAlert);
    ini.WriteIntegerKey(General, QStringLiteral("NotifyOnDesktop"), c.chkNotifyOnDesktop);
    ini.WriteIntegerKey(General, QStringLiteral("ShowRBNSpots"), c.chkShowRBNSpots);
    ini.WriteStringKey(General, QStringLiteral("AlertsColumnWidths"), c.txtAlertsColumnWidths);
    ini.WriteStringKey(General, QStringLiteral("AlertsSort"), c.txtAlertsSort);

    ini.WriteIntegerKey(RBN, QStringLiteral("RBNSpotsEnabled"), c.chkReverseBeaconSpotsEnabled);
    ini.WriteStringKey(RBN, QStringLiteral("RBNCallsign"), c.txtRBNCallsign);
    ini.WriteIntegerKey(General, QStringLiteral("SotawatchSpotsViaRSS"), c.chkSOTAWatchSpotsViaRSS);
    ini.WriteIntegerKey(General, QStringLiteral("SotawatchSource"),
                        IndexFromOption(c.optSotawatchSource, SotawatchSourceOptions));
    ini.WriteIntegerKey(RBN, QStringLiteral("FilterKnownActivators"), c.chkRBNFilterKnownActivators);
    ini.WriteIntegerKey(RBN, QStringLiteral("FilterSotawatchMatchingAlert"), c.chkRBNFilterSotawatchMatchingAlert);
    ini.WriteIntegerKey(RBN, QStringLiteral("FilterDuplicateSpots"), c.chkRBNFilterDuplicateSpots);
    ini.WriteIntegerKey(RBN, QStringLiteral("DuplicateSpotFilteringPeriod"),
                        BoxWholeNumber(c.txtDuplicateSpotFilteringPeriod));
    ini.WriteStringKey(RBN, QStringLiteral("FilterStation"), c.txtRBNFilterStation);
    ini.WriteStringKey(RBN, QStringLiteral("FilterBand"), c.txtRBNFilterBand);
    ini.WriteStringKey(RBN, QStringLiteral("FilterMode"), c.txtRBNFilterMode);
    ini.WriteStringKey(RBN, QStringLiteral("FilterSpotter"), c.txtRBNFilterSpotter);
    ini.WriteStringKey(RBN, QStringLiteral("FilterSpotterExclude"), c.txtRBNFilterSpotterExclude);
    ini.WriteIntegerKey(RBN, QStringLiteral("SOTAAlertsRefreshInterval"),
                        BoxWholeNumber(c.txtSOTAAlertsRefreshInterval));
    ini.WriteIntegerKey(RBN, QStringLiteral("MaxMinutesBeforeAlertTime"),
                        BoxWholeNumber(c.txtRBNMaxMinutesBeforeAlertTime));
    ini.WriteIntegerKey(RBN, QStringLiteral("MaxMinutesAfterAlertTime"),
                        BoxWholeNumber(c.txtRBNMaxMinutesAfterAlertTime));
    ini.WriteIntegerKey(RBN, QStringLiteral("RBNMaxMinutesSinceLastRawSpotReceived"),
                        BoxWholeNumber(c.txtRBNMaxMinutesSinceLastRawSpotReceived));

    ini.WriteStringKey(Gateway, QStringLiteral("SotawatchLogin"), c.txtSotawatchLogin);
    ini.WriteStringKey(Gateway, SotawatchPasswordKey, storedPassword);
    ini.WriteIntegerKey(Gateway, QStringLiteral("RBNSendMySpotsToSotawatch"), 0);
    ini.WriteIntegerKey(Gateway, QStringLiteral("RBNSendAllSpotsToSotawatch"), c.chkRBNSendAllSpotsToSotawatch);
    ini.WriteIntegerKey(Gateway, QStringLiteral("SpotPostingVia"),
                        IndexFromOption(c.optSpotPostingVia, SpotPostingViaOptions));
    ini.WriteStringKey(Gateway, QStringLiteral("SOTAClientID"), c.txtSOTAClientID);
    ini.WriteStringKey(Gateway, QStringLiteral("SotawatchDupeSpotMaxAgeInMinutes"),
                       c.txtSotawatchDupeSpotMaxAgeInMinutes);
    ini.WriteStringKey(Gateway, QStringLiteral("GatewayDelayBeforeFinalDupeCheckAndSendInSeconds"),
                       c.txtGatewayDelayBeforeFinalDupeCheckAndSend);
    ini.WriteStringKey(Gateway, QStringLiteral("GatewaySound"), c.txtGatewaySound);
    ini.WriteIntegerKey(Gateway, QStringLiteral("GatewayPlaySoundSpotSentSuccessfully"),
                        c.chkGatewayPlaySoundSpotSentSuccessfully);
    ini.WriteIntegerKey(Gateway, QStringLiteral("GatewayPlaySoundSpotIsDupe"), c.chkGatewayPlaySoundSpotIsDupe);
    ini.WriteIntegerKey(Gateway, QStringLiteral("GatewayDryRun"), c.chkGatewayDryRun);
    ini.WriteStringKey(Gateway, QStringLiteral("GatewayMinimumSecondsBetweenSpotsOfSameStation"),
                       c.txtGatewayMinimumSecondsBetweenSpotsOfSameStation);
    ini.WriteStringKey(Gateway, QStringLiteral("SpotCommentTemplate"), c.txtSpotCommentTemplate);
    ini.WriteStringKey(Gateway, QStringLiteral("SOTAWatchAlertArchivingIntervalInHours"),
                       c.txtSOTAWatchAlertArchivingIntervalInHours);

    ini.WriteIntegerKey(General, QStringLiteral("EnableLogging1"), c.chkEnableLogging1);
    ini.WriteStringKey(General, QStringLiteral("LogFile1"), c.txtLogFile1);
    ini.WriteIntegerKey(General, QStringLiteral("LogFormat1"), IndexFromOption(c.optLogFormat1, LogFormatOptions));
    ini.WriteIntegerKey(General, QStringLiteral("FilterLog1"), c.chkFilterLog1);
    ini.WriteIntegerKey(General, QStringLiteral("EnableLogging2"), c.chkEnableLogging2);
    ini.WriteStringKey(General, QStringLiteral("LogFile2"), c.txtLogFile2);
    ini.WriteIntegerKey(General, QStringLiteral("LogFormat2"), IndexFromOption(c.optLogFormat2, LogFormatOptions));
    ini.WriteIntegerKey(General, QStringLiteral("FilterLog2"), c.chkFilterLog2);

    ini.WriteIntegerKey(RigControl, QStringLiteral("RigControlVia"),
                        IndexFromOption(c.optRigControlVia, RigControlViaOptions));
    ini.WriteStringKey(RigControl, QStringLiteral("RigHost"), c.txtRigHost);
    ini.WriteStringKey(RigControl, QStringLiteral("RigPort"), c.txtRigPort);

    // For troubleshooting only; nothing reads these back.
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    ini.WriteStringKey(TroubleshootingInfo, QStringLiteral("Path"), QDir::cleanPath(AppFolder()));
    ini.WriteStringKey(TroubleshootingInfo, QStringLiteral("Version"), GetVersionText());
    ini.WriteStringKey(TroubleshootingInfo, QStringLiteral("GetOSType_OSType"), QStringLiteral("0"));
    ini.WriteStringKey(TroubleshootingInfo, QStringLiteral("GetOSType_WinVersion"),
                       QStringLiteral("%1.%2").arg(kernel.majorVersion()).arg(kernel.minorVersion()));
    QString reason;
    if (!ini.EndUpdate(&reason)) {
        LogFailure(QStringLiteral("SaveSettings"),
                   Failure{FileAccessError.number, FileAccessError.description + QStringLiteral(": ") + ini.INIPath +
                                                       QStringLiteral(" (") + reason + u')'},
                   &errString);
        return FileAccessError.number;
    }
    return -1;
}

bool ValidateSecondsBetweenChecks(Controls& controls, MonitorView& view, int currentPeriodSeconds,
                                  int& newPeriodSeconds) {
    const qint64 seconds = RoundedValue(SafeVal(controls.txtSecondsBetweenChecks));
    if (seconds < 3 || seconds > 60) {
        // Put back before the message opens: while it is open, events still run, and a close or a
        // stop signal then saves the box.
        controls.txtSecondsBetweenChecks = QString::number(currentPeriodSeconds);
        view.ShowMessage(QStringLiteral("Settings"),
                         QStringLiteral("The Seconds Between Checks for New Spots must be between 3 and 60"),
                         MonitorView::Icon::Exclamation);
        return false;
    }
    newPeriodSeconds = int(seconds);
    return true;
}

void ValidateDuplicateSpotFilteringPeriod(const Controls& controls, MonitorView& view) {
    if (RoundedValue(SafeVal(controls.txtDuplicateSpotFilteringPeriod)) < 1)
        view.ShowMessage(QStringLiteral("Settings"),
                         QStringLiteral("The Duplicate Spot Filtering Period (minutes) must be at least 1 minute."),
                         MonitorView::Icon::Exclamation);
}

} // namespace tarnlight
