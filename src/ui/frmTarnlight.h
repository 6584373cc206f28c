#pragma once

#include <QMainWindow>

namespace tarnlight {

// The main window.
class frmTarnlight : public QMainWindow {
    Q_OBJECT

public:
    explicit frmTarnlight(QWidget* parent = nullptr);
};

} // namespace tarnlight
