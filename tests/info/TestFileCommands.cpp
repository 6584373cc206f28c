// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/FileCommands.h"
#include "settings/Controls.h"
#include "shell/DefaultFiles.h"
#include "support/InMemoryPasswordStore.h"
#include "support/RecordingMonitorView.h"
#include "support/TempAppFolder.h"

#include <QtTest>

using namespace tarnlight;
using namespace tarnlight::test;

// Runs the file commands against a temporary application folder and compares what the recording
// view was asked to show. The view plays the user as well: answers to messages and file dialogs
// are put into it before the call. Paths in the tables carry short marks that place() or the test
// swaps for real folders. Qt Test runs init() and cleanup() around every data row, so rows share
// one object but start with a new folder, new controls and an empty recording.
class TestFileCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<TempAppFolder> m_folder;
    std::unique_ptr<Controls> m_controls;
    // Not renewed by init(), unlike the controls and the view, so what a call stores here stays
    // for the rows that follow.
    InMemoryPasswordStore m_passwords;
    RecordingMonitorView m_view;

    // A folder elsewhere than the application folder, which the test removes.
    QTemporaryDir m_elsewhere;

    // The path with "APP/" and "ELSE/" standing for the application folder and the other one.
    QString place(QString path) const {
        // m_folder->path() replaces the mark together with its slash, so it has to end in a slash
        // itself, while QTemporaryDir::path() has none and gets one added. Text without a mark,
        // such as "bell.wav" or the empty answer of a cancelled dialog, comes back unchanged.
        return path.replace(QStringLiteral("APP/"), m_folder->path())
            .replace(QStringLiteral("ELSE/"), m_elsewhere.path() + u'/');
    }

