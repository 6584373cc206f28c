// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/INIFile.h"
#include "settings/SettingsCatalogue.h"
#include "shell/ServiceManager.h"
#include "support/GatewayScenario.h"
#include "support/InMemoryPasswordStore.h"
#include "support/SpotliteAnswers.h"
#include "support/TelnetTestServer.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// The real program, started as a service manager starts it: no display, no platform plug-in
// named, and no secret store to be found (the session bus points nowhere).
class Program {
public:
    // Standard error goes to errorFile when one is named.
    Program(const QStringList& arguments, const QString& folder, const QHash<QString, QString>& extra = {},
            const QString& errorFile = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "JOURNAL_STREAM", "NOTIFY_SOCKET"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("TARNLIGHT_FOLDER"), folder);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        for (auto value = extra.cbegin(); value != extra.cend(); ++value)
            environment.insert(value.key(), value.value());
        m_process.setProcessEnvironment(environment);
        if (!errorFile.isEmpty())
            m_process.setStandardErrorFile(errorFile);
        QObject::connect(&m_process, &QProcess::readyReadStandardError,
                         [this] { m_errors += m_process.readAllStandardError(); });
        m_process.start(QStringLiteral(TARNLIGHT_EXECUTABLE), arguments);
    }
    ~Program() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QProcess& process() { return m_process; }
    void signal(int signalNumber) const { ::kill(static_cast<pid_t>(m_process.processId()), signalNumber); }
    // Lets events run (the test's servers answer meanwhile) until the program has ended.
    bool ended(int timeoutMs) {
        return QTest::qWaitFor([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }
    QStringList errorLines() {
        m_errors += m_process.readAllStandardError();
        return QString::fromUtf8(m_errors).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QProcess m_process;
    QByteArray m_errors;
};

// Where the program tells the service manager how it stands (NOTIFY_SOCKET).
class NotifySocket {
public:
    explicit NotifySocket(const QString& path) : m_path(path) {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~NotifySocket() { ::close(m_fd); }
    const QString& path() const { return m_path; }
    // Every message that has come, in order.
    QStringList messages() const {
        QStringList all;
        char buffer[512];
        ssize_t length = 0;
        while ((length = ::recv(m_fd, buffer, sizeof buffer, 0)) > 0)
            all.append(QString::fromUtf8(buffer, length).trimmed());
        return all;
    }

private:
    QString m_path;
    int m_fd = -1;
};

// Keeps the Sotawatch password in Tarnlight.INI the way the program does without a secret store.
void StorePasswordWithoutSecretStore(const TempAppFolder& folder) {
    Controls controls;
    HiddenSettings hidden;
    InMemoryPasswordStore none;
    none.available = false;
    QString errString;
    const QString settingsPath = folder.file(QStringLiteral("Tarnlight.INI"));
    LoadSettings(settingsPath, controls, hidden, none, errString);
    controls.txtSotawatchPassword = GatewayScenario::Password;
    SaveSettings(settingsPath, controls, none, errString);
}

QString Text(const TempAppFolder& folder, const QString& name) {
    return QString::fromUtf8(folder.read(name));
}

QDateTime ThisMinuteUtc() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
}

} // namespace

class TestHeadlessProgram : public QObject {
    Q_OBJECT

private slots:
    // The gateway pass of the window's end-to-end test, run by the program without a window:
    // the same one post, the same logs; a reload asked with --reload while it runs; a second
    // instance refused, with a window or without; SIGTERM ends it at once with everything saved.
    void headless_postsLikeTheWindowReloadsAndStopsOnSigterm() {
        TempAppFolder folder;
        TestHttpServer web;
        TelnetTestServer rbn;
        const GatewayScenario scenario(ThisMinuteUtc());
        scenario.serve(web);
        const QString settings =
            folder.write(QStringLiteral("Tarnlight.INI"), scenario.settings(web, rbn, "SecondsBetweenChecks=1\r\n"));
        StorePasswordWithoutSecretStore(folder);
        const NotifySocket notify(folder.file(QStringLiteral("notify")));

        Program tarnlight({QStringLiteral("--headless")}, folder.path(),
                          {{QStringLiteral("NOTIFY_SOCKET"), notify.path()}});
        QVERIFY(rbn.waitForLogin(30000));
        rbn.send(scenario.skimmerLines());
        rbn.flush();
        QVERIFY(QTest::qWaitFor([&web] { return !web.requestsFor(spotlite::Path).isEmpty(); }, 30000));

        Program second({QStringLiteral("--headless")}, folder.path());
        QVERIFY(second.ended(30000));
        QCOMPARE(second.process().exitCode(), 4);
        QVERIFY2(second.errorLines().join(u'\n').contains(QStringLiteral("already running")),
                 qPrintable(second.errorLines().join(u'\n')));

        // A window on the same folder is refused too; it says so in a message box, which stays.
        Program window({}, folder.path(), {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        QVERIFY(QTest::qWaitFor(
            [&window] { return window.errorLines().join(u'\n').contains(QStringLiteral("already running")); }, 30000));

        QVERIFY(WriteINIValue(settings, QStringLiteral("General"), QStringLiteral("SecondsBetweenChecks"),
                              QStringLiteral("2")));
        folder.write(QStringLiteral("SOTAExcludedActivators.txt"), "M0OPT\r\n");
        Program reload({QStringLiteral("--reload")}, folder.path());
        QVERIFY(reload.ended(30000));
        QCOMPARE(reload.process().exitCode(), 0);
        QVERIFY(QTest::qWaitFor(
            [&folder] {
                return EventLogMessages(folder).contains(
                    QStringLiteral("Reload - Tarnlight.INI changed: txtSecondsBetweenChecks"));
            },
            30000));
        QVERIFY(EventLogMessages(folder).contains(QStringLiteral("Reload - SOTAExcludedActivators.txt: added M0OPT")));

        tarnlight.signal(SIGTERM);
        QVERIFY(tarnlight.ended(2000));
        QCOMPARE(tarnlight.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(tarnlight.process().exitCode(), 0);

        const QList<TestHttpServer::Request> posts = web.requestsFor(spotlite::Path);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.at(0).body, GatewayScenario::ExpectedPost);
        const QStringList messages = EventLogMessages(folder);
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - The spot was sent successfully!")));
        QVERIFY(!messages.filter(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch:"))
                     .filter(QStringLiteral("G4DUP"))
                     .isEmpty());
        QCOMPARE(messages.last(), QStringLiteral("Form_Unload End"));
        // Without a secret store the save on the way out keeps the password scrambled, and says so once.
        const QStringList unload = messages.mid(messages.indexOf(QStringLiteral("Form_Unload Begin")));
        QCOMPARE(unload.filter(QStringLiteral("No secret store is available")).size(), 1);
        QVERIFY(
            Text(folder, QStringLiteral("GatewaySpotLog.txt")).contains(QStringLiteral("Spot submission succeeded.")));
        const QString spotLog = Text(folder, QStringLiteral("SOTASpotLog.txt"));
        QVERIFY(spotLog.contains(QStringLiteral("Spot submission succeeded.")));
        QVERIFY(spotLog.contains(QStringLiteral("Spot not submitted because of a duplicate already in Sotawatch.")));
        // The settings were saved on the way out, the reloaded value with them, the password scrambled.
        QCOMPARE(ReadINIValue(settings, QStringLiteral("General"), QStringLiteral("SecondsBetweenChecks")),
                 QStringLiteral("2"));
        QVERIFY(!folder.read(QStringLiteral("Tarnlight.INI")).contains(GatewayScenario::Password.toUtf8()));

        const QString status = tarnlight.errorLines().join(u'\n');
        QVERIFY2(status.contains(QStringLiteral("--- Gateway Mode Enabled")), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("Reload - SOTAExcludedActivators.txt: added M0OPT")),
                 qPrintable(status));
        if (CanNotifyServiceManager())
            QCOMPARE(notify.messages(), QStringList({QStringLiteral("READY=1"), QStringLiteral("RELOADING=1"),
                                                     QStringLiteral("READY=1"), QStringLiteral("STOPPING=1")}));
    }

    // Stop and reload requests that come while a post awaits its answer wait for the pass to end:
    // the post is made once and logged, and a second SIGTERM during the unload changes nothing.
    void signalsDuringAPost_waitForThePassToEnd() {
        TempAppFolder folder;
        TestHttpServer web;
        TelnetTestServer rbn;
        const GatewayScenario scenario(ThisMinuteUtc());
        // Spotlite takes its time: the signals come while the program waits for it.
        scenario.serve(web, 1500);
        folder.write(QStringLiteral("Tarnlight.INI"), scenario.settings(web, rbn, "SecondsBetweenChecks=1\r\n"));
        StorePasswordWithoutSecretStore(folder);
        Program tarnlight({QStringLiteral("--headless")}, folder.path());
        bool signalled = false;
        connect(&web, &TestHttpServer::requestReceived, this,
                [&tarnlight, &signalled](const TestHttpServer::Request& request) {
                    if (request.pathOnly() != spotlite::Path || std::exchange(signalled, true))
                        return;
                    tarnlight.signal(SIGHUP);
                    tarnlight.signal(SIGTERM);
                    tarnlight.signal(SIGTERM);
                });
        QVERIFY(rbn.waitForLogin(30000));
        rbn.send(scenario.skimmerLines());
        rbn.flush();
        QVERIFY(tarnlight.ended(30000));
        QVERIFY(signalled);
        QCOMPARE(tarnlight.process().exitCode(), 0);
        QCOMPARE(web.requestsFor(spotlite::Path).size(), 1);
        const QStringList messages = EventLogMessages(folder);
        QVERIFY(messages.contains(QStringLiteral("PerformGatewayProcessing - The spot was sent successfully!")));
        QCOMPARE(messages.filter(QStringLiteral("Form_Unload End")).size(), 1);
    }

    // A start that cannot go well ends at once with its reason in one line and leaves the
    // settings file as it was.
    void refusedStart_endsWithItsReason_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("reason");
        const QStringList headless{QStringLiteral("--headless")};
        const QByteArray refused = "[General]\r\nFilterAlertSounds=7\r\n";
        const QByteArray fine = "[General]\r\n";
        // No settings text: Tarnlight.INI is a folder, which nobody can read as a file.
        QTest::newRow("settings file unreadable")
            << headless << QByteArray() << false << 3 << QStringLiteral("cannot be read");
        QTest::newRow("settings value refused")
            << headless << refused << false << 3 << QStringLiteral("cannot be loaded");
        QTest::newRow("folder not writable") << headless << fine << true << 3 << QStringLiteral("cannot be written");
        QTest::newRow("login test, settings value refused") << QStringList{QStringLiteral("--test-login")} << refused
                                                            << false << 3 << QStringLiteral("cannot be loaded");
        QTest::newRow("nothing to reload") << QStringList{QStringLiteral("--reload")} << fine << false << 1
                                           << QStringLiteral("No Tarnlight is running");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << fine << false << 2
                                        << QStringLiteral("Unknown option --frobnicate");
    }
    void refusedStart_endsWithItsReason() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, settings);
        QFETCH(bool, folderBlocked);
        QFETCH(int, exitCode);
        QFETCH(QString, reason);
        TempAppFolder folder;
        if (settings.isEmpty())
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Tarnlight.INI")));
        else
            folder.write(QStringLiteral("Tarnlight.INI"), settings);
        // A folder below a plain file can never be made.
        const QString blocker = folder.write(QStringLiteral("blocker"), "");
        Program tarnlight(arguments, folderBlocked ? blocker + QStringLiteral("/Tarnlight") : folder.path());
        QVERIFY(tarnlight.ended(30000));
        QCOMPARE(tarnlight.process().exitCode(), exitCode);
        const QStringList lines = tarnlight.errorLines();
        QVERIFY2(!lines.isEmpty() && lines.first().contains(reason), qPrintable(lines.join(u'\n')));
        if (exitCode != 2)
            QCOMPARE(lines.size(), 1);
        if (!settings.isEmpty())
            QCOMPARE(folder.read(QStringLiteral("Tarnlight.INI")), settings);
    }

    // Under the journal every status line carries its priority.
    void journalStream_prefixesEachLineWithItsPriority() {
        TempAppFolder folder;
        const QString errors = folder.file(QStringLiteral("stderr.txt"));
        folder.write(QStringLiteral("stderr.txt"), "");
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(errors).constData(), &info), 0);
        const QString stream = QString::number(info.st_dev) + u':' + QString::number(info.st_ino);
        Program tarnlight({QStringLiteral("--reload")}, folder.path(), {{QStringLiteral("JOURNAL_STREAM"), stream}},
                          errors);
        QVERIFY(tarnlight.ended(30000));
        QVERIFY2(Text(folder, QStringLiteral("stderr.txt")).startsWith(QStringLiteral("<3>No Tarnlight is running")),
                 qPrintable(Text(folder, QStringLiteral("stderr.txt"))));
    }

    // --test-login posts the login test to Spotlite and tells its answer; the exit code says
    // whether the login holds.
    void testLogin_tellsTheAnswerAndExitsByIt_data() {
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("told");
        QTest::newRow("login good") << spotlite::BadAssociation << 0
                                    << QStringLiteral("Logged into Sotawatch successfully.");
        QTest::newRow("login bad") << spotlite::BadPassword << 1
                                   << QStringLiteral("The Sotawatch login information is invalid, login failed.");
    }
    void testLogin_tellsTheAnswerAndExitsByIt() {
        QFETCH(QByteArray, refusal);
        QFETCH(int, exitCode);
        QFETCH(QString, told);
        TempAppFolder folder;
        TestHttpServer web;
        web.setAnswer(spotlite::Path, spotlite::Failed(refusal));
        folder.write(QStringLiteral("Tarnlight.INI"), "[Gateway]\r\nSotawatchLogin=G4XYZ\r\nSpotliteSpotSubmitURL=" +
                                                          web.url(QString::fromLatin1(spotlite::Path)).toUtf8() +
                                                          "\r\n" + UnreachableSotawatchAddresses);
        StorePasswordWithoutSecretStore(folder);
        Program tarnlight({QStringLiteral("--test-login")}, folder.path());
        QVERIFY(tarnlight.ended(30000));
        QCOMPARE(tarnlight.process().exitCode(), exitCode);
        QVERIFY2(tarnlight.errorLines().join(u'\n').contains(told), qPrintable(tarnlight.errorLines().join(u'\n')));
        QCOMPARE(web.requestsFor(spotlite::Path).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHeadlessProgram)
#include "TestHeadlessProgram.moc"
