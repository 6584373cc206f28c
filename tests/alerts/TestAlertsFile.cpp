// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsFile.h"
#include "support/AlertFixtures.h"
#include "support/TempAppFolder.h"
#include "util/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Checks how alerts are written out as a readable listing and how text is saved to a file, both
// when the write succeeds and when it fails. Each test has its own temporary application folder,
// which holds the listings and also the event log where failed writes are reported. The listing is
// saved through the same routine that the last test calls directly, as the logged error shows.
// Failures are provoked with a read-only file or with a folder in the file's place, and the old
// content must then still be there.
SOTAAlertPtr PageAlert(const QString& station, const QString& date, const QString& description) {
    SOTAAlertPtr alert = MakeAlert(station, QStringLiteral("2026-12-18 14:00:00"));
    alert->UTCAlertDateStr = date;
    alert->SummitDescription = description;
    alert->Comment = QStringLiteral("QRV");
    alert->Spotter = station;
    return alert;
}

// Takes the write permission from everyone but leaves reading allowed, so a test can still compare
// the content after the failed write.
void MakeReadOnly(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}
} // namespace

class TestAlertsFile : public QObject {
    Q_OBJECT

private slots:
    void writeAlertsFile_listsAlertsUnderDateHeadings() {
        const TempAppFolder folder;
        SOTAAlertPtr selfSpot = MakeAlert(QStringLiteral("G0SELF"), QStringLiteral("2026-12-18 15:00:00"));
        selfSpot->IsSelfSpotAlert = true;
        selfSpot->UTCAlertDateStr = QStringLiteral("Dec 18 2026 15:00:00");
        // The line break must come out as a blank, or the alert would spill over onto a second
        // line of the listing.
        selfSpot->Comment = QStringLiteral("on air\nnow");
        selfSpot->Spotter = QStringLiteral("G0SELF");
        // The order matters: a heading is written where the date text changes, so the two Friday
        // alerts, standing together, share one.
        const AlertCollection alerts = AlertsOf({
            selfSpot,
            PageAlert(QStringLiteral("G4ONE"), QStringLiteral("Friday 18th"), QStringLiteral("Gun, 385m, 1")),
            PageAlert(QStringLiteral("G4TEN"), QStringLiteral("Friday 18th"), QStringLiteral("Skiddaw, 931m, 10")),
            PageAlert(QStringLiteral("G4SHORT"), QStringLiteral("Saturday 19th"), QStringLiteral("X")),
        });
        // A name of blanks only stands for the default file, SOTAAlerts.txt.
        WriteAlertsFile(QStringLiteral("  "), alerts);
        // The points word follows the number that ends the description: "1" gives "1 point", "10"
        // gives "10 points", and "X", without a number, gets none and leaves two blanks. A line
        // with a single blank separates the days, but none follows the last.
        QCOMPARE(QString::fromUtf8(folder.read(QStringLiteral("SOTAAlerts.txt"))),
                 QStringLiteral("===== Dec 18 2026 15:00:00 =====\r\n"
                                "15:00 G0SELF G/LD-001 *Self-spot Alert* Self-spot Comment: [on air now] (Posted by "
                                "G0SELF)\r\n"
                                " \r\n"
                                "===== Friday 18th =====\r\n"
                                "14:00 G4ONE G/LD-001 Gun, 385m, 1 point Comment: [QRV] (Posted by G4ONE)\r\n"
                                "14:00 G4TEN G/LD-001 Skiddaw, 931m, 10 points Comment: [QRV] (Posted by G4TEN)\r\n"
                                " \r\n"
                                "===== Saturday 19th =====\r\n"
                                "14:00 G4SHORT G/LD-001 X  Comment: [QRV] (Posted by G4SHORT)\r\n"));

        // Named archives; an empty collection gives an empty file.
        WriteAlertsFile(QStringLiteral("SOTAAlerts_202612181400.txt"), AlertCollection());
        // QFile::exists looks straight at the disk, so pending writes have to be finished first.
        QVERIFY(WaitForFileWrites());
        // Checked apart from the content, since empty bytes alone might not tell an empty file
        // from a missing one.
        QVERIFY(QFile::exists(folder.file(QStringLiteral("SOTAAlerts_202612181400.txt"))));
        QCOMPARE(folder.read(QStringLiteral("SOTAAlerts_202612181400.txt")), QByteArray());
    }