private slots:
    void init() {
        m_folder = std::make_unique<TempAppFolder>();
        m_controls = std::make_unique<Controls>();
        m_view = RecordingMonitorView();
    }
    // Runs after a failed check too, and takes the objects down in the reverse order of init(), so
    // the folder exists as long as the controls do.
    void cleanup() {
        m_controls.reset();
        m_folder.reset();
    }

    void viewFixedFile_opensItOrSaysItIsMissing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("messageStart");
        QTest::addColumn<QString>("caption");
        QTest::newRow("event log") << "cmdViewEventLog"
                                   << "TarnlightEventLog.txt"
                                   << "The event log file "
                                   << "View Event Log";
        QTest::newRow("excluded") << "cmdViewExcludedActivatorsFile"
                                  << "SOTAExcludedActivators.txt"
                                  << "The excluded activators file "
                                  << "View Excluded Activators File";
        QTest::newRow("gateway log") << "cmdViewGatewaySpotLog"
                                     << "GatewaySpotLog.txt"
                                     << "The gateway spot log file "
                                     << "View Gateway Spot Log";
        QTest::newRow("known") << "cmdViewKnownActivatorsFile"
                               << "SOTAActivators.txt"
                               << "The known activators file "
                               << "View Known Activators File";
        QTest::newRow("settings") << "cmdViewSettingsFile"
                                  << "Tarnlight.INI"
                                  << "The settings file "
                                  << "View Settings File";
        QTest::newRow("alerts") << "cmdViewSotawatchAlertsFile"
                                << "SOTAAlerts.txt"
                                << "The Sotawatch alerts file "
                                << "View Sotawatch Alerts File";
        QTest::newRow("trusted") << "cmdViewTrustedSpottersFile"
                                 << "SOTATrustedSpotters.txt"
                                 << "The trusted spotters file "
                                 << "View Trusted Spotters File";
        QTest::newRow("websites") << "cmdViewWebsitesFile"
                                  << "SOTAWebsites.INI"
                                  << "The websites file "
                                  << "View Websites File";
    }
    void viewFixedFile_opensItOrSaysItIsMissing() {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(QString, messageStart);
        QFETCH(QString, caption);
        const auto& commands = FixedFileCommands();
        const auto command = std::find_if(commands.begin(), commands.end(),
                                          [&](const FixedFileCommand& c) { return c.button == button; });
        // QVERIFY leaves the test on failure, so an unknown button name ends here and end() is not
        // dereferenced below.
        QVERIFY(command != commands.end());

        // The new folder lacks the file. For the settings row this also means that the call must
        // not create a missing Tarnlight.INI on the way, or the message would not come.
        ViewFixedFile(*command, *m_controls, m_passwords, m_view);
        QVERIFY(m_view.viewed.isEmpty());
        QCOMPARE(m_view.messages.size(), 1);
        QCOMPARE(m_view.messages[0].title, caption);
        QCOMPARE(m_view.messages[0].text, messageStart + m_folder->file(file) + QStringLiteral(" does not exist."));
        QCOMPARE(m_view.messages[0].icon, MonitorView::Icon::Exclamation);

        // The second call uses the same view, whose lists go on growing: the path is now viewed,
        // and the single message is still the one from the first call.
        m_folder->write(file, "[General]\r\n");
        ViewFixedFile(*command, *m_controls, m_passwords, m_view);
        QCOMPARE(m_view.viewed, QStringList{m_folder->file(file)});
        QCOMPARE(m_view.messages.size(), 1);
    }

    // The editor shows what is on screen: the settings are saved before any file is opened.
    void viewFixedFile_savesTheSettingsFirst() {
        // The file starts with a value that differs from the box, so finding FilterStation=G4*
        // afterwards proves that this call wrote it.
        m_folder->write(QStringLiteral("Tarnlight.INI"), "[General]\r\nFilterStation=OLD\r\n");
        m_controls->txtFilterStation = QStringLiteral("G4*");
        // This relies on the order of the command list: index 4 has to be the settings file, and
        // the check of the viewed path fails if another command moves there.
        ViewFixedFile(FixedFileCommands().at(4), *m_controls, m_passwords, m_view);
        QCOMPARE(m_view.viewed, QStringList{m_folder->file(QStringLiteral("Tarnlight.INI"))});
        QVERIFY(m_folder->read(QStringLiteral("Tarnlight.INI")).contains("FilterStation=G4*"));
    }

    void viewLog_findsTheLogWhereItIsWritten_data() {
        QTest::addColumn<int>("log");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("viewed"); // "APP/" stands for the application folder
        QTest::newRow("bare name") << 1 << " spots.txt " << true << "APP/spots.txt";
        QTest::newRow("bare name, log 2") << 2 << "spots.csv" << true << "APP/spots.csv";
        QTest::newRow("missing") << 1 << "spots.txt" << false << "";
        QTest::newRow("empty box") << 2 << "  " << false << "";
    }
    void viewLog_findsTheLogWhereItIsWritten() {
        QFETCH(int, log);
        QFETCH(QString, box);
        QFETCH(bool, exists);
        QFETCH(QString, viewed);
        (log == 1 ? m_controls->txtLogFile1 : m_controls->txtLogFile2) = box;
        if (exists)
            m_folder->write(box.trimmed(), "spots");
        ViewLogFile(log, *m_controls, m_view);
        // An empty expectation covers two cases, told apart by the box: a name without a file
        // brings one message, while a blank box brings neither a message nor a file.
        if (!viewed.isEmpty()) {
            QCOMPARE(m_view.viewed, QStringList{viewed.replace(QStringLiteral("APP/"), m_folder->path())});
            QVERIFY(m_view.messages.isEmpty());
        } else if (box.trimmed().isEmpty()) {
            QVERIFY(m_view.viewed.isEmpty());
            QVERIFY(m_view.messages.isEmpty());
        } else {
            QVERIFY(m_view.viewed.isEmpty());
            QCOMPARE(m_view.messages.size(), 1);
            QCOMPARE(m_view.messages[0].title, QStringLiteral("View Log File"));
            QCOMPARE(m_view.messages[0].text, QStringLiteral("The log file does not exist."));
            // Information here, where the fixed file commands use Exclamation for a missing file,
            // and the text names no path.
            QCOMPARE(m_view.messages[0].icon, MonitorView::Icon::Information);
        }
    }

    // A full path in the box is used as it stands and is not joined to the application folder. The
    // file is created empty, so being there is enough for it to be viewed.
    void viewLog_pathElsewhere() {
        const QString path = m_elsewhere.filePath(QStringLiteral("log.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        m_controls->txtLogFile2 = path;
        ViewLogFile(2, *m_controls, m_view);
        QCOMPARE(m_view.viewed, QStringList{path});
    }

    void deleteLog_onlyAfterOK_data() {
        QTest::addColumn<MonitorView::Button>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("cancel") << MonitorView::Button::Cancel << false;
        QTest::newRow("ok") << MonitorView::Button::Ok << true;
    }
    // The first box has blanks around the name, so the delete has to trim it just as viewing does.
    // The second box names another file that must survive either answer, which shows that the log
    // number chooses the box.
    void deleteLog_onlyAfterOK() {
        QFETCH(MonitorView::Button, answer);
        QFETCH(bool, deleted);
        m_folder->write(QStringLiteral("spots.txt"), "spots");
        m_folder->write(QStringLiteral("other.txt"), "other");
        m_controls->txtLogFile1 = QStringLiteral(" spots.txt ");
        m_controls->txtLogFile2 = QStringLiteral("other.txt");
        m_view.messageAnswers = {answer};
        DeleteLogFile(1, *m_controls, m_view);
        QCOMPARE(m_view.messages.size(), 1);
        QCOMPARE(m_view.messages[0].title, QStringLiteral("Delete Log File"));
        QCOMPARE(m_view.messages[0].text, QStringLiteral("Are you sure that you want to delete the log file?"));
        QCOMPARE(m_view.messages[0].icon, MonitorView::Icon::Question);
        QCOMPARE(m_view.messages[0].buttons, MonitorView::Buttons::OkCancel);
        QCOMPARE(QFile::exists(m_folder->file(QStringLiteral("spots.txt"))), !deleted);
        QVERIFY(QFile::exists(m_folder->file(QStringLiteral("other.txt"))));
    }

    // Neither an absent file nor a blank box skips the question, and neither adds a message
    // afterwards: two calls give two messages.
    void deleteLog_missingFileOrEmptyBox_passQuietly() {
        m_controls->txtLogFile1 = QStringLiteral("gone.txt");
        m_controls->txtLogFile2 = QString();
        DeleteLogFile(1, *m_controls, m_view);
        DeleteLogFile(2, *m_controls, m_view);
        QCOMPARE(m_view.messages.size(), 2); // only the two questions
    }

    // A file directly in the application folder is kept as a bare name, while one in a subfolder
    // or elsewhere keeps its full path: "APP/bell.wav" gives "bell.wav", but "APP/sounds/bell.wav"
    // stays whole.
    void selectSound_keepsANameInTheAppFolderAndAPathElsewhere_data() {
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<QString>("chosen"); // "APP/" and "ELSE/" stand for the two folders
        QTest::addColumn<QString>("text");
        QTest::newRow("alert, in the folder") << false << "APP/bell.wav"
                                              << "bell.wav";
        QTest::newRow("alert, elsewhere") << false << "ELSE/bell.wav"
                                          << "ELSE/bell.wav";
        QTest::newRow("alert, in a subfolder") << false << "APP/sounds/bell.wav"
                                               << "APP/sounds/bell.wav";
        // An empty answer stands for a cancelled dialog. The test puts nothing in the box
        // beforehand, so notify.wav, and ding.wav for the gateway, are the values that new
        // Controls start with.
        QTest::newRow("alert, cancelled") << false << ""
                                          << "notify.wav";
        QTest::newRow("gateway, in the folder") << true << "APP/sent.wav"
                                                << "sent.wav";
        QTest::newRow("gateway, elsewhere") << true << "ELSE/sent.wav"
                                            << "ELSE/sent.wav";
        QTest::newRow("gateway, cancelled") << true << ""
                                            << "ding.wav";
    }
    void selectSound_keepsANameInTheAppFolderAndAPathElsewhere() {
        QFETCH(bool, gateway);
        QFETCH(QString, chosen);
        QFETCH(QString, text);
        m_view.fileAnswers = {place(chosen)};
        if (gateway)
            SelectGatewaySound(*m_controls, m_view);
        else
            SelectAlertSound(*m_controls, m_view);
        QCOMPARE((gateway ? m_controls->txtGatewaySound : m_controls->txtAlertSound).value(), place(text));

        QCOMPARE(m_view.dialogs.size(), 1);
        QCOMPARE(m_view.dialogs[0].title,
                 gateway ? QStringLiteral("Choose a sound file to play when the gateway sends a spot to Sotawatch")
                         : QStringLiteral("Choose a sound file"));
        QCOMPARE(m_view.dialogs[0].filter, QStringLiteral(".Wav Files (*.wav);;All Files (*)"));
        // The dialog starts in the folder itself although the box already names a sound. The log
        // dialog differs: it starts at the current log.
        QCOMPARE(m_view.dialogs[0].initialPath, m_folder->path());
    }

    // A chosen name without an extension takes that of the current log, or .TXT if there is none
    // to take. The folder rule is then the same as for sounds.
    void selectLog_addsTheExtensionAndKeepsTheFolderRule_data() {
        QTest::addColumn<int>("log");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("initialPath");
        QTest::newRow("no extension, current has one") << 2 << "spots.csv"
                                                       << "APP/mine"
                                                       << "mine.csv"
                                                       << "APP/spots.csv";
        QTest::newRow("no extension, no current log") << 1 << ""
                                                      << "APP/mine"
                                                      << "mine.TXT"
                                                      << "APP/";
        QTest::newRow("no extension, current has none") << 1 << "spots"
                                                        << "APP/mine"
                                                        << "mine.TXT"
                                                        << "APP/spots";
        QTest::newRow("own extension") << 1 << "spots.csv"
                                       << "APP/mine.log"
                                       << "mine.log"
                                       << "APP/spots.csv";
        // The extension is taken over in the letter case of the current log: .txt here, while the
        // fallback is .TXT.
        QTest::newRow("elsewhere") << 1 << "spots.txt"
                                   << "ELSE/mine"
                                   << "ELSE/mine.txt"
                                   << "APP/spots.txt";
        // The point in "v1.2" does not count as an extension: the name has to be judged after the
        // last slash, or "mine" would stay without .csv.
        QTest::newRow("a point in a folder name") << 1 << "spots.csv"
                                                  << "ELSE/v1.2/mine"
                                                  << "ELSE/v1.2/mine.csv"
                                                  << "APP/spots.csv";
        QTest::newRow("current log elsewhere") << 2 << "ELSE/old.csv"
                                               << "APP/new.csv"
                                               << "new.csv"
                                               << "ELSE/old.csv";
        QTest::newRow("cancelled") << 2 << "spots.csv"
                                   << ""
                                   << "spots.csv"
                                   << "APP/spots.csv";
    }
    void selectLog_addsTheExtensionAndKeepsTheFolderRule() {
        QFETCH(int, log);
        QFETCH(QString, current);
        QFETCH(QString, chosen);
        QFETCH(QString, text);
        QFETCH(QString, initialPath);
        // A reference, so the assignment below sets the field that the command reads and changes,
        // and the check afterwards sees the result.
        Controls::Text& box = log == 1 ? m_controls->txtLogFile1 : m_controls->txtLogFile2;
        box = place(current);
        m_view.fileAnswers = {place(chosen)};
        SelectLogFile(log, *m_controls, m_view);
        QCOMPARE(box.value(), place(text));
        QCOMPARE(m_view.dialogs.size(), 1);
        QCOMPARE(m_view.dialogs[0].title, QStringLiteral("Choose a log file"));
        QCOMPARE(m_view.dialogs[0].filter, QStringLiteral(".TXT Files (*.TXT);;.CSV Files (*.CSV);;All Files (*)"));
        // A bare current name is completed with the application folder before it goes to the
        // dialog, so "spots.csv" becomes "APP/spots.csv". An empty box gives the folder alone.
        QCOMPARE(m_view.dialogs[0].initialPath, place(initialPath));
    }

    // The guide goes to the view's opened list, not to viewed as the text files do. One view
    // serves both calls, so opened must be empty after the first and hold the path after the
    // second.
    void userGuide_opensOrSaysItIsMissing() {
        ViewUserGuide(m_view);
        const QString path = m_folder->file(UserGuideFileName);
        QCOMPARE(m_view.messages.size(), 1);
        QCOMPARE(m_view.messages[0].title, QStringLiteral("View User Guide"));
        QCOMPARE(m_view.messages[0].text,
                 QStringLiteral("The User Guide file ") + path + QStringLiteral(" does not exist."));
        QVERIFY(m_view.opened.isEmpty());

        m_folder->write(UserGuideFileName, "%PDF-1.4");
        ViewUserGuide(m_view);
        QCOMPARE(m_view.opened, QStringList{path});
    }

    // The guide comes with the program: a fresh folder gets a real PDF with its pages and pictures.
    void userGuide_isBundledAsAPdf() {
        InstallDefaultFiles();
        const QByteArray guide = m_folder->read(UserGuideFileName);
        QVERIFY(guide.startsWith("%PDF"));
        // Trimmed because a PDF may have a line break after its end mark.
        QVERIFY(guide.trimmed().endsWith("%%EOF"));
        // The character after "/Page" belongs to each pattern so that "/Type /Pages", the page
        // tree node, is not counted as a page. One occurrence fits just one of the three patterns,
        // so the sum counts no page twice. The search works on raw bytes and needs page objects
        // outside compressed streams.
        QVERIFY(guide.count("/Type /Page\n") + guide.count("/Type /Page\r") + guide.count("/Type /Page ") >= 5);
        QVERIFY(guide.count("/Subtype /Image") >= 5);
    }
};

// No GUI application is started, since the recording view takes the place of windows and dialogs.
QTEST_GUILESS_MAIN(TestFileCommands)
#include "TestFileCommands.moc"
