// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include "util/NumberHelpers.h"

namespace tarnlight {

// Turns the program's arguments into a set of options and a start-up delay. ParseCommandLine
// separates the "--" options from the rest and joins the rest into delayText, the kind of text
// this function reads as seconds. Errors are returned as text in the result, so the caller decides
// how to report them.
float InitDelayFromCommandLine(const QString& commandLine) {
    static const QString keyword = QStringLiteral("DELAY=");
    const QString line = commandLine.trimmed().toUpper();
    if (line.isEmpty())
        return 0;
    // " delay= 12 " has become "DELAY= 12" by now; the part after the keyword is trimmed again and
    // gives 12.
    if (line.startsWith(keyword))
        return static_cast<float>(SafeVal(line.mid(keyword.size()).trimmed()));
    return static_cast<float>(SafeVal(line));
}

CommandLineOptions ParseCommandLine(const QStringList& arguments) {
    CommandLineOptions options;
    QStringList delay;
    for (const QString& argument : arguments) {
        // Only a double dash marks an option, so "-5" counts as delay text. After an unknown
        // option the loop goes on, so a later --help is still seen, but only the first unknown one
        // is reported.
        if (!argument.startsWith(QStringLiteral("--")))
            delay.append(argument);
        else if (argument == QStringLiteral("--headless"))
            options.headless = true;
        else if (argument == QStringLiteral("--test-login"))
            options.testLogin = true;
        else if (argument == QStringLiteral("--reload"))
            options.reload = true;
        else if (argument == QStringLiteral("--help"))
            options.help = true;
        else if (options.error.isEmpty())
            options.error = QStringLiteral("Unknown option ") + argument;
    }
    // The blank keeps separate arguments apart: "DELAY=" and "5" become "DELAY= 5", which still
    // reads as 5.
    options.delayText = delay.join(u' ');
    // Each flag counts as 0 or 1, so a sum of 2 or more means conflicting actions. Repeating one
    // option is no conflict, and --help is not counted.
    if (options.error.isEmpty() && int(options.headless) + int(options.testLogin) + int(options.reload) > 1)
        options.error = QStringLiteral("Only one of --headless, --test-login and --reload can be given");
    return options;
}

QString CommandLineUsage() {
    return QStringLiteral("Usage: tarnlight [--headless | --test-login | --reload] [DELAY=seconds]\n"
                          "  (none)        open the window\n"
                          "  --headless    run the check cycle without a window, until SIGTERM or SIGINT; "
                          "SIGHUP reloads the settings and lists\n"
                          "  --test-login  test the Sotawatch login of Tarnlight.INI and stop\n"
                          "  --reload      ask the Tarnlight running without a window on this folder to reload "
                          "its settings and lists\n"
                          "  DELAY=n       wait n seconds before the first connection\n");
}

} // namespace tarnlight
