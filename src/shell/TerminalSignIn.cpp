// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TerminalSignIn.h"

#include "settings/Controls.h"
#include "settings/HiddenSettings.h"
#include "settings/SettingsCatalogue.h"
#include "signon/SotaSignOn.h"
#include "util/AppFolder.h"

namespace tarnlight {

namespace {
// Each request to the provider may take this long.
constexpr int RequestTimeoutSeconds = 30;
} // namespace

// Matches the whole argument with its case, at any position in the list; "--sign-in=x" does not
// count.
bool IsSignInCommand(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--sign-in"));
}

// Blocks until the sign-in has ended. The order matters: the settings supply the client id and
// address that Configure needs, and the device sign-in runs on what Configure set up.
int RunTerminalSignIn(PasswordStore& passwords, const std::function<void(const QString&)>& say) {
    const QString settingsPath = AppFilePath(SettingsFileName);
    Controls controls;
    HiddenSettings hidden;
    QString errorText;
    LoadSettings(settingsPath, controls, hidden, passwords, errorText);
    SotaSignOn signOn(passwords);
    // The client id is trimmed, so stray blanks in the settings do not reach the sign-on. Only a
    // failure here gets the hint about setting the id.
    if (!signOn.Configure(hidden.prvURLSOTASSO, controls.txtSOTAClientID.value().trimmed(), settingsPath,
                          RequestTimeoutSeconds, errorText)) {
        say(errorText + QStringLiteral(" Set the SOTA Client ID on the RBN Gateway tab, or in Tarnlight.INI "
                                       "([Gateway] SOTAClientID)."));
        return 1;
    }
    if (!signOn.SignInOnDevice(say, errorText)) {
        say(errorText);
        return 1;
    }
    say(signOn.StatusText() + QStringLiteral(". The gateway posts under this sign-in from its next start."));
    return 0;
}

} // namespace tarnlight
