// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsFile.h"
#include "settings/Controls.h"
#include "settings/SettingsCatalogue.h"
#include "sotawatch/RSSFeedReader.h"
#include "spots/SpotLog.h"
#include "support/AlertFixtures.h"
#include "support/FeedFixtures.h"
#include "support/FileSizeLimit.h"
#include "support/FixedClock.h"
#include "support/InMemoryPasswordStore.h"
#include "support/SpotFixtures.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"
#include "util/AppFolder.h"
#include "util/EventLog.h"
#include "util/FileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Every kind of file the program writes in its folder: rewritten whole, or appended to.
enum class Kind { Settings, AlertsListing, RSSRawCopy, SpotLog, EventLog };

} // namespace

// Makes Kind known to the meta-type system, through which QTest passes the table values. The macro
// has to stand at global scope, so the unnamed namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(Kind)

namespace {

const QString EventLogName = QStringLiteral("TarnlightEventLog.txt");

// Gives the file's name within the program's folder. The switch has no default, so a compiler can
// warn when a new Kind is not handled; the event log breaks out to the return at the end.
QString FileName(Kind kind) {
    switch (kind) {
    case Kind::Settings:
        return QStringLiteral("Tarnlight.INI");
    case Kind::AlertsListing:
        return QStringLiteral("SOTAAlerts.txt");
    case Kind::RSSRawCopy:
        return RSSRawCopyFileName;
    case Kind::SpotLog:
        return QStringLiteral("RawSpots.txt");
    case Kind::EventLog:
        break;
    }
    return EventLogName;
}

// The routine whose error line names the file when it cannot be written.
QByteArray Routine(Kind kind) {
    // The event log gets an empty name, as it cannot report its own failure; the full disk test
    // returns before asking for it.
    switch (kind) {
    case Kind::Settings:
        return "SaveSettings";
    case Kind::AlertsListing:
        return "SaveTextToFile";
    case Kind::RSSRawCopy:
        return "GetSotawatchSpotsFromRSS";
    case Kind::SpotLog:
        return "WriteSpotsToFile";
    case Kind::EventLog:
        break;
    }
    return {};
}

// A feed of many spots: far more than the small disk holds.
QByteArray LargeFeed() {
    QByteArray items;
    // The 30 items are the number that write() expects back as spots.
    for (int i = 0; i < 30; ++i)
        items += RssItem("G4A" + QByteArray::number(i) + " on G/LD-001 - 14.062 CW", "09:58:00", "Posted by M0XYZ");
    return RssFeedOf(items);
}

// Runs the program's own writing routines under hard conditions: a size limit in place of a full
// disk, a symbolic link at the file's path, and a program folder that is itself a link. The tests
// choose a Kind, let write() produce that file, and then read back the file and, where a failure
// is due, the event log.
class TestFullDisk : public QObject {
    Q_OBJECT

    // Writes the kind's file the way the program does, a few kB of it; returns whether the
    // program still had what it read (the RSS spots) in hand afterwards.
    bool write(Kind kind) {
        switch (kind) {
        case Kind::Settings: {
            Controls controls;
            InMemoryPasswordStore passwords;
            QString errString;
            // False only when the call gives -1 and leaves no error text.
            return SaveSettings(AppFilePath(SettingsFileName), controls, passwords, errString) != -1 ||
                   !errString.isEmpty();
        }
        case Kind::AlertsListing: {
            AlertCollection alerts;
            // Gives 40 alerts one minute apart, from 10:0:00 to 10:39:00, each with its own
            // callsign.
            for (int i = 0; i < 40; ++i)
                alerts.Add(MakeAlert(QStringLiteral("G4A%1").arg(i), QStringLiteral("2026-12-18 10:%1:00").arg(i)));
            // With an empty name the listing goes to the standard file, the one FileName gives.
            WriteAlertsFile(QString(), alerts);
            return true;
        }
        case Kind::RSSRawCopy: {
            m_server.setAnswer("/RssFeed", TestHttpServer::Answer::page(LargeFeed()));
            SpotCollection spots;
            QString latest;
            QString errString;
            GetSotawatchSpotsFromRSS(m_server.url(QStringLiteral("/RssFeed")), QString(), false, 0, latest, spots,
                                     errString);
            // The copy on disk may fail, but the spots read from the feed must all be there.
            return spots.Count() == 30;
        }
        case Kind::SpotLog: {
            SpotCollection spots;
            for (int i = 0; i < 20; ++i)
                spots.Add(MakeSpot({.ID = QString::number(i),
                                    .Spot = QStringLiteral("DX de K6XYZ-#: 14062.0 W6ABC CW 12 dB 20 WPM CQ 1234Z")}));
            // The full path comes from m_folder here, while the other kinds find the program's
            // folder themselves. That is why linkedFolder_isWrittenThrough leaves this kind out.
            WriteSpotsToFile(spots, m_folder->file(FileName(kind)), LogFormatRaw);
            return true;
        }
        case Kind::EventLog:
            // The 300 characters alone are more than the 87 bytes that the full disk test leaves
            // free.
            WriteToEventLog(QString(), QString(300, u'x'));
            return true;
        }
        return false;
    }

