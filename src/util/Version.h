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

// The window's caption: the program title, the author, and a note when gateway mode is on.
QString GetWindowCaption(bool gatewayModeEnabled);

} // namespace tarnlight
