// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

class Controls;
class MonitorView;
class PasswordStore;
struct HiddenSettings;

// The settings file's name in the application folder.
inline const QString SettingsFileName = QStringLiteral("Tarnlight.INI");

// The INI key, in section "Gateway", of the Sotawatch password.
inline const QString SotawatchPasswordKey = QStringLiteral("SotawatchPassword");

// The secret store's key of the Sotawatch password that belongs to the settings file at
// settingsPath: each application folder has its own, so that one folder never reads, replaces or
// clears another's password.
QString SotawatchPasswordStoreKey(const QString& settingsPath);

// Closes the settings file to everyone but its owner, creating it when it is not there yet, before
// a secret is kept in it. The owner's own rights stay as they are: a file the user made read-only
// stays read-only.
void MakeOwnerOnly(const QString& path);

// Reads the settings file at path into the controls and the hidden settings. A missing file
// changes nothing. The first value a control rejects (a check box value other than 0, 1 or 2, a
// number too large for its setting) ends loading: the keys read before it keep their new values,
// the option groups are not applied, the failure's number is returned with its description in
// errString, and the file is copied to "<path>.<yyyyMMdd-HHmmss>.bak" (a copy already there is
// never replaced). -1 otherwise. A hidden number that is no number or too large is ignored: the
// setting keeps its built-in value, the event log names the key, and loading goes on. The Sotawatch
// password comes from the INI file when it holds one (written there while no secret store
// answered), else from the secret store; it is read even when loading ended early.
int LoadSettings(const QString& path, Controls& controls, HiddenSettings& hidden, PasswordStore& passwords,
                 QString& errString);

// What loading always leaves on the gateway tab, whatever the file says: the "my spots" box is
// out of use (hidden, disabled and unchecked in the controls), the "all spots" box shown and
// enabled. The window calls it right after LoadSettings.
void ShowGatewayBoxesAfterLoading(MonitorView& view);

// Writes the controls' settings to the settings file at path, all in one atomic rewrite of the
// file; hidden keys are left as they are in the file. The Sotawatch password goes to the secret
// store, and the file holds none; without a store it is kept scrambled in the file, which is then
// made readable by its owner only, and the event log says so once. A minutes box whose number does
// not fit 32 bits is stored as the nearer end. -1 on success, else the failure's number with its
// description (naming the file and the reason) in errString and in one event-log line; the file is
// then as it was.
int SaveSettings(const QString& path, const Controls& controls, PasswordStore& passwords, QString& errString);

// The check of txtSecondsBetweenChecks when the user leaves it. A rounded value outside 3 to 60 is
// refused with a message and the box is set back to currentPeriodSeconds (false). Otherwise true
// with the value in newPeriodSeconds; the caller restarts the check timer with it.
bool ValidateSecondsBetweenChecks(Controls& controls, MonitorView& view, int currentPeriodSeconds,
                                  int& newPeriodSeconds);

// The check of txtDuplicateSpotFilteringPeriod when the user leaves it: below 1 minute (rounded)
// gives a message; the text stays as entered.
void ValidateDuplicateSpotFilteringPeriod(const Controls& controls, MonitorView& view);

} // namespace tarnlight
