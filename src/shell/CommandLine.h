// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tarnlight {

// The delay in seconds before the first internet connection, from the command line: "DELAY="
// followed by a number of seconds, or a bare number, in any letter case; 0 for anything that reads
// as no number.
float InitDelayFromCommandLine(const QString& commandLine);

// What the program was asked to do. Arguments that begin with "--" are options; the others,
// joined by blanks, are the start-up delay text.
struct CommandLineOptions {
    bool headless = false;  // --headless: run the check cycle without a window
    bool testLogin = false; // --test-login: test the Sotawatch login, then stop
    bool reload = false;    // --reload: ask the instance running on the folder to reload
    bool help = false;      // --help
    QString delayText;
    // Why the arguments make no sense (an unknown option, two actions); empty when they do.
    QString error;
};

// Reads the program's arguments (without the program's own name).
CommandLineOptions ParseCommandLine(const QStringList& arguments);

// The usage text of the options, one option per line.
QString CommandLineUsage();

} // namespace tarnlight
