// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "spots/SpotList.h"
#include "spots/SpotLog.h"
#include "support/FixedClock.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "util/DateHelpers.h"
#include "util/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Checks the text that WriteSpotsToFile and WriteSpotLog leave on disk, comparing whole files and
// not fragments. Tests that expect a time stamp hold the clock at Now, so the stamp can be worked
// out in advance. Each test has its own temporary application folder, and written content is read
// back through readFile, which waits for pending writes first.
const QDateTime Now(QDate(2026, 12, 18), QTime(14, 5, 6));

// Two spots: the first with a line before it (and a blank one after, which is not written), the
// second with a line after it and line breaks inside its comment and raw text.
SpotCollection twoSpots() {
    return SpotsOf({
        MakeSpot({.FrequencyString = "14.062",
                  .ID = "1",
                  .LogLineFollowing = "   ",
                  .LogLinePreceeding = "before the first",
                  .ModeString = "CW",
                  .Spot = "DX de K6XYZ-#: 14062.0 W6ABC CW 12 dB 20 WPM CQ 1234Z ---- <1>",
                  .Station = "W6ABC",
                  .UTCTime = "12:34"}),
        MakeSpot({.Comment = "QRV,\r\n5 W",
                  .ID = "2",
                  .LogLineFollowing = "after the second",
                  .Spot = "second\nraw",
                  .Station = "K6DEF"}),
    });
}

QString readFile(const QString& path) {
    // The wait has to come before the open, or the read could miss lines still to be written. A
    // file that cannot be opened gives a null string, which QCOMPARE treats as equal to an empty
    // one.
    WaitForFileWrites();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestSpotLog : public QObject {
    Q_OBJECT

private slots:
    void writeSpotsToFile_eachFormat_data() {
        // The column names and types must match the QFETCH calls in the test function.
        QTest::addColumn<int>("formatCode");
        QTest::addColumn<QStringList>("spotLines");

        const SpotCollection spots = twoSpots();
        // Only the text and raw rows carry this stamp; delimited lines start directly with the
        // spot's values.
        const QString stamp = FormatGeneralDate(Now) + ":  ";
        const auto delimited = [&](const QString& delimiter) {
            // Item counts from 1. The expected lines come from the same helpers as the product
            // uses, so the rows check which format a code selects, not the helpers' own layout.
            return QStringList{SpotToDelimitedText(spots.Item(1), delimiter),
                               SpotToDelimitedText(spots.Item(2), delimiter)};
        };
        const QStringList text{stamp + SpotToListLine(spots.Item(1)), stamp + SpotToListLine(spots.Item(2))};
        QTest::newRow("text") << 0 << text;
        QTest::newRow("comma delimited") << 1 << delimited(",");
        QTest::newRow("tab delimited") << 2 << delimited("\t");
        QTest::newRow("pipe delimited") << 3 << delimited("|");
        // The line feed in "second\nraw" is expected as one space, which keeps the raw spot on a
        // single line.
        QTest::newRow("raw") << 99 << QStringList{stamp + spots.Item(1)->Spot, stamp + "second raw"};
        QTest::newRow("unknown code is text") << 7 << text;
    }
    void writeSpotsToFile_eachFormat() {
        QFETCH(int, formatCode);
        QFETCH(QStringList, spotLines);
        FixedClock clock(Now);
        TempAppFolder folder;
        // Existing content shows that the log is appended to and not replaced.
        folder.write("log.txt", "earlier line\r\n");

        // The spaces around the path must be trimmed for the write to reach log.txt.
        WriteSpotsToFile(twoSpots(), " " + folder.file("log.txt") + " ", formatCode);
        const QString expected =
            "earlier line\r\nbefore the first\r\n" + spotLines[0] + "\r\n" + spotLines[1] + "\r\nafter the second\r\n";
        const QString written = readFile(folder.file("log.txt"));
        QCOMPARE(written, expected);
        // Every spot stays on its own line, whatever its values hold.
        QCOMPARE(written.count(u'\n'), 5);
        // Five line ends: the earlier line, the line before, two spots and the line after. A break
        // left over from the comment's "\r\n" would raise the count.
        QCOMPARE(written.count(u'\r'), 5);
    }

    void writeSpotsToFile_writesNothingForNoSpotsOrNoPath() {
        TempAppFolder folder;
        WriteSpotsToFile(SpotCollection(), folder.file("empty.txt"), 0);
        QVERIFY(!QFile::exists(folder.file("empty.txt")));
        WriteSpotsToFile(twoSpots(), "  ", 0);
        WriteSpotsToFile(twoSpots(), folder.file("no-such-folder/log.txt"), 0); // cannot open: no crash
        // A missing folder is not created on the way to the file.
        QVERIFY(!QFile::exists(folder.file("no-such-folder")));
    }

    void writeSpotLog_followsTheLogControls() {
        FixedClock clock(Now);
        TempAppFolder folder;
        // The enable boxes are left at their defaults, so this test relies on both logs being on
        // in a new Controls.
        Controls controls;
        const SpotCollection spots = SpotsOf({MakeSpot({.ID = "1", .Station = "W6ABC"})});

        // Both logs on one bare file name: both append to it in the application folder, each in its
        // own format.
        controls.txtLogFile1 = QStringLiteral(" shared.log ");
        controls.txtLogFile2 = QStringLiteral("shared.log");
        controls.optLogFormat1 = 3;
        controls.optLogFormat2 = 1;
        WriteSpotLog(controls, 1, spots);
        WriteSpotLog(controls, 2, spots);
        // The pipe line comes first because log 1 was written first; neither delimited format adds
        // a stamp.
        QCOMPARE(readFile(folder.file("shared.log")),
                 SpotToDelimitedText(spots.Item(1), "|") + "\r\n" + SpotToDelimitedText(spots.Item(1), ",") + "\r\n");

        // A name with a folder part is used as it is; no selected format means text.
        QTemporaryDir elsewhere;
        controls.txtLogFile1 = elsewhere.filePath("spots.txt");
        controls.optLogFormat1 = -1;
        WriteSpotLog(controls, 1, spots);
        QCOMPARE(readFile(elsewhere.filePath("spots.txt")),
                 FormatGeneralDate(Now) + ":  " + SpotToListLine(spots.Item(1)) + "\r\n");

        WriteSpotLog(controls, RawSpotLog, spots);
        // The spot has no raw text, so only the stamp and its two trailing spaces remain on the
        // line.
        QCOMPARE(readFile(folder.file("RawSpots.txt")), FormatGeneralDate(Now) + ":  \r\n");
    }

    void writeSpotLog_writesNothingWhenOffUnnamedOrUnknown() {
        TempAppFolder folder;
        Controls controls;
        const SpotCollection spots = SpotsOf({MakeSpot({.ID = "1"})});
        controls.chkEnableLogging1 = 0;
        controls.chkEnableLogging2 = 2; // greyed is not enabled
        WriteSpotLog(controls, 1, spots);
        WriteSpotLog(controls, 2, spots);
        // Log 1 is switched on here so that the blank name alone must stop the write.
        controls.chkEnableLogging1 = 1;
        controls.txtLogFile1 = QStringLiteral("   ");
        WriteSpotLog(controls, 1, spots);
        WriteSpotLog(controls, 3, spots);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSpotLog)
#include "TestSpotLog.moc"
