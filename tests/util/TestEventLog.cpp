// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"
#include "util/DateHelpers.h"
#include "util/EventLog.h"
#include "util/EventSlices.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tarnlight;
using tarnlight::test::FixedClock;
using tarnlight::test::TempAppFolder;

namespace {
// Checks the text that WriteToEventLog, AppendToLogFile and LogFailure leave on disk. Each test
// first makes its TempAppFolder and then a FixedClock set to now, so the stamp in the log is known
// beforehand and Entry can build the expected line. The calls under test follow, and then the
// folder's files are read back and compared.
const char* const logName = "TarnlightEventLog.txt";
// Has whole seconds only, so a stamp without milliseconds can read back equal to it.
const QDateTime now(QDate(2026, 12, 17), QTime(13, 5, 9), Qt::LocalTime);

// Builds the bytes of one stamped entry; the message goes in as it is, and the closing CR LF is
// added whatever the message ends in.
QByteArray Entry(const QString& message) {
    return (FormatGeneralDate(now) + QStringLiteral(": ") + message + QStringLiteral("\r\n")).toUtf8();
}
} // namespace

class TestEventLog : public QObject {
    Q_OBJECT

private slots:
    void entries_appendDatedLinesAndSeparators() {
        TempAppFolder folder;
        FixedClock clock(now);
        // No log exists yet, so the first entry also has to create it.
        QVERIFY(!QFile::exists(folder.file(logName)));
        WriteToEventLog("", "Tarnlight launching");
        // An empty message gets no stamp: it gives the separator line of one blank and CR LF
        // expected below.
        WriteToEventLog("", "");
        // A file name of blanks only means the standard log, as an empty one does.
        WriteToEventLog("   ", QString::fromUtf16(u"Z\u00FCrich"));
        QCOMPARE(folder.read(logName),
                 Entry("Tarnlight launching") + " \r\n" + Entry(QString::fromUtf16(u"Z\u00FCrich")));
        // The stamp is the local clock's time in the general form, first on the line.
        const QString first = QString::fromUtf8(folder.read(logName)).section(": ", 0, 0);
        // The cut is at the first colon followed by a blank, so a colon between hours and minutes
        // does not end the stamp.
        QCOMPARE(ReadDate(first), now);
    }

    // Many entries written a slice at a time make the log that one write makes.
    void manyEntriesInSlices_writeWhatOneWriteDoes() {
        TempAppFolder folder;
        FixedClock clock(now);
        QStringList messages;
        // Every hundredth message is empty (0, 100, up to 900): 10 separators among 990 stamped
        // entries.
        for (int n = 0; n < 1000; ++n)
            messages << (n % 100 == 0 ? QString() : QStringLiteral("entry %1").arg(n));
        WriteToEventLog("", messages);
        const QByteArray once = folder.read(logName);
        // Entries are appended, so without this the second write would land behind the first.
        QFile::remove(folder.file(logName));
        EventSlices slices;
        WriteToEventLog("", messages, &slices);
        QCOMPARE(folder.read(logName), once);
        // One line feed per message, empty or not, so the two equal logs are also complete.
        QCOMPARE(once.count('\n'), 1000);
    }

    void message_isWrittenUnchanged_data() {
        QTest::addColumn<QString>("message");
        // The entry's own line break still follows, so the line ends in two.
        QTest::newRow("ending in a line break") << "done\r\n";
        QTest::newRow("inner line feed") << "first\nsecond";
        QTest::newRow("quotes and percent signs") << "\"50%\" said 'x'";
    }
    void message_isWrittenUnchanged() {
        QFETCH(QString, message);
        TempAppFolder folder;
        FixedClock clock(now);
        WriteToEventLog("", message);
        QCOMPARE(folder.read(logName), Entry(message));
    }

    void namedFile_isUsedInsteadOfTheStandardOne() {
        TempAppFolder folder;
        FixedClock clock(now);
        // The blanks around the name are dropped, and a relative name lies in the program's
        // folder.
        WriteToEventLog(" Other.txt ", "relative");
        const QString absolute = folder.file("sub/Absolute.txt");
        // The folder has to be made first: the log writer makes none, as
        // unwritableLog_isLeftAloneAndTheCallerGoesOn shows.
        QVERIFY(QDir().mkpath(folder.file("sub")));
        WriteToEventLog(absolute, "absolute");
        QCOMPARE(folder.read("Other.txt"), Entry("relative"));
        QCOMPARE(folder.read("sub/Absolute.txt"), Entry("absolute"));
        QVERIFY(!QFile::exists(folder.file(logName)));
    }

    void unwritableLog_isLeftAloneAndTheCallerGoesOn() {
        TempAppFolder folder;
        FixedClock clock(now);
        // A folder where the log should be: it cannot be opened as a file.
        QVERIFY(QDir().mkpath(folder.file(logName)));
        WriteToEventLog("", "lost");
        QVERIFY(QFileInfo(folder.file(logName)).isDir());
        WriteToEventLog(folder.file("missing/folder/log.txt"), "lost");
        QVERIFY(!QFile::exists(folder.file("missing")));
    }

    void readOnlyLog_getsNothing() {
        TempAppFolder folder;
        FixedClock clock(now);
        const QString path = folder.write(logName, "old\r\n");
        // Also a user whose rights would let the write through (root) leaves it alone.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        WriteToEventLog("", "lost");
        QCOMPARE(folder.read(logName), QByteArray("old\r\n"));
    }

    // A log file that cannot be written is logged in its place: after the entries asked before
    // its write, before those asked after.
    void failedLogFileWrite_isLoggedInItsPlace() {
        TempAppFolder folder;
        FixedClock clock(now);
        const QString spotLog = folder.file("Spots.txt");
        // A folder at the log's path makes the append fail.
        QVERIFY(QDir().mkpath(spotLog));
        WriteToEventLog("", "before");
        AppendToLogFile("WriteSpotsToFile", spotLog, "line\r\n");
        WriteToEventLog("", "after");
        const QStringList messages = tarnlight::test::EventLogMessages(folder);
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages.at(0), QStringLiteral("before"));
        // Only the start and the end are compared; the reason between them is left open.
        QVERIFY2(messages.at(1).startsWith("WriteSpotsToFile Error, Number=75 Error=") &&
                     messages.at(1).endsWith(": " + spotLog),
                 qPrintable(messages.at(1)));
        QCOMPARE(messages.at(2), QStringLiteral("after"));
    }

    void logFailure_writesTheFailureLineAndTheDescription() {
        TempAppFolder folder;
        FixedClock clock(now);
        // The old text shows that the description replaces it and is not added to it.
        QString errString = "old";
        LogFailure("OpenRBNConnection", Failure{10061, "Connection refused"}, &errString);
        // The string to fill may be left out, and an empty description ends the line right after
        // "Error=".
        LogFailure("FormLoad", Failure{-5, ""});
        QCOMPARE(errString, QStringLiteral("Connection refused"));
        QCOMPARE(folder.read(logName), Entry("OpenRBNConnection Error, Number=10061 Error=Connection refused") +
                                           Entry("FormLoad Error, Number=-5 Error="));
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "TestEventLog.moc"
