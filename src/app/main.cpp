#include "settings/KeychainPasswordStore.h"
#include "shell/TerminalSignIn.h"
#include "ui/frmTarnlight.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>

namespace {
// "tarnlight --sign-in": no window, only the terminal.
int SignInOnTerminal(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarnlight"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnlight"));
    tarnlight::KeychainPasswordStore passwords;
    return tarnlight::RunTerminalSignIn(passwords, [](const QString& line) {
        std::fputs(qPrintable(line + u'\n'), stdout);
        std::fflush(stdout);
    });
}
} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (tarnlight::IsSignInCommand(arguments))
        return SignInOnTerminal(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnlight"));
    QApplication::setOrganizationName(QStringLiteral("Tarnlight"));
    // Lets the desktop match the window to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarnlight"));
    tarnlight::frmTarnlight window;
    // The start-up delay is read from the command line as one text.
    window.Start(QApplication::arguments().mid(1).join(QLatin1Char(' ')));
    return QApplication::exec();
}
