// SPDX-License-Identifier: GPL-3.0-or-later
#include "gateway/GatewayControls.h"

#include "gateway/SpotSubmitter.h"
#include "settings/Controls.h"
#include "spots/AlertSounds.h"
#include "util/MonitorView.h"
#include "util/Version.h"

#include <exception>
#include <memory>

namespace tarnlight {

namespace {
// Carries out the gateway check box, the login test and the sound button of the settings window,
// reading the boxes from Controls and showing results through MonitorView. The check box and the
// login test both pass RequireLogin first, which shows the message itself, so the callers only
// have to stop or untick. The login test then sends a deliberately invalid spot through the given
// SpotSubmitter and judges the login by the kind of refusal that comes back.
const QString ApplicationTitle = QStringLiteral("Tarnlight");
// No station has this callsign: the Q prefixes are not given to stations.
const QString TestSpotStation = QStringLiteral("Q9TEST");

// While the login test awaits its answer: the busy pointer shows, and its button cannot start a
// second test.
class TestInProgress {
public:
    explicit TestInProgress(MonitorView& view) : m_view(view) {
        m_view.SetBusy(true);
        m_view.SetControlEnabled(QStringLiteral("cmdTestSotawatchLogin"), false);
    }
    // Undoes the constructor's steps in reverse order, also when the submission ends with an
    // exception.
    ~TestInProgress() {
        m_view.SetControlEnabled(QStringLiteral("cmdTestSotawatchLogin"), true);
        m_view.SetBusy(false);
    }
    // A copy would enable the button and clear the busy pointer while the first object is still
    // waiting.
    TestInProgress(const TestInProgress&) = delete;
    TestInProgress& operator=(const TestInProgress&) = delete;

private:
    MonitorView& m_view;
};

// Boxes holding nothing but blanks count as empty, in line with the trimmed values the login test
// sends.
bool HasLogin(const Controls& controls) {
    return !controls.txtSotawatchLogin.value().trimmed().isEmpty() &&
           !controls.txtSotawatchPassword.value().trimmed().isEmpty();
}

void ShowGatewayMessage(MonitorView& view, const QString& text,
                        MonitorView::Icon icon = MonitorView::Icon::Exclamation) {
    view.ShowMessage(ApplicationTitle, text, icon);
}

// Without a login the user is sent back to the first box of the account settings.
bool RequireLogin(const Controls& controls, MonitorView& view, const QString& action) {
    if (HasLogin(controls))
        return true;
    view.SetControlFocus(QStringLiteral("txtRBNCallsign"));
    // The action completes the sentence, as in "before enabling the gateway.", so callers pass it
    // without a full stop.
    ShowGatewayMessage(view, QStringLiteral("You must first enter both your Sotawatch Login and your Sotawatch "
                                            "Password before ") +
                                 action + u'.');
    return false;
}
} // namespace

void RBNSendAllSpotsToSotawatchClicked(Controls& controls, MonitorView& view, bool formLoading, QString& rbnCallsign) {
    // Values filled in while the settings load must not bring up a message or untick a stored
    // choice.
    if (!formLoading && Ticked(controls.chkRBNSendAllSpotsToSotawatch)) {
        rbnCallsign = controls.txtRBNCallsign.value().trimmed();
        if (!RequireLogin(controls, view, QStringLiteral("enabling the gateway")))
            controls.chkRBNSendAllSpotsToSotawatch = 0;
    }
    // Read after the check above, so a tick that was just taken back gives the caption for gateway
    // mode off.
    view.SetWindowTitle(GetWindowCaption(Ticked(controls.chkRBNSendAllSpotsToSotawatch)));
}

void TestSotawatchLogin(const Controls& controls, SpotSubmitter& submitter, MonitorView& view) {
    try {
        if (!RequireLogin(controls, view, QStringLiteral("testing the login")))
            return;
        // The station and summit are made up, so that the spot is refused even when the login is
        // good. The comment tells readers to ignore it, should it be accepted after all.
        auto spot = std::make_shared<Spot>();
        spot->Station = TestSpotStation;
        spot->FrequencyInMhz = 1.999f;
        spot->SummitDesignator = QStringLiteral("Z8/ZZ-999");
        spot->ModeString = QStringLiteral("PSK");
        spot->Comment = QStringLiteral("TESTING - Please Ignore");

        QString errString;
        int status = 0;
        {
            // The inner block ends this object's life before the switch, so the pointer is normal
            // and the button usable again by the time a message shows.
            const TestInProgress waiting(view);
            status = submitter.SendSpotToSotawatch(controls.txtSotawatchLogin.value().trimmed(),
                                                   controls.txtSotawatchPassword.value().trimmed(), spot, errString);
        }
        // The refused association is the good result here: it means the login was passed and only
        // the spot was turned down. Acceptance also proves the login, but is reported as a
        // surprise.
        switch (status) {
        case SubmissionBadLogin:
            ShowGatewayMessage(view, QStringLiteral("The Sotawatch login information is invalid, login failed."));
            break;
        case SubmissionInvalidAssociation:
            ShowGatewayMessage(view, QStringLiteral("Logged into Sotawatch successfully."),
                               MonitorView::Icon::Information);
            break;
        case SubmissionAccepted:
            ShowGatewayMessage(view, QStringLiteral("The Sotawatch login information is valid and the test spot with "
                                                    "bad data was accepted (not supposed to happen)!"));
            break;
        default:
            // Other statuses, such as a timeout or a missing sign-in, say nothing certain about
            // the login, so the number is shown with the submitter's error text if there is one.
            ShowGatewayMessage(view, QStringLiteral("Spotlite returned an unexpected response (") +
                                         QString::number(status) + u')' +
                                         (errString.isEmpty() ? QString() : QStringLiteral(": ") + errString));
        }
    } catch (const std::exception&) {
    }
}

void PlayGatewaySoundButton(const Controls& controls, SoundPlayer& player, MonitorView& view) {
    // A box with nothing but blanks counts as no file.
    const QString fileName = controls.txtGatewaySound.value().trimmed();
    if (fileName.isEmpty()) {
        view.ShowMessage(QStringLiteral("Play Gateway Sound"),
                         QStringLiteral("No gateway sound file has been specified."), MonitorView::Icon::Exclamation);
        return;
    }
    // PlaySoundFile needs a place for its text, which is not shown here.
    QString ignored;
    PlaySoundFile(fileName, false, ignored, player);
}

} // namespace tarnlight
