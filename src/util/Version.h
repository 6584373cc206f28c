#pragma once

#include <QString>

namespace tarnlight {

constexpr int VersionMajor = TARNLIGHT_VERSION_MAJOR;
constexpr int VersionMinor = TARNLIGHT_VERSION_MINOR;

// The major version, the locale's decimal separator and the minor version as two digits ("2.03").
QString GetVersionText();

} // namespace tarnlight
