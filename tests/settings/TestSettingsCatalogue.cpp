// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/INIFile.h"
#include "settings/SettingsCatalogue.h"
#include "support/DefaultLocale.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/TempAppFolder.h"
#include "util/AppFolder.h"
#include "util/Version.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

using namespace tarnlight;
using tarnlight::test::dataFile;
using tarnlight::test::DefaultLocale;
using tarnlight::test::FixedClock;
using tarnlight::test::InMemoryPasswordStore;
using tarnlight::test::RecordingMonitorView;
using tarnlight::test::TempAppFolder;

namespace {

// Checks how LoadSettings and SaveSettings carry values between the INI file, the Controls boxes,
// the HiddenSettings and the password store, and how two boxes are validated. A test writes an INI
// file into a TempAppFolder of its own, loads it into new Controls, and compares boxes, return
// number, error text, event log and kept copies; save tests go the other way and read the file
// back. Both functions return -1 on success and an error number otherwise. An in-memory password
// store and a fixed clock keep secrets and file names predictable. Rows from the _data functions
// feed the test of the same name.
const QString SettingsFile = QStringLiteral("Tarnlight.INI");
const QString EventLogFile = QStringLiteral("TarnlightEventLog.txt");

// Reads any kind of control as text, so check boxes and options compare as "0", "1", "2" or "-1"
// and one string column can hold the expected value of every row.
QString controlValue(const Controls& controls, const QString& name) {
    return controls.member(name)->variant().toString();
}

// The log ends its lines with CR LF; skipping empty parts keeps the ending of the last line from
// counting as one more entry, which matters where tests check the number of lines.
QStringList eventLogLines(const TempAppFolder& folder) {
    return QString::fromUtf8(folder.read(EventLogFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Every event-log line that mentions the secret store.
QStringList secretStoreLines(const TempAppFolder& folder) {
    return eventLogLines(folder).filter(QStringLiteral("secret store"));
}

// The copies kept of settings files that loaded only in part, oldest first.
QStringList keptCopies(const TempAppFolder& folder) {
    // The time in the name, as in ".20261218-100000.bak", makes name order the order of time for
    // copies made in different seconds. The pattern demands something between the file name and
    // ".bak", so the settings file itself is not listed.
    return QDir(folder.path()).entryList({SettingsFile + QStringLiteral(".*.bak")}, QDir::Files, QDir::Name);
}

// Gives every control a value unlike its initial one and unlike every other control's; whole
// numbers survive every stored form. The two gateway boxes keep what loading always gives them.
void giveEveryControlItsOwnValue(Controls& controls) {
    // Counts the controls in the order of names(), so text boxes get 11, 12, 13 and so on by
    // position, and no two of them hold the same number.
    int i = 0;
    for (const QString& name : controls.names()) {
        Controls::MemberBase* member = controls.member(name);
        ++i;
        switch (member->kind()) {
        case Controls::Kind::Text:
            member->setVariant(QString::number(10 + i));
            break;
        case Controls::Kind::Check:
            // A box at 1 goes to 2 when i is odd and to 0 when it is even; a box at 0 or 2 goes to
            // 1. The value therefore changes and stays within the three states a load accepts.
            member->setVariant(member->variant().toInt() == 1 ? (i % 2) * 2 : 1);
            break;
        case Controls::Kind::Option:
            // Any option other than 2 becomes 2, and 2 becomes 3, so the selection differs from
            // the initial one.
            member->setVariant(member->variant().toInt() == 2 ? 3 : 2);
            break;
        }
    }
    // Loading derives chkSOTAWatchSpotsViaRSS from the source and does not read it from the file.
    // The loop has just set both independently, so they must be brought into line here or a round
    // trip would change the check box.
    controls.FollowSotawatchSource();
    // A save stores 0 for this box and a load gives 0 whatever the file says, so another value
    // could not survive the round trip.
    controls.chkRBNSendMySpotsToSotawatch = 0;
    // A choice of two: the one that is not the first start's.
    controls.optSpotPostingVia = int(SpotPostingVia::SpotliteForm);
}

// The numbers and switches of the hidden settings.
QList<int> hiddenNumbers(const HiddenSettings& h) {
    // Puts numbers and switches into one list, switches as 0 or 1, so a single QCOMPARE covers
    // them and reports the index that differs. The list is kept by hand: a member of
    // HiddenSettings takes part in the comparison only if it is named here.
    return {h.prvMaxAlertAgeInHours,
            h.prvMaxWinsockControlInstances,
            h.prvTestMode1,
            h.prvTestMode2,
            h.prvTestButton,
            h.prvLogRawSpots,
            h.prvLogAlertsAfterSelfSpots,
            h.prvRBNPort,
            h.prvRBNConnectionTimeout,
            h.prvRBNSilenceTimeoutInSeconds};
}

// Counts, from the kernel's file events, how often a file of a folder is created or replaced
// while the counter lives.
class ReplacementCounter {
public:
    // The watch begins here, so construct the counter after the file has been prepared and just
    // before the action to be measured. IN_MOVED_TO catches a finished temporary file renamed over
    // the old one and IN_CREATE a file made under the name; writing into the existing file raises
    // neither and counts as 0.
    ReplacementCounter(const QString& folder, const QString& name)
        : m_fd(inotify_init1(IN_NONBLOCK)), m_name(QFile::encodeName(name)) {
        // The watch is on the folder and not on the file, because a watch on a file follows its
        // inode and would stay with the old one after a rename puts a new file in its place.
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    // Closing the descriptor also removes its watch.
    ~ReplacementCounter() { close(m_fd); }
    // The object owns its descriptor: a copy would close the same number a second time, possibly
    // after it had been given to another file.
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    // Reading takes the events out of the kernel's queue, so a second call counts only what
    // happened since the first, even though the method is const.
    int count() const {
        int replacements = 0;
        // The kernel writes inotify_event records into these bytes and they are read through a
        // pointer of that type, so the buffer needs the alignment of that type.
        alignas(inotify_event) char buffer[64 * 1024];
        // One read may deliver several events. With IN_NONBLOCK an empty queue makes read return
        // -1 instead of waiting, which ends the loop; without that flag the test would hang here.
        for (ssize_t got; (got = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char* p = buffer; p < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                // Events about the folder itself carry no name and have len 0, so their name must
                // not be looked at. The kernel pads names with zero bytes, and the comparison
                // stops at the first of them.
                if (event->len > 0 && m_name == event->name)
                    ++replacements;
                // Records differ in size: len covers the name together with its padding, so header
                // plus len leads exactly to the next record.
                p += sizeof(inotify_event) + event->len;
            }
        }
        return replacements;
    }

private:
    // Owned by this object from the constructor to the destructor.
    int m_fd;
    // Kept in the file system's encoding, since the kernel reports names as raw bytes.
    QByteArray m_name;
};

} // namespace

// Slots share nothing but the locale member: folder, controls and password store are local to a
// slot, so slots can run alone or in another order. QTest calls a slot ending in _data first and
// then runs its partner once per row, with everything built anew for each row.
class TestSettingsCatalogue : public QObject {
    Q_OBJECT

private slots:
    void load_keyRules_data();
    void load_keyRules();
    void load_withoutFileKeepsFirstStartValues();
    void firstStart_boxesAsWithoutTheirKeys();
    void load_hiddenKeysReplaceBuiltInValues();
    void load_hiddenValuesOutOfUseKeepBuiltInValues();
    void load_fractionShownInUsersLocale();
    void load_rejectedValueEndsLoading_data();
    void load_rejectedValueEndsLoading();
    void load_keptCopiesAreNeverReplaced();
    void load_badHiddenNumberIsIgnored_data();
    void load_badHiddenNumberIsIgnored();
    void saveThenLoad_restoresEveryControl();
    void save_storedForms_data();
    void save_storedForms();
    void save_boxOutOfRangeTakesTheNearerEnd_data();
    void save_boxOutOfRangeTakesTheNearerEnd();
    void save_keepsHandEditedHiddenKeys();
    void save_failedRewriteLeavesFileAsItWas();
    void save_writesTroubleshootingInfo();
    void password_withStoreNeverInFile();
    void password_withoutStoreScrambledInOwnerOnlyFile();
    void password_leftInFileMovesToStore();
    void password_eachFolderKeepsItsOwn();
    void validateSecondsBetweenChecks_data();
    void validateSecondsBetweenChecks();
    void validateDuplicateSpotFilteringPeriod_data();
    void validateDuplicateSpotFilteringPeriod();

private:
    // Numbers in the expected texts are written with a decimal point.
    DefaultLocale m_locale{QLocale::c()};
};

// Each row is a small INI text, one control to look at, and the value it must have after loading.
// Where "before" is given it differs from the expected value, or stands for one that must be left
// alone, so the row shows whether loading wrote to the control.
void TestSettingsCatalogue::load_keyRules_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before"); // the control's value before loading; empty keeps the initial one
    QTest::addColumn<QString>("expected");

    // A file that exists but lacks the key in question. This is not the same as having no file: a
    // missing PlaySoundWhen gives 0 here, while load_withoutFileKeepsFirstStartValues expects 1.
    const QByteArray other = "[General]\nFilterBand=20m\n";
    // Here an unknown number leaves no option selected (-1). Other option groups fall back to a
    // particular choice instead, as the rows for SpotPostingVia, SotawatchSource and RigControlVia
    // show.
    QTest::newRow("PlaySoundWhen 9 selects no option")
        << QByteArray("[General]\nPlaySoundWhen=9\n") << "optPlaySoundWhen" << QString() << "-1";
    // An option number is not rounded: 2.5 would otherwise become 2 and select an option.
    QTest::newRow("PlaySoundWhen 2.5 selects no option")
        << QByteArray("[General]\nPlaySoundWhen=2.5\n") << "optPlaySoundWhen" << QString() << "-1";
    QTest::newRow("PlaySoundWhen 6 selects Every Spot")
        << QByteArray("[General]\nPlaySoundWhen=6\n") << "optPlaySoundWhen" << QString() << "6";
    QTest::newRow("missing PlaySoundWhen is Never") << other << "optPlaySoundWhen" << QString() << "0";
    QTest::newRow("missing LogFormat2 is Text") << other << "optLogFormat2" << QString() << "0";
    // A file without this key gives 1, whereas a start without a file gives the SOTA API, which is
    // 0. Changing either default must not change the other.
    QTest::newRow("missing SpotPostingVia keeps the Spotlite form") << other << "optSpotPostingVia" << QString() << "1";
    QTest::newRow("SpotPostingVia 0 is the SOTA API")
        << QByteArray("[Gateway]\nSpotPostingVia=0\n") << "optSpotPostingVia" << QString() << "0";
    QTest::newRow("SpotPostingVia 5 keeps the Spotlite form")
        << QByteArray("[Gateway]\nSpotPostingVia=5\n") << "optSpotPostingVia" << QString() << "1";
    // An empty value counts as a missing one for this box, and only an explicit 0 unchecks it, as
    // the next row shows.
    QTest::newRow("empty AlertSpotSourceSotawatch is checked")
        << QByteArray("[General]\nAlertSpotSourceSotawatch=\n") << "chkAlertSpotSourceSotawatch" << QString() << "1";
    QTest::newRow("AlertSpotSourceSotawatch 0 is unchecked")
        << QByteArray("[General]\nAlertSpotSourceSotawatch=0\n") << "chkAlertSpotSourceSotawatch" << QString() << "0";
    // The box starts at 0 here, so a load that skipped missing keys would leave 0 and fail the
    // row.
    QTest::newRow("missing FilterKnownActivators is checked") << other << "chkRBNFilterKnownActivators"
                                                              << "0"
                                                              << "1";
    QTest::newRow("missing ShowWindowOnAlert is unchecked") << other << "chkShowWindowOnAlert" << QString() << "0";
    // Check box values are rounded and then used as the state: 1.6 becomes 2, the greyed state.
    // What falls outside 0 to 2 ends the load, see load_rejectedValueEndsLoading_data.
    QTest::newRow("check box 1.6 rounds to greyed")
        << QByteArray("[General]\nFilterLog1=1.6\n") << "chkFilterLog1" << QString() << "2";
    // SotawatchSpotsViaRSS=1 does not choose the source. Without SotawatchSource the source
    // becomes 0, even from an earlier selection of 2.
    QTest::newRow("without SotawatchSource the SOTA API is the source")
        << QByteArray("[General]\nSotawatchSpotsViaRSS=1\n") << "optSotawatchSource"
        << "2"
        << "0";
    QTest::newRow("SotawatchSpotsViaRSS follows the source, not the file")
        << QByteArray("[General]\nSotawatchSpotsViaRSS=1\n") << "chkSOTAWatchSpotsViaRSS" << QString() << "0";
    QTest::newRow("SotawatchSource 1 keeps the RSS feed")
        << QByteArray("[General]\nSotawatchSource=1\nSotawatchSpotsViaRSS=0\n") << "optSotawatchSource" << QString()
        << "1";
    // The check box is worked out from the source after loading: source 1 ticks it although the
    // file says 0. The row above for source 0 shows the opposite case.
    QTest::newRow("the RSS feed as source ticks SotawatchSpotsViaRSS")
        << QByteArray("[General]\nSotawatchSource=1\nSotawatchSpotsViaRSS=0\n") << "chkSOTAWatchSpotsViaRSS"
        << QString() << "1";
    QTest::newRow("SotawatchSource 2 keeps the Twitter search")
        << QByteArray("[General]\nSotawatchSource=2\n") << "optSotawatchSource" << QString() << "2";
    QTest::newRow("SotawatchSource naming no source is the SOTA API")
        << QByteArray("[General]\nSotawatchSource=7\n") << "optSotawatchSource"
        << "1"
        << "0";
    QTest::newRow("RigControlVia 2 is flrig")
        << QByteArray("[RigControl]\nRigControlVia=2\n") << "optRigControlVia" << QString() << "2";
    QTest::newRow("RigControlVia naming no program tunes no radio")
        << QByteArray("[RigControl]\nRigControlVia=7\n") << "optRigControlVia"
        << "1"
        << "0";
    QTest::newRow("missing RigHost is this computer") << other << "txtRigHost"
                                                      << "rig.example"
                                                      << "127.0.0.1";
    QTest::newRow("missing NotifyOnDesktop is unchecked") << other << "chkNotifyOnDesktop"
                                                          << "1"
                                                          << "0";
    // Both the box and the file say 1, and the result is still 0, so the value can come from
    // neither.
    QTest::newRow("RBNSendMySpotsToSotawatch is never read")
        << QByteArray("[Gateway]\nRBNSendMySpotsToSotawatch=1\n") << "chkRBNSendMySpotsToSotawatch"
        << "1"
        << "0";
    QTest::newRow("texts are trimmed") << QByteArray("[General]\nFilterStation=  G4ABC  \n") << "txtFilterStation"
                                       << QString() << "G4ABC";
    // FilterStation exists in two sections and belongs to two controls. K1* in
    // ReverseBeaconNetwork must not reach the box that reads General.
    QTest::newRow("same key in another section")
        << QByteArray("[ReverseBeaconNetwork]\nFilterStation=K1*\n") << "txtFilterStation" << QString() << "";
    QTest::newRow("missing SecondsBetweenChecks empties the box")
        << other << "txtSecondsBetweenChecks" << QString() << "";
    QTest::newRow("missing GatewaySound is chimes") << other << "txtGatewaySound" << QString() << "chimes.wav";
    QTest::newRow("empty SpotCommentTemplate is the built-in one")
        << QByteArray("[Gateway]\nSpotCommentTemplate=\n") << "txtSpotCommentTemplate" << QString()
        << "CQ CQ at XXX wpm. S/N=YYY dB at ZZZ {Via Cairnlink}";
    // The whole part is taken, so 1.5 gives 1 and is not rounded up to 2.
    QTest::newRow("refresh interval keeps only its whole part")
        << QByteArray("[ReverseBeaconNetwork]\nSOTAAlertsRefreshInterval=1.5\n") << "txtSOTAAlertsRefreshInterval"
        << QString() << "1";
    // The fallback of 15 applies to values below 1, which would otherwise have the whole part 0.
    QTest::newRow("refresh interval below 1 is 15")
        << QByteArray("[ReverseBeaconNetwork]\nSOTAAlertsRefreshInterval=0.9\n") << "txtSOTAAlertsRefreshInterval"
        << QString() << "15";
    // Unlike the refresh interval, this box keeps 1.5 as it is.
    QTest::newRow("archiving interval keeps its fraction")
        << QByteArray("[Gateway]\nSOTAWatchAlertArchivingIntervalInHours=1.5\n")
        << "txtSOTAWatchAlertArchivingIntervalInHours" << QString() << "1.5";
    QTest::newRow("missing minutes before alert is 120")
        << other << "txtRBNMaxMinutesBeforeAlertTime" << QString() << "120";
    // For this key 0 is a value of its own; 120 stands in only for a missing key.
    QTest::newRow("minutes before alert 0 stays 0")
        << QByteArray("[ReverseBeaconNetwork]\nMaxMinutesBeforeAlertTime=0\n") << "txtRBNMaxMinutesBeforeAlertTime"
        << QString() << "0";
    // The whole part is the next lower integer and not the number with its fraction cut off: -2.5
    // gives -3, where cutting would give -2.
    QTest::newRow("whole part rounds down") << QByteArray("[ReverseBeaconNetwork]\nMaxMinutesAfterAlertTime=-2.5\n")
                                            << "txtRBNMaxMinutesAfterAlertTime" << QString() << "-3";
    QTest::newRow("missing duplicate period is 10") << other << "txtDuplicateSpotFilteringPeriod" << QString() << "10";
    // Three outcomes meet in this key: a negative number leaves the box at its 25, a missing key
    // sets 0, and a usable number replaces the text.
    QTest::newRow("negative watchdog minutes leave the box")
        << QByteArray("[ReverseBeaconNetwork]\nRBNMaxMinutesSinceLastRawSpotReceived=-3\n")
        << "txtRBNMaxMinutesSinceLastRawSpotReceived"
        << "25"
        << "25";
    QTest::newRow("missing watchdog minutes is 0") << other << "txtRBNMaxMinutesSinceLastRawSpotReceived"
                                                   << "25"
                                                   << "0";
    QTest::newRow("dupe age below 1 is 30") << QByteArray("[Gateway]\nSotawatchDupeSpotMaxAgeInMinutes=0\n")
                                            << "txtSotawatchDupeSpotMaxAgeInMinutes" << QString() << "30";
    QTest::newRow("same-station seconds below 1 is 15")
        << QByteArray("[Gateway]\nGatewayMinimumSecondsBetweenSpotsOfSameStation=0.5\n")
        << "txtGatewayMinimumSecondsBetweenSpotsOfSameStation" << QString() << "15";
    // The number at the start of the text is read and the rest ignored: "4.9 seconds" is 4.9,
    // whose whole part is 4.
    QTest::newRow("final delay keeps its whole part")
        << QByteArray("[Gateway]\nGatewayDelayBeforeFinalDupeCheckAndSendInSeconds=4.9 seconds\n")
        << "txtGatewayDelayBeforeFinalDupeCheckAndSend" << QString() << "4";
}

// Sets the control to its "before" value, loads the row's INI text, and expects success with the
// control at the expected value.
void TestSettingsCatalogue::load_keyRules() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, control);
    QFETCH(QString, before);
    QFETCH(QString, expected);
    TempAppFolder folder;
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    // An empty "before" means the initial value stays. Text controls take a string while check
    // boxes and options take a number, so the column's text is converted according to the kind.
    if (!before.isEmpty())
        controls.member(control)->setVariant(
            controls.member(control)->kind() == Controls::Kind::Text ? QVariant(before) : QVariant(before.toInt()));
    // Starts with some text so that the check below proves that a successful load clears the error
    // text.
    QString errString = QStringLiteral("stale");

    QCOMPARE(LoadSettings(folder.write(SettingsFile, ini), controls, hidden, passwords, errString), -1);
    QCOMPARE(errString, QString());
    QCOMPARE(controlValue(controls, control), expected);
}

// Loading a path where no file exists counts as success, leaves the initial values of Controls and
// HiddenSettings in place, and creates no file.
void TestSettingsCatalogue::load_withoutFileKeepsFirstStartValues() {
    TempAppFolder folder;
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    // The store holds a password for exactly this path, yet the box must stay empty further down:
    // without a settings file the store's password is not put into the box.
    passwords.secrets.insert(SotawatchPasswordStoreKey(folder.file(SettingsFile)), QStringLiteral("secret"));
    QString errString;

    QCOMPARE(LoadSettings(folder.file(SettingsFile), controls, hidden, passwords, errString), -1);
    QCOMPARE(controls.txtGatewaySound.value(), QStringLiteral("ding.wav"));
    QCOMPARE(controls.txtSecondsBetweenChecks.value(), QStringLiteral("5"));
    QCOMPARE(controls.optPlaySoundWhen.value(), 1);
    QCOMPARE(controls.optLogFormat2.value(), 1);
    QCOMPARE(controls.optSotawatchSource.value(), int(SotawatchSource::SOTAAPI));
    QCOMPARE(controls.chkSOTAWatchSpotsViaRSS.value(), 0);
    QCOMPARE(controls.txtSotawatchPassword.value(), QString());
    QCOMPARE(controls.optSpotPostingVia.value(), int(SpotPostingVia::SOTAAPI));
    QCOMPARE(controls.txtSOTAClientID.value(), QString());
    QCOMPARE(hidden.prvURLSOTASSO, QStringLiteral("https://sso.sota.org.uk/auth/realms/SOTA"));
    QCOMPARE(hidden.prvRBNPort, 7000);
    QVERIFY(!QFile::exists(folder.file(SettingsFile)));
}

// Compares Controls fresh from the constructor, which is what a start without a file shows, with
// Controls loaded from a file that lacks these keys. The two defaults come from different places,
// so a change to one can part them.
void TestSettingsCatalogue::firstStart_boxesAsWithoutTheirKeys() {
    // An empty box would read as 0: a zero-minute alert window and duplicate period, and the alerts
    // page fetched every minute, which a save would then make lasting; an empty comment template
    // would post gateway spots without the mark that tells them from self-spots.
    TempAppFolder folder;
    // Left as constructed and not passed to LoadSettings.
    Controls firstStart;
    Controls loaded;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    QString errString;
    QCOMPARE(
        LoadSettings(folder.write(SettingsFile, "[General]\nFilterBand=20m\n"), loaded, hidden, passwords, errString),
        -1);
    // Only boxes where both defaults must agree are listed. Others differ on purpose of these
    // tests: txtGatewaySound is ding.wav on a first start and chimes.wav when its key is missing.
    for (const char* name :
         {"txtRBNMaxMinutesBeforeAlertTime", "txtRBNMaxMinutesAfterAlertTime", "txtDuplicateSpotFilteringPeriod",
          "txtSOTAAlertsRefreshInterval", "txtSotawatchDupeSpotMaxAgeInMinutes", "txtSpotCommentTemplate",
          "txtGatewayMinimumSecondsBetweenSpotsOfSameStation", "chkAlertSpotSourceSotawatch", "optSotawatchSource",
          "chkShowRBNSpots"})
        QVERIFY2(controlValue(firstStart, name) == controlValue(loaded, name), name);
}

// Loads a prepared file that holds the hidden keys and checks the member each one ends up in. A
// key read from a wrong section or into a wrong member shows up as a value that differs here.
void TestSettingsCatalogue::load_hiddenKeysReplaceBuiltInValues() {
    TempAppFolder folder;
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    QString errString;

    QCOMPARE(LoadSettings(dataFile(QStringLiteral("settings/HiddenKeys.ini")), controls, hidden, passwords, errString),
             -1);
    // The file's text is 24.9, as save_keepsHandEditedHiddenKeys reads it back; the whole part is
    // used, not the rounded 25.
    QCOMPARE(hidden.prvMaxAlertAgeInHours, 24);
    QCOMPARE(hidden.prvMaxWinsockControlInstances, 250);
    QCOMPARE(hidden.prvTestMode1, true);
    QCOMPARE(hidden.prvTestMode1String, QStringLiteral("G4TST"));
    QCOMPARE(hidden.prvTestMode2, false);
    QCOMPARE(hidden.prvTestMode2String, QStringLiteral("G/LD-001"));
    QCOMPARE(hidden.prvTestButton, true);
    QCOMPARE(hidden.prvLogRawSpots, true);
    QCOMPARE(hidden.prvLogAlertsAfterSelfSpots, false);
    QCOMPARE(hidden.prvRBNHost, QStringLiteral("cluster.example.org"));
    QCOMPARE(hidden.prvRBNPort, 8001);
    QCOMPARE(hidden.prvRBNShowAllSpottedTypes, true);
    QCOMPARE(hidden.prvRBNDontFilter100HzFrequencyErrors, false);
    QCOMPARE(hidden.prvRBNConnectionTimeout, 8);
    QCOMPARE(hidden.prvRBNSilenceTimeoutInSeconds, 240);
    QCOMPARE(hidden.prvURLTwitterSearch, QStringLiteral("http://127.0.0.1:8080/search.json?since_id=ZZZZ"));
    QCOMPARE(hidden.prvURLCallsignLookup, QStringLiteral("http://127.0.0.1:8080/call/ZZZZ"));
    QCOMPARE(hidden.prvURLSummitPage, QStringLiteral("http://127.0.0.1:8080/summit/ZZZZ"));
    QCOMPARE(hidden.prvURLSotawatchAlerts, QStringLiteral("http://127.0.0.1:8080/alerts.php"));
    QCOMPARE(hidden.prvURLSpotliteSubmit, QStringLiteral("http://127.0.0.1:8080/Spotlite/postSpot"));
    QCOMPARE(hidden.prvURLRSSFeed, QStringLiteral("http://127.0.0.1:8080/RssFeed"));
    QCOMPARE(hidden.prvURLSOTAAPI, QStringLiteral("http://127.0.0.1:8080"));
    QCOMPARE(hidden.prvURLSOTASSO, QStringLiteral("http://127.0.0.1:8080/realms/SOTA"));
    QCOMPARE(hidden.prvSOTAAPIEpochIntervalInSeconds, 90);
    QCOMPARE(hidden.prvRigModeData, QStringLiteral("DATA-U"));
    QCOMPARE(hidden.prvRigModeCW, QStringLiteral("CW"));
    QCOMPARE(hidden.prvMaxAgeForFreshSpotInMinutes, 40);
}

// Gives hidden keys values that are numbers or empty texts but of no use to the setting. The
// built-in value stays without an error, so the load still returns -1.
void TestSettingsCatalogue::load_hiddenValuesOutOfUseKeepBuiltInValues() {
    TempAppFolder folder;
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    QString errString;
    // The numeric limits are passed over narrowly: MaxAlertAgeInHours=0.5 and
    // RBNSilenceTimeoutInSeconds=0.9 are below 1, so 72 and 180 remain. Empty host and address
    // texts keep the built-in ones too.
    const QString path =
        folder.write(SettingsFile, "[General]\nMaxAlertAgeInHours=0.5\nMaxWinsockControlInstances=0\n"
                                   "TestMode1=0\nTestButton=0.4\nLogRawSpots=0.5\n"
                                   "[ReverseBeaconNetwork]\nRBNHost=\nRBNPort=0.6\nRBNConnectionTimeout=0.4\n"
                                   "RBNSilenceTimeoutInSeconds=0.9\n"
                                   "RBNShowAllSpottedTypes=2\n"
                                   "[Gateway]\nSpotliteSpotSubmitURL=\n"
                                   "[URLTemplates]\nSummit=\n");

    QCOMPARE(LoadSettings(path, controls, hidden, passwords, errString), -1);
    // A second, untouched object supplies the built-in texts, so they need not be repeated in the
    // test.
    const HiddenSettings builtIn;
    QCOMPARE(hidden.prvMaxAlertAgeInHours, 72);
    QCOMPARE(hidden.prvMaxWinsockControlInstances, 1000000);
    QCOMPARE(hidden.prvTestMode1, false);
    // Switches count as on only when their rounded value is not 0 (halves go to the even 0).
    QCOMPARE(hidden.prvTestButton, false);
    QCOMPARE(hidden.prvLogRawSpots, false);
    QCOMPARE(hidden.prvRBNHost, builtIn.prvRBNHost);
    QCOMPARE(hidden.prvRBNPort, 7000); // 0.6 is below 1 before it is rounded to 1
    QCOMPARE(hidden.prvRBNConnectionTimeout, 5);
    QCOMPARE(hidden.prvRBNSilenceTimeoutInSeconds, 180);
    // The file says 2, and the switch stays off: the rule that any rounded value other than 0
    // means on does not hold for this key.
    QCOMPARE(hidden.prvRBNShowAllSpottedTypes, false);
    QCOMPARE(hidden.prvURLSpotliteSubmit, builtIn.prvURLSpotliteSubmit);
    QCOMPARE(hidden.prvURLSummitPage, builtIn.prvURLSummitPage);
}

void TestSettingsCatalogue::load_fractionShownInUsersLocale() {
    // The box is read back through the user's locale, so it must show the locale's separator.
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    TempAppFolder folder;
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    QString errString;
    // The comma is what a user with this locale types, and a save stores this box as its trimmed
    // text, so the file itself can hold "1,5".
    const QString path = folder.write(SettingsFile, "[Gateway]\nSOTAWatchAlertArchivingIntervalInHours=1,5\n");

    QCOMPARE(LoadSettings(path, controls, hidden, passwords, errString), -1);
    QCOMPARE(controls.txtSOTAWatchAlertArchivingIntervalInHours.value(), QStringLiteral("1,5"));
}

// Each row adds one key whose value a visible control cannot take, with the error number and text
// that the load must return.
void TestSettingsCatalogue::load_rejectedValueEndsLoading_data() {
    QTest::addColumn<QByteArray>("badKey");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");

    // A check box knows 0, 1 and 2. Values on either side, 5 here and -1 in the next row, end the
    // load with 380.
    QTest::newRow("check box 5") << QByteArray("[General]\nAlertSoundsOnStartup=5\n") << 380
                                 << "Invalid property value";
    QTest::newRow("check box -1") << QByteArray("[ReverseBeaconNetwork]\nFilterDuplicateSpots=-1\n") << 380
                                  << "Invalid property value";
    // 99999999999 is above 2147483647, the largest 32-bit integer, so the load ends with 6. Saving
    // treats such a number differently and stores the nearest end of the range.
    QTest::newRow("minutes beyond any setting")
        << QByteArray("[ReverseBeaconNetwork]\nMaxMinutesBeforeAlertTime=99999999999\n") << 6 << "Overflow";
}

// Shows the state after a load that stops half way: controls read before the bad key have their
// file values, those after it keep their first-start values, the password is loaded all the same,
// and the file is copied aside.
void TestSettingsCatalogue::load_rejectedValueEndsLoading() {
    QFETCH(QByteArray, badKey);
    QFETCH(int, number);
    QFETCH(QString, description);
    TempAppFolder folder;
    // Fixes the time that goes into the name of the kept copy, so the name can be compared in
    // full.
    const FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    passwords.secrets.insert(SotawatchPasswordStoreKey(folder.file(SettingsFile)), QStringLiteral("secret"));
    QString errString;
    // FilterStation is read before every bad key, LogFile1 and the option groups after them.
    const QString path = folder.write(SettingsFile, "[General]\nFilterStation=G4ABC\nPlaySoundWhen=3\n"
                                                    "LogFile1=after.txt\n" +
                                                        badKey);

    QCOMPARE(LoadSettings(path, controls, hidden, passwords, errString), number);
    QCOMPARE(errString, description);
    QCOMPARE(controls.txtFilterStation.value(), QStringLiteral("G4ABC"));
    // The file says after.txt and PlaySoundWhen=3; both are read after the bad key, so the initial
    // values must still be there.
    QCOMPARE(controls.txtLogFile1.value(), QStringLiteral("SOTASpotLog.txt"));
    QCOMPARE(controls.optPlaySoundWhen.value(), 1);
    QCOMPARE(controls.chkSOTAWatchSpotsViaRSS.value(), 0);
    // The next save hands the password to the secret store: one left unread would be cleared there.
    QCOMPARE(controls.txtSotawatchPassword.value(), QStringLiteral("secret"));
    // The next save writes the keys not loaded over the file: it is kept as it was, and the event
    // log says why.
    const QString copy = SettingsFile + QStringLiteral(".20261218-100000.bak");
    QCOMPARE(keptCopies(folder), QStringList{copy});
    // The copy has the same bytes as the settings file, which the failed load itself does not
    // touch.
    QCOMPARE(folder.read(copy), folder.read(SettingsFile));
    const QStringList log = eventLogLines(folder);
    // Order matters in the log: the error comes first, then the line naming the copy.
    QVERIFY(log.at(0).endsWith(QStringLiteral("LoadSettings Error, Number=") + QString::number(number) +
                               QStringLiteral(" Error=") + description));
    QVERIFY(log.at(1).endsWith(QStringLiteral("LoadSettings - The settings file as it was is kept as ") +
                               folder.file(copy)));
}

void TestSettingsCatalogue::load_keptCopiesAreNeverReplaced() {
    // The save after a partial load writes the keys not loaded over the file; when a later start
    // finds the file partly loadable again, its copy must not take the place of the first one.
    TempAppFolder folder;
    // Not const, unlike the clock in the test above, because it is moved forward between loads.
    FixedClock clock(QDateTime(QDate(2026, 12, 18), QTime(10, 0, 0)));
    InMemoryPasswordStore passwords;
    // FilterLog1=7 is outside 0 to 2 and stops the load with 380, so LogFile1 and PlaySoundWhen
    // are not taken over and the next save overwrites them.
    const QByteArray original = "[General]\nFilterLog1=7\nLogFile1=mine.txt\nPlaySoundWhen=4\n";
    const QString path = folder.write(SettingsFile, original);
    Controls controls;
    HiddenSettings hidden;
    QString errString;
    QCOMPARE(LoadSettings(path, controls, hidden, passwords, errString), 380);
    // From here on the user's own values exist only in the first copy, which is why losing that
    // copy would lose them for good.
    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);

