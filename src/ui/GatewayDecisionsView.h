// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QLineEdit;
class QTreeWidget;

namespace tarnlight {

// The gateway's recent decisions, newest first, as its decision lines tell them: the time, the
// station, the frequency, the verdict and the rule that decided, with the line's detail as the
// tooltip of its row. A station typed into the filter box shows only the decisions about stations
// whose callsign holds it.
class GatewayDecisionsView : public QGroupBox {
public:
    explicit GatewayDecisionsView(QWidget* parent = nullptr);

    // Shows a decision line at the top; the oldest row beyond RecentGatewayDecisions goes. Other
    // lines are ignored.
    void AddDecisionLine(const QString& line);

private:
    void applyFilter();
    bool isShown(const QString& station) const;

    QLineEdit* m_station;
    QTreeWidget* m_decisions;
};

} // namespace tarnlight
