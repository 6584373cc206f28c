// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/INIFile.h"
#include "settings/SettingsCatalogue.h"
#include "shell/Monitor.h"
#include "shell/WindowState.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"
#include "util/CloseSignals.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <unistd.h>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// The tests start a Monitor from a settings file in a temporary folder, change files on disk while
// it runs, and compare what ReloadSettingsAndLists returns with the controls, the timer and the
// state. This text is the common starting point: the 5 seconds and 50 spots come back in later
// checks as interval 5000 and "50", the values that show whether a reload moved anything.
const QByteArray Settings = "[General]\r\nSecondsBetweenChecks=5\r\nMaximumSpotsInList=50\r\n"
                            "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=0\r\n" +
                            QByteArray(UnreachableSotawatchAddresses);

// A running Monitor on the real routines, in a fresh folder, with no RBN connection.
struct Running {
    // FormLoad reads the settings file, so the file has to be written first.
    Running() {
        folder.write(QStringLiteral("Tarnlight.INI"), Settings);
        monitor.FormLoad(QString());
    }
    QString settingsPath() const { return folder.file(QStringLiteral("Tarnlight.INI")); }

    TempAppFolder folder;
    RecordingMonitorView view;
    RecordingSoundPlayer sound;
    InMemoryPasswordStore passwords;
    // Declared last on purpose: it is built from the members above, and C++ destroys members in
    // reverse order, so the Monitor goes while its view, player, password store and folder still
    // exist.
    Monitor monitor{view, sound, passwords};
};

// Copies the collection in its own order, so a comparison with an expected list checks the order
// as well as the entries.
QStringList Callsigns(const TextCollection& list) {
    return QStringList(list.begin(), list.end());
}

} // namespace

