// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewayControls.h"
#include "gateway/SpotliteSubmitter.h"
#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "support/RecordingMonitorView.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SpotliteAnswers.h"
#include "support/TempAppFolder.h"
#include "support/TestHttpServer.h"
#include "util/Version.h"

#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

using Answer = TestHttpServer::Answer;
using Icon = MonitorView::Icon;

// Both types are used as test columns, which needs them known to Qt's type system.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(MonitorView::Icon)

namespace {
// The start shared by two refusals; each test adds its own ending, so the blank at the end is
// needed.
const QString NeedLogin = QStringLiteral("You must first enter both your Sotawatch Login and your Sotawatch Password "
                                         "before ");
} // namespace

// Drives the gateway controls without a window: the tests fill in Controls, call the function
// behind a control, and then look at what the recording view or sound player took down. The login
// test talks to a local HTTP server, so no spot leaves the machine.
class TestGatewayControls : public QObject {
    Q_OBJECT

private slots:
    void gatewayBox_needsTheLoginUnlessLoading_data() {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("refused");
        const QString login = QStringLiteral("G4XYZ"), password = QStringLiteral("pw");
        QTest::newRow("ticked with login and password") << false << 1 << login << password << false;
        QTest::newRow("ticked without password") << false << 1 << login << QString() << true;
        // Blanks alone count as no login.
        QTest::newRow("ticked with a login of blanks") << false << 1 << QStringLiteral("   ") << password << true;
        QTest::newRow("unticked without login") << false << 0 << QString() << QString() << false;
        // While settings are being loaded, a ticked box is taken as it is, with no check and no
        // message.
        QTest::newRow("ticked by loading without login") << true << 1 << QString() << QString() << false;
    }
    void gatewayBox_needsTheLoginUnlessLoading() {
        QFETCH(bool, loading);
        QFETCH(int, box);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, refused);
        Controls controls;
        RecordingMonitorView view;
        controls.txtSotawatchLogin = login;
        controls.txtSotawatchPassword = password;
        controls.txtRBNCallsign = QStringLiteral(" G4XYZ-1 ");
        controls.chkRBNSendAllSpotsToSotawatch = box;
        // A value that can't come from the controls, so it shows whether the call wrote to it.
        QString rbnCallsign = QStringLiteral("before");

        RBNSendAllSpotsToSotawatchClicked(controls, view, loading, rbnCallsign);