    // The user puts another bad value in by hand. The next start comes an hour later and is
    // stopped before it saves; one more follows in the same second.
    const QByteArray secondEdit = folder.read(SettingsFile).replace("FilterLog1=0", "FilterLog1=9");
    folder.write(SettingsFile, secondEdit);
    // One hour on, the stamp changes from 100000 to 110000, so the next copy gets a name of its
    // own.
    clock.advanceSeconds(3600);
    QCOMPARE(LoadSettings(path, controls, hidden, passwords, errString), 380);
    // The clock has not moved since the load above, so the name with 110000 is taken and this copy
    // gets "-2" added.
    QCOMPARE(LoadSettings(path, controls, hidden, passwords, errString), 380);

    const QStringList copies = keptCopies(folder);
    // Names sort by character and '-' comes before '.', so the "-2" copy, though made later,
    // stands ahead of the plain one of the same second.
    QCOMPARE(copies, QStringList({SettingsFile + QStringLiteral(".20261218-100000.bak"),
                                  SettingsFile + QStringLiteral(".20261218-110000-2.bak"),
                                  SettingsFile + QStringLiteral(".20261218-110000.bak")}));
    QCOMPARE(folder.read(copies.at(0)), original);
    QCOMPARE(folder.read(copies.at(1)), secondEdit);
    QCOMPARE(folder.read(copies.at(2)), secondEdit);
}