class TestSettingsReload : public QObject {
    Q_OBJECT

private slots:
    // The file decides, as at a start: changed values are taken and named (a secret by its name
    // only), a key taken out of the file goes back to its built-in value, and the check period
    // follows at once.
    void reload_putsTheFileInForceAndNamesWhatChanged() {
        Running r;
        // 5 seconds are 5000 ms; checked first so that the 20000 further down can only come from
        // the reload.
        QCOMPARE(r.monitor.tmrCheckSpots().interval(), 5000);
        // MaximumSpotsInList is left out to exercise the return to the built-in value.
        // RBNSpotsEnabled stays 0, which is why the expected line does not name it.
        r.folder.write(QStringLiteral("Tarnlight.INI"), "[General]\r\nSecondsBetweenChecks=20\r\nFilterBand=20m\r\n"
                                                        "[ReverseBeaconNetwork]\r\nRBNSpotsEnabled=0\r\n"
                                                        "RBNHost=127.0.0.1\r\n"
                                                        "[Gateway]\r\nRBNSendAllSpotsToSotawatch=1\r\n" +
                                                            QByteArray(UnreachableSotawatchAddresses));
        // The password changes in the store and not in the file. Its key is derived from the path
        // of the settings file, so the test must use the same path as the running Monitor.
        r.passwords.secrets.insert(SotawatchPasswordStoreKey(r.settingsPath()), QStringLiteral("n3w-Secret"));

        const QStringList lines = r.monitor.ReloadSettingsAndLists();

        // The names are compared as one exact string, and their order is not that of the file:
        // txtFilterBand comes first although SecondsBetweenChecks is written before it.
        QCOMPARE(lines, QStringList{QStringLiteral("Reload - Tarnlight.INI changed: txtFilterBand, "
                                                   "txtSecondsBetweenChecks, txtMaximumSpotsInList, "
                                                   "txtSotawatchPassword, chkRBNSendAllSpotsToSotawatch, RBNHost")});
        QVERIFY(r.view.windowTitle.endsWith(QStringLiteral(" --- Gateway Mode Enabled")));
        QCOMPARE(r.monitor.controls().txtFilterBand.value(), QStringLiteral("20m"));
        // The expected built-in value is found by loading the same file into fresh controls, so
        // the test needs no copy of the number and survives a change of it.
        Controls started;
        HiddenSettings startedHidden;
        QString errString;
        LoadSettings(r.settingsPath(), started, startedHidden, r.passwords, errString);
        QCOMPARE(r.monitor.controls().txtMaximumSpotsInList.value(), started.txtMaximumSpotsInList.value());
        // Without this check the comparison above would also pass if the built-in value happened
        // to be 50 and the reload had left the setting alone.
        QVERIFY(r.monitor.controls().txtMaximumSpotsInList.value() != QStringLiteral("50"));
        QCOMPARE(r.monitor.controls().txtSotawatchPassword.value(), QStringLiteral("n3w-Secret"));
        QCOMPARE(r.monitor.state().prvRBNHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(r.monitor.tmrCheckSpots().interval(), 20000);
        QVERIFY(r.monitor.tmrCheckSpots().isActive());
        QVERIFY(r.folder.read(QStringLiteral("TarnlightEventLog.txt")).contains(lines.first().toUtf8()));
        // The log must name the changed password control without ever holding its value.
        QVERIFY(!r.folder.read(QStringLiteral("TarnlightEventLog.txt")).contains("n3w-Secret"));

        // A second reload of the same file finds nothing new, which shows that the first one left
        // its values as the basis for the next comparison. It still answers with one line.
        QCOMPARE(r.monitor.ReloadSettingsAndLists(),
                 QStringList{QStringLiteral("Reload - Tarnlight.INI: no setting changed")});
    }

    // A settings file that cannot be read, or holds a refused value, would cost every setting
    // (the save on the way out would then write the built-in values): everything stays.
    void reload_ofAFileThatCannotBeLoaded_keepsEverySetting_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unreadable") << true << QStringLiteral("cannot be read");
        QTest::newRow("refused value") << false << QStringLiteral("cannot be loaded");
    }
    void reload_ofAFileThatCannotBeLoaded_keepsEverySetting() {
        QFETCH(bool, unreadable);
        QFETCH(QString, reason);
        Running r;
        // The file has to go before the directory can take its name. A directory cannot be read as
        // a file even by root, so this row needs no skip as the permission-based one further down
        // does.
        QVERIFY(QFile::remove(r.settingsPath()));
        if (unreadable)
            QVERIFY(QDir(r.folder.path()).mkdir(QStringLiteral("Tarnlight.INI")));
        else
            r.folder.write(QStringLiteral("Tarnlight.INI"),
                           "[General]\r\nMaximumSpotsInList=7\r\nFilterAlertSounds=7\r\n");

        const QStringList lines = r.monitor.ReloadSettingsAndLists();

        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(reason) &&
                     lines.first().endsWith(QStringLiteral("the settings stay as they were.")),
                 qPrintable(lines.first()));
        // The refused file sets MaximumSpotsInList to 7, so a load that was applied in part would
        // show 7 here instead of the starting 50.
        QCOMPARE(r.monitor.controls().txtMaximumSpotsInList.value(), QStringLiteral("50"));
        QCOMPARE(r.monitor.tmrCheckSpots().interval(), 5000);
    }

    // Each callsign list is read again from its file alone; a file that cannot be read keeps the
    // list as it was.
    void reload_readsTheCallsignListsAgain_data() {
        QTest::addColumn<QByteArray>("after"); // the file's new text; empty: the file is gone
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QStringList>("list");
        // The start of the expected report line; empty means that no line about this file may
        // appear.
        QTest::addColumn<QString>("line");
        // M0XYZ/P is expected as M0XYZ, both in the list and in the report: the suffix is dropped
        // on reading.
        QTest::newRow("added and removed") << QByteArray("G4ABC\r\nM0XYZ/P\r\n") << false
                                           << QStringList{QStringLiteral("G4ABC"), QStringLiteral("M0XYZ")}
                                           << QStringLiteral("Reload - SOTAExcludedActivators.txt: added M0XYZ; "
                                                             "removed F1AAA");
        QTest::newRow("unchanged") << QByteArray("F1AAA\r\nG4ABC\r\n") << false
                                   << QStringList{QStringLiteral("F1AAA"), QStringLiteral("G4ABC")} << QString();
        // A missing file counts as an empty list, so both callsigns go; an unreadable one, in the
        // last row, keeps them.
        QTest::newRow("file gone") << QByteArray() << false << QStringList()
                                   << QStringLiteral("Reload - SOTAExcludedActivators.txt: removed F1AAA, G4ABC");
        QTest::newRow("file unreadable") << QByteArray() << true
                                         << QStringList{QStringLiteral("F1AAA"), QStringLiteral("G4ABC")}
                                         << QStringLiteral("Reload - SOTAExcludedActivators.txt cannot be read");
    }
    void reload_readsTheCallsignListsAgain() {
        QFETCH(QByteArray, after);
        QFETCH(bool, unreadable);
        QFETCH(QStringList, list);
        QFETCH(QString, line);
        Running r;
        const QString name = QStringLiteral("SOTAExcludedActivators.txt");
        r.folder.write(name, "F1AAA\r\nG4ABC\r\n");
        // The list file did not exist when FormLoad ran, so this reload brings in F1AAA and G4ABC
        // as the state that the second reload is compared with.
        r.monitor.ReloadSettingsAndLists();
        // Removed for each row, which is all that the "file gone" row needs; the other rows write
        // the file anew.
        QFile::remove(r.folder.file(name));
        if (!after.isEmpty())
            r.folder.write(name, after);
        if (unreadable) {
            if (::geteuid() == 0)
                QSKIP("Every file is readable to root");
            // The file holds M0XYZ so that a wrongly successful read would show up in the list. It
            // is written before the read permission is taken away.
            r.folder.write(name, "M0XYZ\r\n");
            QVERIFY(QFile::setPermissions(r.folder.file(name), QFileDevice::WriteOwner));
        }

        // The reload also returns a line about Tarnlight.INI; the filter leaves only those naming
        // the callsign file.
        const QStringList lines = r.monitor.ReloadSettingsAndLists().filter(name);

        QCOMPARE(Callsigns(r.monitor.state().colExcludedActivators), list);
        QCOMPARE(lines.size(), line.isEmpty() ? 0 : 1);
        if (!line.isEmpty())
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
    }

    // A new RBN server (or callsign) takes effect at the next pass: the old connection is closed
    // and the pass connects to the new one.
    void reload_ofAnotherRBNServer_movesTheConnectionThere_data() {
        QTest::addColumn<QByteArray>("switches");
        QTest::addColumn<QString>("portKey");
        QTest::newRow("CW feed") << QByteArray("RBNSpotsEnabled=1\r\n") << "RBNPort";
        // The CW feed is switched off here so that the digital feed alone connects and the login
        // seen by the server is certainly its own.
        QTest::newRow("FT8/FT4 feed") << QByteArray("RBNSpotsEnabled=0\r\nRBNDigitalSpotsEnabled=1\r\n")
                                      << "RBNDigitalPort";
    }
    void reload_ofAnotherRBNServer_movesTheConnectionThere() {
        QFETCH(QByteArray, switches);
        QFETCH(QString, portKey);
        TempAppFolder folder;
        // Both servers are declared before the Monitor and so outlive it. Running cannot be used,
        // because the port is known only once the first server exists and must be in the file
        // before FormLoad.
        TelnetTestServer first;
        TelnetTestServer second;
        RecordingMonitorView view;
        RecordingSoundPlayer sound;
        InMemoryPasswordStore passwords;
        const QString path = folder.write(
            QStringLiteral("Tarnlight.INI"),
            "[ReverseBeaconNetwork]\r\n" + switches + "RBNCallsign=G4XYZ\r\nRBNHost=127.0.0.1\r\n" +
                portKey.toLatin1() + "=" + QByteArray::number(first.port()) + "\r\n" + UnreachableSotawatchAddresses);
        Monitor monitor(view, sound, passwords);
        monitor.FormLoad(QString());
        // The old connection must really be up before the port changes, or there would be nothing
        // to move.
        QVERIFY(first.waitForLogin());

        // Only the port is rewritten, so the report must name that one key.
        QVERIFY(WriteINIValue(path, QStringLiteral("ReverseBeaconNetwork"), portKey, QString::number(second.port())));
        QCOMPARE(monitor.ReloadSettingsAndLists().first(),
                 QStringLiteral("Reload - Tarnlight.INI changed: ") + portKey);
        // The pass is run by hand instead of waiting for the timer; the reload alone is not
        // expected to connect.
        monitor.tmrCheckSpots_Timer();

        QVERIFY(second.waitForLogin());
        // The server learns of the closed connection through the event loop, so this polls for up
        // to 5 seconds.
        QVERIFY(QTest::qWaitFor([&first] { return !first.hasClient(); }, 5000));
        // Still one connection in total: the old server was not tried again after the change.
        QCOMPARE(first.connections(), 1);
        monitor.FormQueryUnload();
        monitor.FormUnload();
    }

    // Where the program asks for it, SIGHUP is a reload request instead of a close.
    void hangUp_asksForAReloadWhereThatIsWanted() {
        Running r;
        // CloseSignals is a single instance for the whole process. The switch must be set before
        // the signal is raised, since SIGHUP otherwise asks for a close.
        CloseSignals::instance().SetHangUpReloads(true);
        QSignalSpy reloads(&r.monitor, &Monitor::reloadRequested);
        QSignalSpy closes(&r.monitor, &Monitor::closeRequested);
        std::raise(SIGHUP);
        // wait() runs the event loop and counts only emissions that happen during the wait, so the
        // request has to arrive from the event loop and not from within raise().
        QVERIFY(reloads.wait(5000));
        // The setting would otherwise outlast this test, as the instance is shared.
        CloseSignals::instance().SetHangUpReloads(false);
        QCOMPARE(closes.count(), 0);
    }
};

// Starts a QCoreApplication without a GUI, which is enough because the view only records.
QTEST_GUILESS_MAIN(TestSettingsReload)
#include "TestSettingsReload.moc"
