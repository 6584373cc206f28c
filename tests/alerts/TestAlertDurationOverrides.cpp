// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertDurationOverrides.h"
#include "support/RecordingMonitorView.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

// Checks how per-callsign alert windows are read from an ini file and how that file is opened for
// editing. Each test works in its own TempAppFolder; the reading test writes one fixed file and
// looks up a different callsign per row, while the editing test lets the file be created, then
// replaces it and makes the editor fail. A RecordingMonitorView keeps the opened paths and the
// messages for the comparisons.
class TestAlertDurationOverrides : public QObject {
    Q_OBJECT

private slots:
    void read_givesWholeMinutesOrNothing_data() {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("both keys, fraction cut") << "G4ABC" << 30 << 600;
        // The section is found although the query is in lower case, the key is in lower case with
        // blanks around "=", and "45 minutes" gives 45.
        QTest::newRow("section in another case") << "m0xyz" << 0 << 45;
        QTest::newRow("no numbers") << "G4BAD" << 0 << 0;
        // Fractions are cut downward, not toward zero: -30.5 gives -31, as 600.9 gives 600.
        QTest::newRow("negative") << "G4NEG" << -31 << 0;
        QTest::newRow("no section") << "G4NONE" << 0 << 0;
    }
    void read_givesWholeMinutesOrNothing() {
        QFETCH(QString, callsign);
        QFETCH(int, before);
        QFETCH(int, after);
        const TempAppFolder folder;
        folder.write(QStringLiteral("SOTAAlertDurationOverrides.ini"),
                     "; comment\r\n[G4ABC]\r\nMaxMinutesBeforeAlertTime=30\r\nMaxMinutesAfterAlertTime=600.9\r\n"
                     "[M0XYZ]\r\nmaxminutesafteralerttime = 45 minutes\r\n"
                     "[G4BAD]\r\nMaxMinutesBeforeAlertTime=abc\r\nMaxMinutesAfterAlertTime=\r\n"
                     "[G4NEG]\r\nMaxMinutesBeforeAlertTime=-30.5\r\n");
        const AlertWindows windows = ReadAlertDurationOverrides(callsign);
        QCOMPARE(windows.MaxMinutesBeforeAlertTime, before);
        QCOMPARE(windows.MaxMinutesAfterAlertTime, after);
        // A negative value counts as custom too; only two zeros mean that nothing is overridden.
        QCOMPARE(windows.IsCustom(), before != 0 || after != 0);
    }

    void edit_createsTheFileOnceAndOpensIt() {
        const TempAppFolder folder;
        RecordingMonitorView view;
        EditAlertDurationOverrides(view);
        const QString path = folder.file(QStringLiteral("SOTAAlertDurationOverrides.ini"));
        QCOMPARE(view.viewed, QStringList{path});
        QVERIFY(view.messages.isEmpty());
        // The explanation is made of comment lines: it overrides nothing.
        QVERIFY(folder.read(QStringLiteral("SOTAAlertDurationOverrides.ini")).startsWith("; "));
        QCOMPARE(ReadAlertDurationOverrides(QStringLiteral("G4ABC")).IsCustom(), false);

        // The file now has content of its own, so the second call must leave it byte for byte as
        // it is, even though the editor does not open.
        folder.write(QStringLiteral("SOTAAlertDurationOverrides.ini"), "[G4ABC]\r\nMaxMinutesAfterAlertTime=60\r\n");
        view.textEditorOpens = false;
        EditAlertDurationOverrides(view);
        QCOMPARE(folder.read(QStringLiteral("SOTAAlertDurationOverrides.ini")),
                 QByteArray("[G4ABC]\r\nMaxMinutesAfterAlertTime=60\r\n"));
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages.at(0).title, QStringLiteral("Edit Alert Duration Overrides"));
        // With no editor, the message has to name the path so that the user can find the file.
        QVERIFY(view.messages.at(0).text.contains(path));
    }
};

QTEST_GUILESS_MAIN(TestAlertDurationOverrides)
#include "TestAlertDurationOverrides.moc"