// Rows pair an unusable hidden number with the log text it must cause: the value as written, its
// key and section, and the built-in value used instead.
void TestSettingsCatalogue::load_badHiddenNumberIsIgnored_data() {
    QTest::addColumn<QByteArray>("badKey");
    QTest::addColumn<QString>("logged");

    // The same size of number in a visible box ends the load with 6; for a hidden key it costs
    // only that one key.
    QTest::newRow("port beyond 32 bits")
        << QByteArray("[ReverseBeaconNetwork]\nRBNPort=99999999999\n")
        << "The value \"99999999999\" of RBNPort in section ReverseBeaconNetwork is not a number that setting can "
           "take: it is ignored and 7000 is used";
    // The text has no number in it at all, which is reported, while 0.5 for the same key silently
    // falls back to 72.
    QTest::newRow("alert age in letters")
        << QByteArray("[General]\nMaxAlertAgeInHours=abc\n")
        << "The value \"abc\" of MaxAlertAgeInHours in section General is not a number that setting can take: it "
           "is ignored and 72 is used";
    QTest::newRow("timeout too negative")
        << QByteArray("[ReverseBeaconNetwork]\nRBNConnectionTimeout=-99999999999\n")
        << "The value \"-99999999999\" of RBNConnectionTimeout in section ReverseBeaconNetwork is not a number "
           "that setting can take: it is ignored and 5 is used";
    // A switch is read as a number, so "on" is no valid way to turn it on; the 0 in the message is
    // the built-in off.
    QTest::newRow("switch in letters") << QByteArray("[General]\nLogRawSpots=on\n")
                                       << "The value \"on\" of LogRawSpots in section General is not a number that "
                                          "setting can take: it is ignored and 0 is used";
}