        // A refused tick is taken back. Ticked without a password, for example, the box returns to
        // 0, the title loses its gateway ending and one message appears.
        const bool enabled = box == 1 && !refused;
        QCOMPARE(controls.chkRBNSendAllSpotsToSotawatch.value(), enabled ? 1 : 0);
        QCOMPARE(view.windowTitle, GetWindowCaption(enabled));
        // Checked against the literal text too, since the line before would pass even if
        // GetWindowCaption were wrong.
        QCOMPARE(view.windowTitle.endsWith(QStringLiteral(" --- Gateway Mode Enabled")), enabled);
        QCOMPARE(view.messages.size(), refused ? 1 : 0);
        QCOMPARE(view.focused, refused ? QStringLiteral("txtRBNCallsign") : QString());
        // The callsign is taken over, without its blanks, whenever the box is ticked by hand, even
        // if the login is then refused. Loading and unticking leave it alone.
        QCOMPARE(rbnCallsign, !loading && box == 1 ? QStringLiteral("G4XYZ-1") : QStringLiteral("before"));
        if (refused) {
            QCOMPARE(view.messages.at(0).title, QStringLiteral("Tarnlight"));
            QCOMPARE(view.messages.at(0).text, NeedLogin + QStringLiteral("enabling the gateway."));
            QCOMPARE(view.messages.at(0).icon, Icon::Exclamation);
        }
    }

    void testLogin_showsWhatSpotliteSaid_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Icon>("icon");
        QTest::newRow("wrong password") << spotlite::Failed(spotlite::BadPassword)
                                        << QStringLiteral("The Sotawatch login information is invalid, login failed.")
                                        << Icon::Exclamation;
        // Counts as success: the test spot names an association that doesn't exist, so a complaint
        // about the association means the login got through.
        QTest::newRow("good login, association refused")
            << spotlite::Failed(spotlite::BadAssociation) << QStringLiteral("Logged into Sotawatch successfully.")
            << Icon::Information;
        // The page repeats the test spot, which is how it is known to be accepted. The login is
        // good, but the icon is still a warning.
        QTest::newRow("test spot accepted")
            << Answer::page("Q9TEST 1.999 psk TESTING - Please Ignore")
            << QStringLiteral("The Sotawatch login information is valid and the test spot with bad data was accepted "
                              "(not supposed to happen)!")
            << Icon::Exclamation;
        // The number in brackets is the submission status; its description follows where there is
        // one, as here but not in the next row.
        QTest::newRow("no answer in time")
            << Answer::hang()
            << QStringLiteral("Spotlite returned an unexpected response (-200): Spot sumission failed, "
                              "timeout.")
            << Icon::Exclamation;
        QTest::newRow("unrecognised page")
            << Answer::page("<html>Maintenance</html>")
            << QStringLiteral("Spotlite returned an unexpected response (-400)") << Icon::Exclamation;
    }
    void testLogin_showsWhatSpotliteSaid() {
        QFETCH(Answer, answer);
        QFETCH(QString, message);
        QFETCH(Icon, icon);
        TempAppFolder folder;
        TestHttpServer server;
        // Gives the row's answer to whatever is asked, so a wrong request shows up in the checks
        // below and not as a missing page.
        server.setHandler([answer](const TestHttpServer::Request&) { return answer; });
        HiddenSettings settings;
        settings.prvURLSpotliteSubmit = server.url(QString::fromLatin1(spotlite::Path));
        // The row without an answer waits this long, so it is kept to one second.
        settings.prvRBNConnectionTimeout = 1;
        SpotliteSubmitter submitter(settings);
        Controls controls;
        controls.txtSotawatchLogin = QStringLiteral(" G4XYZ ");
        controls.txtSotawatchPassword = QStringLiteral(" pw ");
        RecordingMonitorView view;

        // Starts as true so that the check after the call also fails if no request ever arrives.
        bool idleDuringTest = true;
        // Looks at the view at the moment the request reaches the server, in the middle of the
        // call. Only a disabled button together with a busy view counts as not idle.
        connect(&server, &TestHttpServer::requestReceived, this,
                [&] { idleDuringTest = view.isEnabled(QStringLiteral("cmdTestSotawatchLogin")) || !view.busy; });
        TestSotawatchLogin(controls, submitter, view);

        QVERIFY(!idleDuringTest);
        // The button must be usable again after every outcome, a timeout included.
        QVERIFY(view.isEnabled(QStringLiteral("cmdTestSotawatchLogin")));
        QCOMPARE(server.requests().size(), 1);
        // The whole body is compared, so field order and encoding count: hyphen and full stop are
        // escaped, a blank becomes %20 and not a plus, and SPOT! stays as it is. Login and
        // password have lost the blanks around them.
        QCOMPARE(server.requests().at(0).body,
                 QByteArray("actCallsign=Q9TEST&assoc=Z8&summit=ZZ%2D999&freq=1%2E999&mode=psk&callsign=G4XYZ"
                            "&password=pw&submit=SPOT!&comments=TESTING%20%2D%20Please%20Ignore"));
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages.at(0).title, QStringLiteral("Tarnlight"));
        QCOMPARE(view.messages.at(0).text, message);
        QCOMPARE(view.messages.at(0).icon, icon);
        QCOMPARE(view.busy, false);
    }

    void testLogin_withoutLoginSendsNothing() {
        TempAppFolder folder;
        TestHttpServer server;
        HiddenSettings settings;
        settings.prvURLSpotliteSubmit = server.url(QString::fromLatin1(spotlite::Path));
        SpotliteSubmitter submitter(settings);
        Controls controls;
        controls.txtSotawatchLogin = QStringLiteral("G4XYZ");
        // Only blanks, which must count as a missing password.
        controls.txtSotawatchPassword = QStringLiteral("  ");
        RecordingMonitorView view;

        TestSotawatchLogin(controls, submitter, view);

        // Counts connections and not requests, so even opening one without sending would fail.
        QCOMPARE(server.connections(), 0);
        QCOMPARE(view.focused, QStringLiteral("txtRBNCallsign"));
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages.at(0).text, NeedLogin + QStringLiteral("testing the login."));
    }

    void playGatewaySound_playsTheFileWithoutWaiting() {
        TempAppFolder folder;
        // The content doesn't matter, because the recording player makes no sound; the file only
        // has to exist.
        folder.write(QStringLiteral("ding.wav"), "RIFF");
        Controls controls;
        RecordingSoundPlayer player;
        RecordingMonitorView view;

        controls.txtGatewaySound = QStringLiteral(" ding.wav ");
        PlayGatewaySoundButton(controls, player, view);
        QCOMPARE(player.played.size(), 1);
        // The name is trimmed and, having no path, looked up in the application folder.
        QCOMPARE(player.played.at(0).path, folder.file(QStringLiteral("ding.wav")));
        // Waiting for the sound to end would hold up the window.
        QCOMPARE(player.played.at(0).waitUntilDone, false);

        // A missing file or a player that fails says nothing.
        player.failWith = 3;
        // The player notes the call even though it fails, which is why the count at the end is 2.
        PlayGatewaySoundButton(controls, player, view);
        controls.txtGatewaySound = QStringLiteral("missing.wav");
        PlayGatewaySoundButton(controls, player, view);
        QCOMPARE(view.messages.size(), 0);

        // Unlike a missing file, an empty name does bring up a message.
        controls.txtGatewaySound = QStringLiteral("   ");
        PlayGatewaySoundButton(controls, player, view);
        QCOMPARE(view.messages.size(), 1);
        QCOMPARE(view.messages.at(0).title, QStringLiteral("Play Gateway Sound"));
        QCOMPARE(view.messages.at(0).text, QStringLiteral("No gateway sound file has been specified."));
        // The good and the failing call reached the player; the missing file and the blank name
        // did not.
        QCOMPARE(player.played.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestGatewayControls)
#include "TestGatewayControls.moc"
