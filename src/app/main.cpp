#include "ui/frmTarnlight.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnlight"));
    QApplication::setOrganizationName(QStringLiteral("Tarnlight"));
    tarnlight::frmTarnlight window;
    window.show();
    return QApplication::exec();
}