// A bad hidden number must not stop the load: success is returned, the keys after it are read, one
// line is logged, and no copy of the file is kept because nothing is lost at the next save.
void TestSettingsCatalogue::load_badHiddenNumberIsIgnored() {
    QFETCH(QByteArray, badKey);
    QFETCH(QString, logged);
    TempAppFolder folder;
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    QString errString;
    // The bad key comes first in the file; the option groups and the hidden keys read after it
    // follow.
    const QByteArray ini = badKey + "[General]\nPlaySoundWhen=4\nLogFormat1=2\nLogFormat2=3\n"
                                    "LogFile1=mine.txt\nTestButton=1\n"
                                    "[URLTemplates]\nSummit=http://127.0.0.1:8080/summit/ZZZZ\n";
    const QString path = folder.write(SettingsFile, ini);

    QCOMPARE(LoadSettings(path, controls, hidden, passwords, errString), -1);
    QCOMPARE(errString, QString());
    // The built-in values with the one switch that the file turns on; the bad key must leave no
    // trace in the numbers.
    HiddenSettings expected;
    expected.prvTestButton = true;
    QCOMPARE(hiddenNumbers(hidden), hiddenNumbers(expected));
    QCOMPARE(hidden.prvURLSummitPage, QStringLiteral("http://127.0.0.1:8080/summit/ZZZZ"));
    QCOMPARE(controls.optPlaySoundWhen.value(), 4);
    QCOMPARE(controls.optLogFormat1.value(), 2);
    QCOMPARE(controls.optLogFormat2.value(), 3);
    QCOMPARE(controls.txtLogFile1.value(), QStringLiteral("mine.txt"));
    const QStringList log = eventLogLines(folder);
    // Exactly one line: neither an error line nor one about a kept copy may accompany the message.
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.at(0).endsWith(QStringLiteral("LoadSettings - ") + logged), qPrintable(log.at(0)));
    QVERIFY(keptCopies(folder).isEmpty());

    // The save writes back what was loaded, and the hand-edited key as it stands.
    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    const QByteArray saved = folder.read(SettingsFile);
    // The file must begin with the bad key's lines byte for byte, including their plain LF
    // endings, so a save adds its own keys after them and does not rewrite lines it has no value
    // for.
    QVERIFY(saved.startsWith(badKey));
    for (const char* line : {"PlaySoundWhen=4", "LogFormat1=2", "LogFormat2=3", "LogFile1=mine.txt", "TestButton=1"})
        QVERIFY2(saved.contains(line), line);
}

