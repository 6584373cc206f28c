// SPDX-License-Identifier: GPL-3.0-or-later
#include "sotawatch/CallsignLists.h"
#include "support/MonitorHarness.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Keeps order and repeats, so a comparison shows both the sequence and any duplicate entry.
QStringList ItemsOf(const TextCollection& collection) {
    QStringList items;
    for (const QString& item : collection)
        items.append(item);
    return items;
}

} // namespace

// Checks the loaders of the callsign files and the two reload commands built on them. The loaders
// answer -1 for success, 0 when there is no file to read and another number for a failure; they
// add to the list they are given. The reload commands replace the list and turn the same answer
// into a message.
class TestCallsignLists : public QObject {
    Q_OBJECT

private slots:
    void load_onePerBaseCallsign_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("callsigns");
        QTest::newRow("plain and portable give one") << QByteArray("G4ABC\nG4ABC/P\n") << QStringList{"G4ABC"};
        // Covers a prefix as well: ea8/k1abc gives K1ABC, where the row above drops a suffix.
        QTest::newRow("lower case, blanks, CR LF")
            << QByteArray("  m0xyz  \r\nea8/k1abc\r\n") << QStringList{"M0XYZ", "K1ABC"};
        QTest::newRow("two operators: the first counts") << QByteArray("G4ABC & M0XYZ\n") << QStringList{"G4ABC"};
        QTest::newRow("blank lines and no last line end")
            << QByteArray("\n\n   \nG4ABC\n\nM0XYZ") << QStringList{"G4ABC", "M0XYZ"};
        QTest::newRow("lone CR line ends") << QByteArray("G4ABC\rM0XYZ\r") << QStringList{"G4ABC", "M0XYZ"};
        // Bytes are read as Latin-1 and then put in upper case: E9 becomes U+00C9, FF becomes
        // U+0178, and 01 has no upper case and stays. Odd lines are kept as entries, not dropped.
        QTest::newRow("Latin-1 and binary junk")
            << QByteArray("G4ABC\n\xE9\xFF\x01\n") << QStringList{"G4ABC", QString::fromUtf16(u"\u00C9\u0178\u0001")};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
    }
    void load_onePerBaseCallsign() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, callsigns);
        TempAppFolder folder;
        folder.write(TrustedSpottersFileName, file);
        TextCollection list;
        // Filled beforehand to show that a successful load clears the error text.
        QString errString = QStringLiteral("stale");
        QCOMPARE(LoadTrustedSpotters(list, errString), -1);
        QCOMPARE(errString, QString());
        QCOMPARE(ItemsOf(list), callsigns);
        // Looked up in lower case although the items are in upper case: the key must match
        // regardless of case.
        for (const QString& callsign : callsigns)
            QVERIFY(list.Contains(callsign.toLower()));
    }

    void load_withoutFlags_takesLinesAsTheyAre() {
        TempAppFolder folder;
        // With both flags off the repeat, the lower case and the /p survive; the blanks around the
        // last line are still removed.
        const QString path = folder.write(QStringLiteral("list.txt"), "g4abc/p\ng4abc/p\n G4ABC \n");
        TextCollection list;
        QString errString;
        QCOMPARE(LoadCallsignListFile(path, false, false, list, errString), -1);
        QCOMPARE(ItemsOf(list), (QStringList{"g4abc/p", "g4abc/p", "G4ABC"}));
        // Blanks around the path are ignored. The load adds to the three entries already there.
        QCOMPARE(LoadCallsignListFile(QStringLiteral("  ") + path + QStringLiteral(" "), true, true, list, errString),
                 -1);
        QCOMPARE(list.Count(), 4); // the base callsign G4ABC, once, under its key
    }

    void load_noFile_givesZeroAndLeavesTheList() {
        TempAppFolder folder;
        TextCollection list;
        list.Add(QStringLiteral("G4ABC"), QStringLiteral("G4ABC"));
        QString errString;
        QCOMPARE(LoadExcludedActivators(list, errString), 0);
        // A blank path, and below it a folder in place of a file, count as no file: the answer is
        // 0, not a failure.
        QCOMPARE(LoadCallsignListFile(QStringLiteral("   "), true, true, list, errString), 0);
        QCOMPARE(LoadCallsignListFile(folder.path(), true, true, list, errString), 0); // a folder
        QCOMPARE(list.Count(), 1);
    }

    void load_unreadableFile_givesTheFailure() {
        TempAppFolder folder;
        const QString path = folder.write(KnownActivatorsFileName, "G4ABC\n");
        QFile::setPermissions(path, QFileDevice::Permissions());
        QFile probe(path);
        // File permissions do not hold back every user, such as root; the test would then prove
        // nothing and is skipped.
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user can read any file");
        TextCollection list;
        QString errString;
        // Neither -1 nor 0: a file that exists but cannot be read is told apart from one that is
        // not there.
        QCOMPARE(LoadKnownActivators(list, errString), 75);
        QVERIFY(!errString.isEmpty());
        QVERIFY(list.isEmpty());
    }

    // A different callsign in each file makes a mix-up of names or lists show at once.
    void loaders_readTheirOwnFiles() {
        TempAppFolder folder;
        folder.write(KnownActivatorsFileName, "G4KNOWN\n");
        folder.write(ExcludedActivatorsFileName, "G4EXCL\n");
        folder.write(TrustedSpottersFileName, "G4TRUST\n");
        TextCollection known, excluded, trusted;
        QString errString;
        QCOMPARE(LoadKnownActivators(known, errString), -1);
        QCOMPARE(LoadExcludedActivators(excluded, errString), -1);
        QCOMPARE(LoadTrustedSpotters(trusted, errString), -1);
        QCOMPARE(ItemsOf(known), QStringList{"G4KNOWN"});
        QCOMPARE(ItemsOf(excluded), QStringList{"G4EXCL"});
        QCOMPARE(ItemsOf(trusted), QStringList{"G4TRUST"});
    }

    void reloadButtons_replaceTheListAndTellTheOutcome_data() {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("excluded activators") << false;
        QTest::newRow("trusted spotters") << true;
    }
    void reloadButtons_replaceTheListAndTellTheOutcome() {
        QFETCH(bool, trusted);
        MonitorHarness h;
        const QString fileName = trusted ? TrustedSpottersFileName : ExcludedActivatorsFileName;
        const QString what = trusted ? QStringLiteral("trusted spotters") : QStringLiteral("excluded activators");
        const QString title = trusted ? QStringLiteral("Reload Trusted Spotters File")
                                      : QStringLiteral("Reload Excluded Activators File");
        // Refers to the monitor's own list, so the checks below see what the reload did to it.
        TextCollection& list = trusted ? h.state().colTrustedSpotters : h.state().colExcludedActivators;
        list.Add(QStringLiteral("G4OLD"), QStringLiteral("G4OLD"));
        const auto reload = [&] {
            if (trusted)
                h.monitor.ReloadTrustedSpottersFile();
            else
                h.monitor.ReloadExcludedActivatorsFile();
        };

        // G4OLD has to vanish: a reload starts from an empty list, while a loader alone would add
        // to it.
        h.folder.write(fileName, "g4new/p\n");
        reload();
        QCOMPARE(ItemsOf(list), QStringList{"G4NEW"});
        QCOMPARE(h.view.messages.size(), 1);
        QCOMPARE(h.view.messages.at(0).title, title);
        QCOMPARE(h.view.messages.at(0).text,
                 QStringLiteral("The ") + what + QStringLiteral(" file was reloaded successfully."));
        QCOMPARE(h.view.messages.at(0).icon, MonitorView::Icon::Information);

        // With the file gone the loader answers 0 and gives no error text, hence "(0): " with
        // nothing after it. The list ends up empty; the former entries are not kept.
        QFile::remove(h.folder.file(fileName));
        reload();
        QVERIFY(list.isEmpty());
        QCOMPARE(h.view.messages.size(), 2);
        QCOMPARE(h.view.messages.at(1).title, title);
        QCOMPARE(h.view.messages.at(1).text,
                 QStringLiteral("Error occured while reloading the ") + what + QStringLiteral(" file (0): "));
        QCOMPARE(h.view.messages.at(1).icon, MonitorView::Icon::Exclamation);
    }
};

QTEST_GUILESS_MAIN(TestCallsignLists)
#include "TestCallsignLists.moc"
