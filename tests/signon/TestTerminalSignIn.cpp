// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/OidcTestProvider.h"
#include "support/TempAppFolder.h"

#include <QProcess>
#include <QTest>

using namespace tarnlight::test;

namespace {
// The program on a terminal: no display, no desktop session (so no secret store either).
QProcessEnvironment TerminalEnvironment(const TempAppFolder& folder) {
    // Starts from the real environment, so that whatever else the program needs to run stays set.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    // Points the program at the test's folder, and so at the settings file written there.
    environment.insert(QStringLiteral("TARNLIGHT_FOLDER"), folder.path());
    return environment;
}
} // namespace

// Runs the built program with --sign-in as a process of its own and judges it from outside: by its
// standard output, its exit code and the settings file it leaves.
class TestTerminalSignIn : public QObject {
    Q_OBJECT

private slots:
    void signIn_showsTheCodeAndKeepsTheSignIn() {
        OidcTestProvider provider;
        QVERIFY2(provider.started(), qPrintable(provider.startError()));
        TempAppFolder folder;
        // The client id and the provider's address are the two settings given; they stand in
        // different sections.
        folder.write(QStringLiteral("Tarnlight.INI"),
                     "[Gateway]\r\nSOTAClientID=" + QByteArray(OidcTestProvider::ClientId) +
                         "\r\n[URLTemplates]\r\nSOTASSO=" + provider.issuer().toUtf8() + "\r\n");
        QProcess program;
        program.setProcessEnvironment(TerminalEnvironment(folder));
        program.start(QStringLiteral(TARNLIGHT_PROGRAM), {QStringLiteral("--sign-in")});
        QVERIFY(program.waitForStarted());

        // The user reads the code off the terminal and enters it on the provider's page.
        QByteArray output;
        // Output may come in pieces, so it is collected until a line end appears. The wait also
        // ends when the program stops, so an early exit fails at the text check below instead of
        // using up the 30 s.
        QVERIFY(QTest::qWaitFor(
            [&] {
                output += program.readAllStandardOutput();
                return output.contains('\n') || program.state() == QProcess::NotRunning;
            },
            30000));
        const QString told = QString::fromUtf8(output).trimmed();
        QVERIFY2(told.startsWith(QStringLiteral("To sign in to SOTA, open ") + provider.issuer() +
                                 QStringLiteral("/device")),
                 qPrintable(told));
        // The program is still running and polling at this point; entering the code is what lets
        // it finish.
        provider.enterDeviceCode(told.section(QStringLiteral("enter the code "), 1).trimmed());

        QVERIFY(program.waitForFinished(60000));
        // Adds to what was read before, since reading takes the text out of the process's buffer.
        output += program.readAllStandardOutput();
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(output.contains("Signed in to SOTA as G4TST"), output.constData());

        // Without a secret store the sign-in is kept scrambled in the owner-only settings file.
        const QByteArray settings = folder.read(QStringLiteral("Tarnlight.INI"));
        QVERIFY(settings.contains("SOTARefreshToken="));
        // Writing the token must keep the setting that was in the file before.
        QVERIFY(settings.contains("SOTAClientID=tarnlight-test"));
        QCOMPARE(QFile::permissions(folder.file(QStringLiteral("Tarnlight.INI"))) &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // No settings file is written here, so the client id is unset. The program must end by itself
    // with code 1 and name the section and key on standard output.
    void signIn_withoutClientId_saysWhereToSetIt() {
        TempAppFolder folder;
        QProcess program;
        program.setProcessEnvironment(TerminalEnvironment(folder));
        program.start(QStringLiteral(TARNLIGHT_PROGRAM), {QStringLiteral("--sign-in")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 1);
        const QByteArray output = program.readAllStandardOutput();
        QVERIFY2(output.contains("No SOTA client id is set.") && output.contains("[Gateway] SOTAClientID"),
                 output.constData());
    }
};

QTEST_GUILESS_MAIN(TestTerminalSignIn)
#include "TestTerminalSignIn.moc"