// Goes through names() and not a fixed list, so a control added to Controls is checked too. One
// that is saved but not loaded, or the reverse, fails under its own name.
void TestSettingsCatalogue::saveThenLoad_restoresEveryControl() {
    TempAppFolder folder;
    Controls saved;
    InMemoryPasswordStore passwords;
    // With initial values a forgotten key could go unnoticed, since the loaded control might show
    // the same default.
    giveEveryControlItsOwnValue(saved);
    QString errString;
    QCOMPARE(SaveSettings(folder.file(SettingsFile), saved, passwords, errString), -1);

    Controls loaded;
    HiddenSettings hidden;
    QCOMPARE(LoadSettings(folder.file(SettingsFile), loaded, hidden, passwords, errString), -1);
    for (const QString& name : saved.names())
        QVERIFY2(controlValue(loaded, name) == controlValue(saved, name), qPrintable(name));
}

// Each row sets one control and names the section, key and exact text that must stand in the file.
void TestSettingsCatalogue::save_storedForms_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    // The file has no form for "nothing selected": -1 is stored as 0, and a later load selects
    // option 0.
    QTest::newRow("no alert option selected") << "optPlaySoundWhen" << QVariant(-1) << "General"
                                              << "PlaySoundWhen"
                                              << "0";
    QTest::newRow("log format") << "optLogFormat2" << QVariant(3) << "General"
                                << "LogFormat2"
                                << "3";
    QTest::newRow("greyed check box") << "chkFilterLog1" << QVariant(2) << "General"
                                      << "FilterLog1"
                                      << "2";
    QTest::newRow("my spots box always 0") << "chkRBNSendMySpotsToSotawatch" << QVariant(1) << "Gateway"
                                           << "RBNSendMySpotsToSotawatch"
                                           << "0";
    // Boxes of this section are stored as a whole number, so "12.7 min" loses both its fraction
    // and its unit and becomes 12.
    QTest::newRow("RBN minutes as whole number")
        << "txtDuplicateSpotFilteringPeriod" << QVariant("12.7 min") << "ReverseBeaconNetwork"
        << "DuplicateSpotFilteringPeriod"
        << "12";
    // An empty box is stored as a number too, and 0 is also what a load gives when this key is
    // missing.
    QTest::newRow("empty RBN minutes as 0")
        << "txtRBNMaxMinutesSinceLastRawSpotReceived" << QVariant("") << "ReverseBeaconNetwork"
        << "RBNMaxMinutesSinceLastRawSpotReceived"
        << "0";
    // A gateway box is stored as typed apart from the spaces at its ends; the number is taken out
    // of the text when it is loaded.
    QTest::newRow("gateway number as its text")
        << "txtSOTAWatchAlertArchivingIntervalInHours" << QVariant(" 1.5 h ") << "Gateway"
        << "SOTAWatchAlertArchivingIntervalInHours"
        << "1.5 h";
    QTest::newRow("no rig program selected") << "optRigControlVia" << QVariant(-1) << "RigControl"
                                             << "RigControlVia"
                                             << "0";
    QTest::newRow("rig port as typed") << "txtRigPort" << QVariant("4533") << "RigControl"
                                       << "RigPort"
                                       << "4533";
    QTest::newRow("RBN filter in its own section") << "txtRBNFilterStation" << QVariant("K1*") << "ReverseBeaconNetwork"
                                                   << "FilterStation"
                                                   << "K1*";
}

