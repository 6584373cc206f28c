// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarnlight {

constexpr int VersionMajor = TARNLIGHT_VERSION_MAJOR;
constexpr int VersionMinor = TARNLIGHT_VERSION_MINOR;

// The major version, the locale's decimal separator and the minor version as two digits ("2.03").
QString GetVersionText();

// "Tarnlight v" and the version text, as the window's program label shows it.
QString GetProgramTitle();

// "Tarnlight/<version> (<callsign>)", the name every request of the program goes out under: the
// version as the window shows it, with a point whatever the locale (the header is read by
// machines), and without the brackets when no callsign is set. Of the callsign only printable
// ASCII without blanks and brackets is kept.
QString UserAgent(const QString& callsign);

// The callsign the program's requests name; the shell sets it from the settings before each pass.
void SetUserAgentCallsign(const QString& callsign);
// UserAgent of the callsign set last.
QString ProgramUserAgent();

// The window's caption: the program title, the author, and a note when gateway mode is on.
QString GetWindowCaption(bool gatewayModeEnabled);

} // namespace tarnlight
