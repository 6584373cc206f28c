// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/KeychainPasswordStore.h"
#include "shell/CommandLine.h"
#include "shell/Headless.h"
#include "shell/InstanceLock.h"
#include "shell/TerminalSignIn.h"
#include "ui/frmTarnlight.h"
#include "util/AppFolder.h"
#include "util/FileWriter.h"
#include "util/StallProbe.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>
#include <memory>

namespace {

// The names that make the per-user folder, the same with a window or without.
void NameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tarnlight"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnlight"));
}

// The stall probe, when TARNLIGHT_STALL_LOG names its file (see StallProbe).
std::unique_ptr<tarnlight::StallProbe> StallProbeWhenAsked() {
    const QString path = qEnvironmentVariable(tarnlight::StallProbe::EnvironmentVariable);
    return path.isEmpty() ? nullptr : std::make_unique<tarnlight::StallProbe>(path);
}

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// The commands that need no window: no display, no platform plug-in, no widget.
int RunWithoutWindow(int argc, char* argv[], const tarnlight::CommandLineOptions& options) {
    using namespace tarnlight;
    QCoreApplication app(argc, argv);
    NameApplication();
    if (!options.error.isEmpty() || options.help) {
        std::fputs(qPrintable((options.error.isEmpty() ? QString() : options.error + u'\n') + CommandLineUsage()),
                   options.help ? stdout : stderr);
        return options.help ? 0 : ExitUsage;
    }
    if (options.testLogin)
        return RunTestLogin();
    if (options.reload)
        return RunReload();
    const auto probe = StallProbeWhenAsked();
    return RunHeadless(options.delayText);
}

// "tarnlight --sign-in": signs in to SOTA on the terminal, without a window.
int SignInOnTerminal(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    NameApplication();
    tarnlight::KeychainPasswordStore passwords;
    return tarnlight::RunTerminalSignIn(passwords, [](const QString& line) {
        std::fputs(qPrintable(line + u'\n'), stdout);
        std::fflush(stdout);
    });
}

int RunWindow(int argc, char* argv[]) {
    using namespace tarnlight;
    QApplication app(argc, argv);
    NameApplication();
    // Lets the desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarnlight"));
    // A folder where no lock file can be made is no reason to refuse the window; the event log
    // and the settings then fail as they did before.
    InstanceLock lock(AppFolder());
    const FileWritesFinishedBeforeUnlock finished;
    if (!lock.Acquire(false)) {
        std::fputs(qPrintable(lock.Reason() + u'\n'), stderr);
        if (lock.HeldElsewhere()) {
            QMessageBox::critical(nullptr, QStringLiteral("Tarnlight"), lock.Reason());
            return ExitAlreadyRunning;
        }
    }
    const auto probe = StallProbeWhenAsked();
    frmTarnlight window;
    // The start-up delay is read from the command line as one text (Qt's own options taken out).
    window.Start(ParseCommandLine(QApplication::arguments().mid(1)).delayText);
    return QApplication::exec();
}

int Run(int argc, char* argv[]) {
    if (tarnlight::IsSignInCommand(Arguments(argc, argv)))
        return SignInOnTerminal(argc, argv);
    const tarnlight::CommandLineOptions options = tarnlight::ParseCommandLine(Arguments(argc, argv));
    if (options.headless || options.testLogin || options.reload || options.help || !options.error.isEmpty())
        return RunWithoutWindow(argc, argv, options);
    return RunWindow(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    const int exitCode = Run(argc, argv);
    // However the run ended (the window closed, a stop signal, the menu, the headless mode's end),
    // the log lines still queued go to disk before the process does.
    tarnlight::FinishFileWrites();
    return exitCode;
}