// Reads the key with ReadINIValue and not through LoadSettings, because loading would correct or
// default the text and hide what was really stored.
void TestSettingsCatalogue::save_storedForms() {
    QFETCH(QString, control);
    QFETCH(QVariant, value);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    TempAppFolder folder;
    Controls controls;
    InMemoryPasswordStore passwords;
    controls.member(control)->setVariant(value);
    QString errString;

    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    QCOMPARE(ReadINIValue(folder.file(SettingsFile), section, key), stored);
}

// The boxes that are stored as whole numbers must fit 32 bits. A number past either end is stored
// as that end, so the save goes through and the next load does not stop with an overflow.
void TestSettingsCatalogue::save_boxOutOfRangeTakesTheNearerEnd_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("duplicate period beyond 32 bits") << "txtDuplicateSpotFilteringPeriod"
                                                     << "99999999999" << QString::number(INT_MAX);
    // A 1 followed by 40 zeros is too large for a 64-bit integer as well, so the limit has to be
    // applied before the number is turned into an integer type.
    QTest::newRow("refresh interval of 1e40") << "txtSOTAAlertsRefreshInterval"
                                              << "1" + QString(40, u'0') << QString::number(INT_MAX);
    QTest::newRow("minutes before far below") << "txtRBNMaxMinutesBeforeAlertTime"
                                              << "-99999999999" << QString::number(INT_MIN);
    QTest::newRow("minutes after of -1e40") << "txtRBNMaxMinutesAfterAlertTime"
                                            << "-1" + QString(40, u'0') << QString::number(INT_MIN);
    // 2147483648 is one more than INT_MAX, the smallest number that must be pulled back, here to
    // 2147483647.
    QTest::newRow("watchdog minutes just past the end") << "txtRBNMaxMinutesSinceLastRawSpotReceived"
                                                        << "2147483648" << QString::number(INT_MAX);
}

// Saves one box that is out of range among controls that all differ from their defaults, then
// loads the file to see that only this box came back changed.
void TestSettingsCatalogue::save_boxOutOfRangeTakesTheNearerEnd() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TempAppFolder folder;
    Controls saved;
    InMemoryPasswordStore passwords;
    giveEveryControlItsOwnValue(saved);
    saved.member(box)->setVariant(typed);
    QString errString;

    QCOMPARE(SaveSettings(folder.file(SettingsFile), saved, passwords, errString), -1);
    QCOMPARE(errString, QString());
    // Every other key is written: a load gives every other control back.
    Controls loaded;
    HiddenSettings hidden;
    QCOMPARE(LoadSettings(folder.file(SettingsFile), loaded, hidden, passwords, errString), -1);
    // The loaded box shows the end of the range and not the text that was typed.
    QCOMPARE(loaded.member(box)->variant().toString(), stored);
    // The box under test is left out of the comparison, since its stored value differs from the
    // typed one by design.
    for (const QString& name : saved.names())
        QVERIFY2(name == box || controlValue(loaded, name) == controlValue(saved, name), qPrintable(name));
}