    void writeAlertsFile_failureKeepsTheOldListing() {
        const TempAppFolder folder;
        const QString path = folder.write(QStringLiteral("SOTAAlerts.txt"), "old listing");
        MakeReadOnly(path);
        WriteAlertsFile(QString(), AlertsOf({PageAlert("G4ONE", "d", "Gun, 1")}));
        QCOMPARE(folder.read(QStringLiteral("SOTAAlerts.txt")), QByteArray("old listing"));

        // A folder where the file should be; each failure is logged, with the file that stayed.
        QDir(folder.path()).mkdir(QStringLiteral("SOTAAlerts_x.txt"));
        WriteAlertsFile(QStringLiteral("SOTAAlerts_x.txt"), AlertCollection());
        WriteAlertsFile(QStringLiteral("SOTAAlerts_x.txt"), AlertCollection());
        const QStringList log = EventLogMessages(folder);
        // One message from the read-only file and two from the folder: a repeated failure is
        // logged again, not swallowed.
        QCOMPARE(log.size(), 3);
        QVERIFY2(log.at(0).startsWith(QStringLiteral("SaveTextToFile Error, Number=75 Error=")) &&
                     log.at(0).endsWith(path),
                 qPrintable(log.at(0)));
        QVERIFY(log.at(2).endsWith(folder.file(QStringLiteral("SOTAAlerts_x.txt"))));
    }

    void saveTextToFile_appendsWithSeparatorsOrReplaces() {
        const TempAppFolder folder;
        QString errString = QStringLiteral("old");
        // A blank name is no error: the result is 0, unlike the -1 of a completed save, and the
        // old error text is cleared.
        QCOMPARE(SaveTextToFile(QStringLiteral("   "), QStringLiteral("x"), false, errString), 0);
        QVERIFY(errString.isEmpty());

        const QString separator = QStringLiteral("\r\n") + QString(44, u'=') + QStringLiteral("\r\n");
        // Appending to a missing file writes no separator.
        QCOMPARE(SaveTextToFile(QStringLiteral(" log.txt "), QStringLiteral("first"), true, errString), -1);
        // Lands in the file that " log.txt " created, so blanks around a name are ignored. The
        // separator goes between old and new text, not after the new.
        QCOMPARE(SaveTextToFile(QStringLiteral("log.txt"), QStringLiteral("second ü"), true, errString), -1);
        QCOMPARE(QString::fromUtf8(folder.read(QStringLiteral("log.txt"))),
                 QStringLiteral("first") + separator + QStringLiteral("second ü"));

        // Without append the earlier text and its separator are gone. A full path names the same
        // file as the bare name.
        QCOMPARE(SaveTextToFile(folder.file(QStringLiteral("log.txt")), QStringLiteral("whole"), false, errString), -1);
        QCOMPARE(folder.read(QStringLiteral("log.txt")), QByteArray("whole"));

        MakeReadOnly(folder.file(QStringLiteral("log.txt")));
        // Appending and replacing fail with the same number, and neither may have emptied or
        // shortened the file on the way.
        QCOMPARE(SaveTextToFile(QStringLiteral("log.txt"), QStringLiteral("more"), true, errString),
                 FileAccessErrorNumber);
        QCOMPARE(SaveTextToFile(QStringLiteral("log.txt"), QStringLiteral("other"), false, errString),
                 FileAccessErrorNumber);
        QCOMPARE(folder.read(QStringLiteral("log.txt")), QByteArray("whole"));
    }
};

QTEST_GUILESS_MAIN(TestAlertsFile)
#include "TestAlertsFile.moc"
