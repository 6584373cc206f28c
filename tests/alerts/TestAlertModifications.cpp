// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertModifications.h"
#include "alerts/AlertsFile.h"
#include "support/AlertFixtures.h"
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Checks the text file of alert modifications, whose lines add an alert to the collection or
// remove one from it, through purging, appending, loading and applying. The file tests work in a
// temporary application folder and pass an empty file name where the default file is meant; the
// purge tests also stop the clock at Now. Line() dates its records relative to that same moment,
// so their age in minutes is exact and does not depend on when the tests run.
const QString Now = QStringLiteral("2026-12-18 12:00:00");
const QString FileName = QStringLiteral("SOTAAlertModifications.txt");

// A modification line for an alert some minutes from now (negative: in the past).
QString Line(const QString& command, qint64 minutesFromNow, qint32 ownAfter, const QString& id) {
    const QString time = Utc(Now).addSecs(minutesFromNow * 60).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return AlertModificationLine(command, *MakeAlert(QStringLiteral("G4ABC"), time, 0, ownAfter, id));
}

// Splits at CR LF and drops empty parts, so a comparison with this list does not notice blank
// lines left in the file.
QStringList FileLines(const TempAppFolder& folder) {
    return QString::fromUtf8(folder.read(FileName)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
} // namespace

class TestAlertModifications : public QObject {
    Q_OBJECT

private slots:
    void purge_keepsTheLinesInForce_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keyToDrop");
        QTest::addColumn<bool>("kept");
        // A DEL without a window of its own outlives the 120 minutes that limit an ADD: 20 hours
        // after its alert it is kept, at 30 hours it is gone. These rows fix the limit only to
        // somewhere in between.
        QTest::newRow("DEL 30 hours after its alert") << Line("DEL", -30 * 60, 0, "a") << "" << false;
        QTest::newRow("DEL 20 hours after its alert") << Line("DEL", -20 * 60, 0, "a") << "" << true;
        QTest::newRow("DEL in lower case") << Line("del", -20 * 60, 0, "a") << "" << true;
        // 2000 minutes are 33 hours 20 minutes, so at 30 hours (1800 minutes) the alert's own
        // window is still open and holds the DEL line beyond its usual life.
        QTest::newRow("DEL of a day-long window, 30 hours") << Line("DEL", -30 * 60, 2000, "a") << "" << true;
        QTest::newRow("ADD for tomorrow") << Line("ADD", 24 * 60, 0, "a") << "" << true;
        QTest::newRow("ADD inside the default window") << Line("ADD", -119, 0, "a") << "" << true;
        // The end of the window is exclusive: at 119 minutes the line stays, at exactly 120 it
        // goes.
        QTest::newRow("ADD at the end of the default window") << Line("ADD", -120, 0, "a") << "" << false;
        QTest::newRow("ADD inside its own window") << Line("ADD", -20 * 60, 1440, "a") << "" << true;
        // 25 hours are 1500 minutes, past its own window of 1440, while the 1200 minutes of the
        // row above are inside it.
        QTest::newRow("ADD past its own window") << Line("Add", -25 * 60, 1440, "a") << "" << false;
        // Its time would keep the line, so only the key can drop it. The key "A" matches the ID
        // "a": case is ignored.
        QTest::newRow("ADD whose key is dropped") << Line("ADD", 60, 0, "a") << "A" << false;
        QTest::newRow("ADD of another key") << Line("ADD", 60, 0, "a") << "b" << true;
        QTest::newRow("other command inside its window") << Line("XYZ", 60, 0, "a") << "" << true;
        // An unknown command is timed like an ADD: 200 minutes exceed the default 120, at an age
        // where a DEL would still stay.
        QTest::newRow("other command past its window") << Line("XYZ", -200, 0, "a") << "" << false;
        QTest::newRow("record without a date") << "ADD||junk||12:00||G4ABC"
                                               << "" << false;
        QTest::newRow("too short") << "ADD||"
                                   << "" << false;
        QTest::newRow("junk") << "this is not a modification"
                              << "" << false;
    }
    void purge_keepsTheLinesInForce() {
        QFETCH(QString, line);
        QFETCH(QString, keyToDrop);
        QFETCH(bool, kept);
        const TempAppFolder folder;
        const FixedClock clock(Utc(Now).toLocalTime());
        // Ten hours ahead, so it is in force in each row. It keeps the file from running empty,
        // which would delete it.
        const QString keep = Line(QStringLiteral("ADD"), 600, 0, QStringLiteral("stays"));
        folder.write(FileName, (keep + "\r\n  " + line + "  \r\n\r\n").toUtf8());
        TextCollection keys;
        if (!keyToDrop.isEmpty())
            keys.Add(keyToDrop, keyToDrop);
        // The leftover text shows that a successful purge clears the error string.
        QString errString = QStringLiteral("old");
        QCOMPARE(PurgeAlertModifications(QString(), 120, keys, errString), -1);
        QVERIFY(errString.isEmpty());
        // The line was written with blanks around it and a blank line behind it; a kept line comes
        // back without that padding, and in its old place after the first.
        QCOMPARE(FileLines(folder), kept ? QStringList({keep, line.trimmed()}) : QStringList{keep});
    }

    void purge_deletesAFileOfExpiredLines() {
        const TempAppFolder folder;
        const FixedClock clock(Utc(Now).toLocalTime());
        QString errString;
        QCOMPARE(PurgeAlertModifications(QString(), 120, {}, errString), 0); // no file
        folder.write(FileName, (Line("ADD", -600, 0, "a") + "\r\nJUNK\r\n").toUtf8());
        // Neither line is worth keeping: the ADD is ten hours old and JUNK is no record. The file
        // is then removed instead of being left empty. A full path is accepted as well as an empty
        // name.
        QCOMPARE(PurgeAlertModifications(folder.file(FileName), 120, {}, errString), -1);
        QVERIFY(!QFile::exists(folder.file(FileName)));
    }

    void purge_thatCannotWriteLosesNoLine() {
        const TempAppFolder folder;
        const FixedClock clock(Utc(Now).toLocalTime());
        // One line to keep and one expired, so the purge has a reason to write. With nothing to
        // drop, a failing write might not show.
        const QByteArray before = (Line("ADD", 60, 0, "a") + "\r\n" + Line("ADD", -600, 0, "b") + "\r\n").toUtf8();
        const QString path = folder.write(FileName, before);
        QFile::setPermissions(path, QFile::ReadOwner);
        QString errString;
        // The error number is the result and its text arrives in errString. The file must still
        // hold the bytes from before, expired line included.
        QCOMPARE(PurgeAlertModifications(QString(), 120, {}, errString), FileAccessErrorNumber);
        QVERIFY(!errString.isEmpty());
        QCOMPARE(folder.read(FileName), before);
    }

    void damagedFile_losesNoOtherLine() {
        const TempAppFolder folder;
        const FixedClock clock(Utc(Now).toLocalTime());
        SOTAAlertPtr alert = MakeAlert(QStringLiteral("DL1ABC"), QStringLiteral("2026-12-18 13:00:00"), 0, 0,
                                       QStringLiteral("2026-12-18 13:00:00_DL1ABC_DM/BW-001_Grüße"));
        alert->Comment = QStringLiteral("Grüße aus den Bergen");
        const QString kept = AlertModificationLine(QStringLiteral("DEL"), *alert);
        // A line in another editor's encoding, and a last line cut short by a failed write.
        folder.write(FileName, kept.toUtf8() + "\r\nDEL||caf\xE9\r\nADD||2026-12-18 12:30:00||12:");
        const QString added = Line(QStringLiteral("ADD"), 30, 0, QStringLiteral("added"));
        // The file ends in the middle of a line, so the new record has to start on a line of its
        // own; glued to the fragment it would be lost.
        AppendAlertModifications(QString(), {added});
        QString errString;
        QCOMPARE(PurgeAlertModifications(QString(), 120, {}, errString), -1);
        QStringList lines;
        LoadAlertModifications(QString(), lines, errString);
        // Both whole lines survive unchanged, umlauts included. One more line stands between them,
        // whose content is not compared.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), kept);
        QCOMPARE(lines.at(2), added);
    }

    void appendAndLoad_keepLinesInOrder() {
        const TempAppFolder folder;
        // An empty list must not create the file.
        AppendAlertModifications(QString(), {});
        QVERIFY(!QFile::exists(folder.file(FileName)));
        AppendAlertModifications(QString(), {QStringLiteral("ADD||one"), QStringLiteral("DEL||two")});
        AppendAlertModifications(QString(), {QStringLiteral("ADD||three")});
        QCOMPARE(folder.read(FileName), QByteArray("ADD||one\r\nDEL||two\r\nADD||three\r\n"));

        // Loading adds to the list it is given and does not clear it, so a caller who wants only
        // the file's lines has to pass an empty one.
        QStringList lines{QStringLiteral("earlier")};
        QString errString = QStringLiteral("old");
        LoadAlertModifications(QString(), lines, errString);
        QVERIFY(errString.isEmpty());
        QCOMPARE(lines, (QStringList{"earlier", "ADD||one", "DEL||two", "ADD||three"}));

        QStringList none;
        LoadAlertModifications(QStringLiteral("missing.txt"), none, errString);
        QVERIFY(none.isEmpty());
    }

    void appendThatFails_isLogged() {
        const TempAppFolder folder;
        const QString path = folder.write(FileName, "ADD||kept\r\n");
        QFile::setPermissions(path, QFile::ReadOwner);
        AppendAlertModifications(QString(), {QStringLiteral("ADD||new")});
        QCOMPARE(folder.read(FileName), QByteArray("ADD||kept\r\n"));
        // The failed append leaves the file as it was, and the event log is where the test looks
        // for the error.
        QVERIFY(folder.read(QStringLiteral("TarnlightEventLog.txt"))
                    .contains("AppendAlertModifications Error, Number=75 Error="));
    }

    void apply_addsInFrontAndRemoves() {
        const SOTAAlertPtr page1 = MakeAlert(QStringLiteral("G4ONE"), QStringLiteral("2026-12-18 10:00:00"));
        const SOTAAlertPtr page2 = MakeAlert(QStringLiteral("G4TWO"), QStringLiteral("2026-12-18 11:00:00"));
        AlertCollection alerts = AlertsOf({page1, page2});
        TextCollection stations = StationsOf(alerts);
        const SOTAAlertPtr spot1 = MakeAlert(QStringLiteral("G0NEW"), QStringLiteral("2026-12-18 11:30:00"));
        const SOTAAlertPtr spot2 = MakeAlert(QStringLiteral("G0NEWER"), QStringLiteral("2026-12-18 11:40:00"));
        // Traced from page1, page2: adding spot1 puts it in front, the lower-case del takes page1
        // out, and adding spot2 puts that before spot1. The remaining lines change nothing, which
        // leaves spot2, spot1, page2.
        ApplyAlertModifications(
            {
                AlertModificationLine(QStringLiteral("ADD"), *spot1),
                AlertModificationLine(QStringLiteral("del"), *page1),
                AlertModificationLine(QStringLiteral("ADD"), *spot2),
                AlertModificationLine(QStringLiteral("ADD"), *page2), // present already: stays where it is
                AlertModificationLine(QStringLiteral("DEL"), *page1), // absent: nothing happens
                QStringLiteral("ADD||"),
                AlertModificationLine(QStringLiteral("XYZ"), *page2),
            },
            alerts, stations);
        QCOMPARE(AlertIDsOf(alerts), (QStringList{spot2->ID, spot1->ID, page2->ID}));
        // Item() counts from 1. The added alert was rebuilt from its line, so its time has to
        // survive the way through text.
        QCOMPARE(alerts.Item(1)->UTCAlertDateAndTime, spot2->UTCAlertDateAndTime);
        QVERIFY(stations.Contains(QStringLiteral("G0NEW")) && stations.Contains(QStringLiteral("G0NEWER")));
        QVERIFY(stations.Contains(QStringLiteral("G4ONE"))); // a removal leaves the stations alone
    }
};

QTEST_GUILESS_MAIN(TestAlertModifications)
#include "TestAlertModifications.moc"