// SaveSettings is not given the HiddenSettings, so the hidden keys can survive only if the save
// leaves the lines it does not own as they are.
void TestSettingsCatalogue::save_keepsHandEditedHiddenKeys() {
    TempAppFolder folder;
    // Works on a copy so that the shared data file is not changed.
    QFile::copy(dataFile(QStringLiteral("settings/HiddenKeys.ini")), folder.file(SettingsFile));
    // QFile::copy also copies the permissions. A data file that is read-only would give a
    // read-only copy, and the save would then fail with 75.
    QFile::setPermissions(folder.file(SettingsFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore passwords;
    QString errString;
    QCOMPARE(LoadSettings(folder.file(SettingsFile), controls, hidden, passwords, errString), -1);

    // The whole save is one rewrite of the file.
    const ReplacementCounter replacements(folder.path(), SettingsFile);
    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    QCOMPARE(replacements.count(), 1);
    const QString path = folder.file(SettingsFile);
    // The load turned this into 24, and the file still says 24.9: the hand-written text stays and
    // the loaded number is not written back.
    QCOMPARE(ReadINIValue(path, QStringLiteral("General"), QStringLiteral("MaxAlertAgeInHours")),
             QStringLiteral("24.9"));
    QCOMPARE(ReadINIValue(path, QStringLiteral("ReverseBeaconNetwork"), QStringLiteral("RBNHost")),
             QStringLiteral("cluster.example.org"));
    QCOMPARE(ReadINIValue(path, QStringLiteral("Gateway"), QStringLiteral("SpotliteSpotSubmitURL")),
             QStringLiteral("http://127.0.0.1:8080/Spotlite/postSpot"));
    QCOMPARE(ReadINIValue(path, QStringLiteral("URLTemplates"), QStringLiteral("RSSFeed")),
             QStringLiteral("http://127.0.0.1:8080/RssFeed"));
    QCOMPARE(ReadINIValue(path, QStringLiteral("General"), QStringLiteral("TestMode1String")), QStringLiteral("G4TST"));

    // Hidden keys that the file does not hold are not added either.
    TempAppFolder fresh;
    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    const QString written = QString::fromUtf8(fresh.read(SettingsFile));
    for (const char* hiddenKey : {"RBNHost", "RBNPort", "MaxAlertAgeInHours", "TestButton", "SpotliteSpotSubmitURL",
                                  "URLTemplates", "LogRawSpots"})
        QVERIFY2(!written.contains(QLatin1String(hiddenKey)), hiddenKey);
}

// A save that cannot write must report it and leave the old bytes in place, with no half-written
// file.
void TestSettingsCatalogue::save_failedRewriteLeavesFileAsItWas() {
    TempAppFolder folder;
    const QByteArray before = "[General]\r\nFilterStation=G4*\r\nMaxAlertAgeInHours=24\r\n";
    const QString path = folder.write(SettingsFile, before);
    // Readable by everyone and writable by no one, which makes the rewrite fail and gives the save
    // permissions that it has to narrow.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    Controls controls;
    InMemoryPasswordStore passwords;
    // Without a store the password would have to go into the file, which is why the save closes
    // the file to others before it tries to write.
    passwords.available = false;
    controls.txtFilterStation = QStringLiteral("K1*");
    controls.txtSotawatchPassword = QStringLiteral("hunter2");
    QString errString;

    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), 75);
    const QString description = QStringLiteral("Path/File access error: ") + path + " (the file is read-only)";
    QCOMPARE(errString, description);
    // The failure is logged once, not once for each key that could not be written.
    QCOMPARE(eventLogLines(folder).filter(QStringLiteral("SaveSettings Error")).size(), 1);
    QVERIFY(
        eventLogLines(folder).last().endsWith(QStringLiteral("SaveSettings Error, Number=75 Error=") + description));
    QCOMPARE(folder.read(SettingsFile), before);
    // Closed to others for the password, but still read-only as the user made it.
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner);
}

void TestSettingsCatalogue::save_writesTroubleshootingInfo() {
    TempAppFolder folder;
    Controls controls;
    InMemoryPasswordStore passwords;
    QString errString;

    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    const QString path = folder.file(SettingsFile);
    const QString section = QStringLiteral("TroubleshootingInfo");
    // The stored path has no slash at its end while folder.path() does, so one is added before
    // comparing.
    QCOMPARE(ReadINIValue(path, section, QStringLiteral("Path")) + u'/', folder.path());
    QCOMPARE(ReadINIValue(path, section, QStringLiteral("Version")), GetVersionText());
    QCOMPARE(ReadINIValue(path, section, QStringLiteral("GetOSType_OSType")), QStringLiteral("0"));
    // The version must be just two numbers with a dot between them, such as 6.8; a third part or a
    // suffix would not match.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$"))
                .match(ReadINIValue(path, section, QStringLiteral("GetOSType_WinVersion")))
                .hasMatch());
}

// Follows a password through a working store: the save trims it and puts it there, the load brings
// it back, and saving an empty box deletes the entry.
void TestSettingsCatalogue::password_withStoreNeverInFile() {
    TempAppFolder folder;
    Controls controls;
    InMemoryPasswordStore passwords;
    controls.txtSotawatchPassword = QStringLiteral("  hunter2  ");
    QString errString;

    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    QCOMPARE(passwords.secrets.value(SotawatchPasswordStoreKey(folder.file(SettingsFile))), QStringLiteral("hunter2"));
    // ReadINIValue gives an empty text here, so no form of the password, scrambled or plain,
    // stands in the file.
    QCOMPARE(ReadINIValue(folder.file(SettingsFile), QStringLiteral("Gateway"), SotawatchPasswordKey), QString());
    // The log line about the secret store belongs to the case where the file has to be used, so it
    // must be missing here.
    QVERIFY(secretStoreLines(folder).isEmpty());

    Controls loaded;
    HiddenSettings hidden;
    QCOMPARE(LoadSettings(folder.file(SettingsFile), loaded, hidden, passwords, errString), -1);
    QCOMPARE(loaded.txtSotawatchPassword.value(), QStringLiteral("hunter2"));

    // Clearing the password removes it from the store.
    loaded.txtSotawatchPassword = QString();
    QCOMPARE(SaveSettings(folder.file(SettingsFile), loaded, passwords, errString), -1);
    QVERIFY(!passwords.secrets.contains(SotawatchPasswordStoreKey(folder.file(SettingsFile))));
}

// With no store the password goes into the file in a scrambled form, the file is closed to all but
// its owner, and a load restores the password exactly.
void TestSettingsCatalogue::password_withoutStoreScrambledInOwnerOnlyFile() {
    TempAppFolder folder;
    Controls controls;
    InMemoryPasswordStore passwords;
    passwords.available = false;
    // Every printable character, so that no scrambled character is lost in the file.
    QString password;
    // Runs through the 94 characters from '!' to '~'. A scrambled character that the INI format
    // cannot hold would change the length or the text read back.
    for (char16_t c = u'!'; c <= u'~'; ++c)
        password += QChar(c);
    // The space goes between '*' and '+', inside the password, because a space at either end would
    // be trimmed by the save.
    password.insert(10, u' ');
    controls.txtSotawatchPassword = password;
    QString errString;

    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    // The second save is there for the log: two saves without a store must leave a single line
    // about it.
    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);
    const QString path = folder.file(SettingsFile);
    const QString stored = ReadINIValue(path, QStringLiteral("Gateway"), SotawatchPasswordKey);
    // Scrambling replaces character by character, so the length stays the same; a shorter text
    // would mean that the file lost some.
    QCOMPARE(stored.size(), password.size());
    QVERIFY(stored != password);
    QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList lines = secretStoreLines(folder);
    QCOMPARE(lines.size(), 1);
    // The log must show neither the beginning of the password nor, in the next check, that of its
    // scrambled form.
    QVERIFY(!lines.first().contains(password.left(8)));
    QVERIFY(!folder.read(EventLogFile).contains(stored.left(8).toUtf8()));

    Controls loaded;
    HiddenSettings hidden;
    QCOMPARE(LoadSettings(path, loaded, hidden, passwords, errString), -1);
    QCOMPARE(loaded.txtSotawatchPassword.value(), password);
}

