// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

// Exit codes of the program without a window, beside 0 (stopped by SIGTERM or SIGINT, or the
// command done). Each failure is told in one line on standard error.
enum ExitCode {
    ExitFailed = 1,         // the command did not succeed (a failed login test, nothing to reload)
    ExitUsage = 2,          // the command line makes no sense
    ExitCannotStart = 3,    // the folder cannot be written or the settings cannot be loaded
    ExitAlreadyRunning = 4, // another Tarnlight runs on the same folder
};

// `tarnlight --headless`: the whole check cycle with no window, no display and no sounds, on the
// same folder and settings as the window. Runs until SIGTERM or SIGINT, which finish the pass
// under way and then unload as closing the window does; SIGHUP reloads the settings and callsign
// lists between passes. Needs a QCoreApplication. The start-up delay text is as for the window.
int RunHeadless(const QString& delayText);

// `tarnlight --test-login`: the login test of the gateway tab, told on standard error; 0 when the
// login was accepted.
int RunTestLogin();

// `tarnlight --reload`: sends SIGHUP to the Tarnlight running without a window on the folder.
int RunReload();

} // namespace tarnlight
