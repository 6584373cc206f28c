#pragma once

#include <QString>

namespace tarnlight {

// The delay in seconds before the first internet connection, from the command line: "DELAY="
// followed by a number of seconds, or a bare number, in any letter case; 0 for anything that reads
// as no number.
float InitDelayFromCommandLine(const QString& commandLine);

} // namespace tarnlight
