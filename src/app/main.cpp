#include "ui/frmTarnlight.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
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