    // Held by pointer so that init() and cleanup() can make and end them around each test and each
    // table row.
    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<FixedClock> m_clock;
    TestHttpServer m_server;

private slots:
    void init() {
        m_folder = std::make_unique<TempAppFolder>();
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC));
    }
    void cleanup() {
        // The reverse of the order in init(): the clock goes before the folder.
        m_clock.reset();
        m_folder.reset();
    }

    void everyFile_onAFullDisk_keepsItsOldContentAndTheLogSaysWhy_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("settings") << Kind::Settings;
        QTest::newRow("alerts listing") << Kind::AlertsListing;
        QTest::newRow("RSS raw copy") << Kind::RSSRawCopy;
        QTest::newRow("spot log") << Kind::SpotLog;
        QTest::newRow("event log") << Kind::EventLog;
    }
    void everyFile_onAFullDisk_keepsItsOldContentAndTheLogSaysWhy() {
        QFETCH(Kind, kind);
        // Nearly at the limit: one more line does not fit.
        const QByteArray old = "[General]\r\n" + QByteArray(1400, 'o') + "\r\n";
        // The old content is 11 + 1400 + 2 = 1413 bytes, 87 below the limit of 1500.
        m_folder->write(FileName(kind), old);
        {
            // The limit ends with this block, before the files are read back.
            const FileSizeLimit disk(1500);
            QVERIFY(write(kind));
        }
        QCOMPARE(m_folder->read(FileName(kind)), old);
        // A log that cannot be written has nowhere to tell of it, so its unchanged content is all
        // there is to check.
        if (kind == Kind::EventLog)
            return;
        const QStringList log = EventLogMessages(*m_folder);
        QCOMPARE(log.size(), 1);
        const QString line = log.first();
        // "File too large" is the system's text for a write past the size limit, so the failure is
        // known to come from the limit and not from another cause.
        QVERIFY2(line.startsWith(Routine(kind) + " Error, Number=75 Error=") && line.contains(u"File too large") &&
                     line.contains(m_folder->file(FileName(kind))),
                 qPrintable(line));
    }

    // A failing append is told once while it lasts, and again once it failed anew after working.
    void failingAppend_isReportedOncePerRunOfFailures() {
        const QByteArray old(1400, 'o');
        const QString path = m_folder->write(QStringLiteral("Log1.txt"), old);
        // Both the routine and the path stay the same, so the calls count as one run of appends to
        // one file.
        const auto append = [&path]() {
            AppendToLogFile(QStringLiteral("WriteSpotsToFile"), path, QByteArray(200, 'n'));
        };
        {
            // 1400 + 200 = 1600 bytes would pass the limit. The first 100 new bytes would fit, yet
            // none may stay in the file.
            const FileSizeLimit disk(1500);
            append();
            append();
        }
        QCOMPARE(EventLogMessages(*m_folder).size(), 1);
        QCOMPARE(m_folder->read(QStringLiteral("Log1.txt")), old);
        // Without the limit this one works, which ends the run of failures and leaves 1600 bytes.
        append();
        {
            // The file is already past 1500 bytes, so the next append fails and starts a new run
            // with its own line.
            const FileSizeLimit disk(1500);
            append();
        }
        QCOMPARE(EventLogMessages(*m_folder).size(), 2);
        QCOMPARE(m_folder->read(QStringLiteral("Log1.txt")), old + QByteArray(200, 'n'));
    }

    void everyFile_neverWritesThroughASymbolicLinkAtItsPath_data() {
        // QTest finds a table by the test's name with _data added, so this one passes on to the
        // shared rows.
        everyFile_onAFullDisk_keepsItsOldContentAndTheLogSaysWhy_data();
    }
    void everyFile_neverWritesThroughASymbolicLinkAtItsPath() {
        QFETCH(Kind, kind);
        const QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target.txt"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not yours\n");
        file.close();
        QVERIFY(QFile::link(target, m_folder->file(FileName(kind))));
        // The result does not matter here: a write may be refused, as long as the link and its
        // target stay as they were.
        write(kind);
        QFile check(target);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("not yours\n"));
        // The link itself is not replaced by a file either.
        QVERIFY(QFileInfo(m_folder->file(FileName(kind))).isSymLink());
    }

    // The program's own folder may be a link to where its files really are.
    void linkedFolder_isWrittenThrough() {
        const QTemporaryDir real;
        const QTemporaryDir parent;
        const QString linked = parent.filePath(QStringLiteral("folder"));
        QVERIFY(QFile::link(real.path(), linked));
        // The program looks up its folder in this variable, so the writes below go by way of the
        // link.
        qputenv("TARNLIGHT_FOLDER", linked.toUtf8());
        const QList<Kind> kinds{Kind::Settings, Kind::AlertsListing, Kind::RSSRawCopy, Kind::EventLog};
        for (const Kind kind : kinds)
            write(kind);
        // Points back to the folder that init() made, so that later tests do not write into the
        // linked one.
        qputenv("TARNLIGHT_FOLDER", m_folder->path().toUtf8());
        // A write may still be under way when its call returns, so the files are looked for only
        // after this wait.
        QVERIFY(WaitForFileWrites());
        for (const Kind kind : kinds)
            QVERIFY2(QFile::exists(real.filePath(FileName(kind))), qPrintable(FileName(kind)));
    }
};

} // namespace

QTEST_GUILESS_MAIN(TestFullDisk)
#include "TestFullDisk.moc"
