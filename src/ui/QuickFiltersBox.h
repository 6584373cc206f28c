// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Controls.h"
#include "spots/QuickFilters.h"

#include <QGroupBox>
#include <QList>

class QGridLayout;
class QLabel;
class QToolButton;

namespace tarnlight {

// The Spots tab's quick filters: a toggle for each band and for each mode group, and the "Show
// RBN spots" box. The toggles write the display filter's band and mode patterns, the boxes the
// Settings tab edits, and show what those boxes hold whenever they change; a pattern list the
// toggles cannot show is left as it is, its toggles greyed and marked "custom". Narrowing a
// filter while display filtering is off turns it on, so that the click has its effect.
class QuickFiltersBox : public QGroupBox {
    Q_OBJECT

public:
    QuickFiltersBox(Controls& controls, QWidget* parent = nullptr);

private:
    struct Row {
        Controls::Text* patterns;
        const QList<QuickFilterToggle>* toggles;
        QList<QToolButton*> buttons;
        QLabel* custom;
    };
    void addRow(int line, Row& row, const QString& caption, const QString& objectPrefix, const QString& what);
    void showPatterns(Row& row);
    void toggled(Row& row, QToolButton* button);

    Controls& m_controls;
    Row m_bands;
    Row m_modes;
    QGridLayout* m_grid;
};

} // namespace tarnlight