// Covers a store that is away for a while: the password saved to the file in the meantime must win
// over the older one in the store.
void TestSettingsCatalogue::password_leftInFileMovesToStore() {
    TempAppFolder folder;
    Controls controls;
    InMemoryPasswordStore passwords;
    // Put in before the store is switched off, so the save below cannot replace it and the two
    // places disagree.
    passwords.secrets.insert(SotawatchPasswordStoreKey(folder.file(SettingsFile)), QStringLiteral("older"));
    passwords.available = false;
    controls.txtSotawatchPassword = QStringLiteral("newer");
    QString errString;
    QCOMPARE(SaveSettings(folder.file(SettingsFile), controls, passwords, errString), -1);

    // The store answers again: the file's password is the newer one, and the next save moves it.
    passwords.available = true;
    Controls loaded;
    HiddenSettings hidden;
    QCOMPARE(LoadSettings(folder.file(SettingsFile), loaded, hidden, passwords, errString), -1);
    QCOMPARE(loaded.txtSotawatchPassword.value(), QStringLiteral("newer"));
    QCOMPARE(SaveSettings(folder.file(SettingsFile), loaded, passwords, errString), -1);
    QCOMPARE(passwords.secrets.value(SotawatchPasswordStoreKey(folder.file(SettingsFile))), QStringLiteral("newer"));
    // Once the store has taken the password, the same save removes it from the file. Otherwise the
    // file's copy would go on winning over the store.
    QCOMPARE(ReadINIValue(folder.file(SettingsFile), QStringLiteral("Gateway"), SotawatchPasswordKey), QString());
}

// Two folders share one store. The entry's key is made from the path of the settings file, so
// saving or clearing the password in one folder leaves the other's entry alone.
void TestSettingsCatalogue::password_eachFolderKeepsItsOwn() {
    InMemoryPasswordStore passwords;
    QString errString;
    // Loads and saves through AppFilePath, so it works in the folder of the TempAppFolder created
    // last. The order in which the folders are created below decides which one is meant.
    auto firstStartThenSave = [&](const QString& password) {
        Controls controls;
        HiddenSettings hidden;
        LoadSettings(AppFilePath(SettingsFile), controls, hidden, passwords, errString);
        controls.txtSotawatchPassword = password;
        return SaveSettings(AppFilePath(SettingsFile), controls, passwords, errString);
    };
    // Takes the folder as an argument and does not depend on which one is current, so either
    // folder can be checked at any time.
    auto loadedPassword = [&](const TempAppFolder& folder) {
        Controls controls;
        HiddenSettings hidden;
        LoadSettings(folder.file(SettingsFile), controls, hidden, passwords, errString);
        return controls.txtSotawatchPassword.value();
    };

    // Held by pointer so that the second folder can be removed before the first; the newer one has
    // to go first.
    auto alpha = std::make_unique<TempAppFolder>();
    QCOMPARE(firstStartThenSave(QStringLiteral("alpha")), -1);
    auto other = std::make_unique<TempAppFolder>();
    // A fresh folder without a password: its save must not clear the first folder's.
    QCOMPARE(firstStartThenSave(QString()), -1);
    QCOMPARE(loadedPassword(*other), QString());
    other.reset();
    QCOMPARE(loadedPassword(*alpha), QStringLiteral("alpha"));
}

// Rejected rows expect 7 in the box, the period in force, and 0 as the new period, which is the
// value the test starts with.
void TestSettingsCatalogue::validateSecondsBetweenChecks_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<int>("newPeriod");

    QTest::newRow("2 is too short") << "2" << false << "7" << 0;
    QTest::newRow("61 is too long") << "61" << false << "7" << 0;
    // Text without a number counts as 0, which is below the minimum of 3.
    QTest::newRow("letters read as 0") << "soon" << false << "7" << 0;
    QTest::newRow("10 applies") << "10" << true << "10" << 10;
    // The limits apply to the rounded number, so 2.6 becomes 3 and passes, while the box keeps the
    // text as typed.
    QTest::newRow("2.6 rounds to 3") << "2.6" << true << "2.6" << 3;
    // Halves go to the even number: 60.5 becomes 60 and is accepted, where rounding up would give
    // 61 and a refusal.
    QTest::newRow("60.5 rounds to 60") << "60.5" << true << "60.5" << 60;
}

// A refused entry shows one message, puts the old period back into the box and leaves the output
// argument alone; an accepted one sets the output and shows nothing.
void TestSettingsCatalogue::validateSecondsBetweenChecks() {
    QFETCH(QString, entered);
    QFETCH(bool, accepted);
    QFETCH(QString, boxAfter);
    QFETCH(int, newPeriod);
    Controls controls;
    RecordingMonitorView view;
    controls.txtSecondsBetweenChecks = entered;
    // 0 can never be an accepted period, so finding it afterwards proves that a refusal did not
    // write to the variable.
    int period = 0;

    QCOMPARE(ValidateSecondsBetweenChecks(controls, view, 7, period), accepted);
    QCOMPARE(period, newPeriod);
    QCOMPARE(controls.txtSecondsBetweenChecks.value(), boxAfter);
    QCOMPARE(view.messages.size(), accepted ? 0 : 1);
    if (!accepted) {
        QCOMPARE(view.messages.first().title, QStringLiteral("Settings"));
        QCOMPARE(view.messages.first().text,
                 QStringLiteral("The Seconds Between Checks for New Spots must be between 3 and 60"));
        QCOMPARE(view.messages.first().icon, MonitorView::Icon::Exclamation);
    }
}

// The limit is checked after rounding halves to the even number: 0.5 becomes 0 and is complained
// about, 0.6 becomes 1 and is not. An empty box counts as 0.
void TestSettingsCatalogue::validateDuplicateSpotFilteringPeriod_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("complains");

    QTest::newRow("0") << "0" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("0.5 rounds to 0") << "0.5" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("0.6 rounds to 1") << "0.6" << false;
}

// Unlike the check of the seconds, this one only warns: it returns no verdict to act on, and the
// box keeps what was entered even when it is too small.
void TestSettingsCatalogue::validateDuplicateSpotFilteringPeriod() {
    QFETCH(QString, entered);
    QFETCH(bool, complains);
    Controls controls;
    RecordingMonitorView view;
    controls.txtDuplicateSpotFilteringPeriod = entered;

    ValidateDuplicateSpotFilteringPeriod(controls, view);
    QCOMPARE(controls.txtDuplicateSpotFilteringPeriod.value(), entered);
    QCOMPARE(view.messages.size(), complains ? 1 : 0);
    if (complains) {
        QCOMPARE(view.messages.first().title, QStringLiteral("Settings"));
        QCOMPARE(view.messages.first().text,
                 QStringLiteral("The Duplicate Spot Filtering Period (minutes) must be at least 1 minute."));
        QCOMPARE(view.messages.first().icon, MonitorView::Icon::Exclamation);
    }
}

// Runs on a QCoreApplication, so no display is needed; messages go to RecordingMonitorView, which
// keeps them for the tests to read.
QTEST_GUILESS_MAIN(TestSettingsCatalogue)
#include "TestSettingsCatalogue.moc"
