#include "ui/frmTarnlight.h"

namespace tarnlight {

frmTarnlight::frmTarnlight(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tarnlight"));
    resize(900, 600);
}

} // namespace tarnlight
