// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GatewayDecisionsView.h"

#include "gateway/GatewayDecisions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnlight {

namespace {
// Turns the gateway's decision lines into rows of a tree and hides the rows whose station does not
// match the filter box. A line that parses becomes a row and is tested against the box at once;
// typing in the box only tests the existing rows again. Hidden rows stay in the tree and count
// towards its limit, so clearing the box brings them back. The column numbers index the header
// labels and the texts of a row alike, so all three must keep the same order.
enum Column { TimeColumn, StationColumn, FrequencyColumn, VerdictColumn, RuleColumn };
} // namespace

GatewayDecisionsView::GatewayDecisionsView(QWidget* parent)
    : QGroupBox(tr("Gateway Decisions"), parent), m_station(new QLineEdit), m_decisions(new QTreeWidget) {
    setObjectName(QStringLiteral("fraGatewayDecisions"));
    setToolTip(tr("Why each alert-matched spot was sent or not: the last %1 decisions of the gateway, newest first.")
                   .arg(RecentGatewayDecisions));

    auto* label = new QLabel(tr("Show Station:"));
    m_station->setObjectName(QStringLiteral("txtGatewayDecisionsStation"));
    m_station->setToolTip(tr("Shows only the decisions about stations whose callsign contains this text; empty "
                             "shows all."));
    m_station->setClearButtonEnabled(true);
    m_station->setMaximumWidth(160);
    label->setBuddy(m_station);

    m_decisions->setObjectName(QStringLiteral("lstGatewayDecisions"));
    m_decisions->setToolTip(tr("Each decision with the rule that made it; point at a line for its details."));
    m_decisions->setHeaderLabels({tr("Time (UTC)"), tr("Station"), tr("kHz"), tr("Verdict"), tr("Rule")});
    m_decisions->setRootIsDecorated(false);
    m_decisions->setUniformRowHeights(true);
    m_decisions->setMinimumHeight(160);
    m_decisions->header()->setStretchLastSection(true);
    // The rule is left out: as the last section it stretches over the width that remains.
    for (const int column : {TimeColumn, StationColumn, FrequencyColumn, VerdictColumn})
        m_decisions->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    auto* filter = new QHBoxLayout;
    filter->addWidget(label);
    filter->addWidget(m_station);
    filter->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filter);
    layout->addWidget(m_decisions);

    connect(m_station, &QLineEdit::textChanged, this, &GatewayDecisionsView::applyFilter);
}

void GatewayDecisionsView::AddDecisionLine(const QString& line) {
    GatewayDecision decision;
    if (!ReadGatewayDecisionLine(line, decision))
        return;
    auto* row =
        new QTreeWidgetItem(QStringList{decision.utcTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                        decision.station, decision.frequencyKHz, decision.verdict, decision.rule});
    // A tooltip belongs to a single column, so each one gets the detail; the loop relies on the
    // enum running without gaps from time to rule.
    for (int column = TimeColumn; column <= RuleColumn; ++column)
        row->setToolTip(column, decision.detail);
    row->setTextAlignment(FrequencyColumn, Qt::AlignRight | Qt::AlignVCenter);
    m_decisions->insertTopLevelItem(0, row);
    // Hiding an item has no effect until it is in a tree, so this must follow the insertion.
    row->setHidden(!isShown(decision.station));
    // New rows enter at index 0, so the last is the oldest. Taking an item out passes its
    // ownership to the caller, hence the delete.
    while (m_decisions->topLevelItemCount() > RecentGatewayDecisions)
        delete m_decisions->takeTopLevelItem(m_decisions->topLevelItemCount() - 1);
}

void GatewayDecisionsView::applyFilter() {
    for (int i = 0; i < m_decisions->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = m_decisions->topLevelItem(i);
        row->setHidden(!isShown(row->text(StationColumn)));
    }
}

bool GatewayDecisionsView::isShown(const QString& station) const {
    // Blanks around the text do not count: " g4 " finds "G4ABC", and blanks alone show every row.
    const QString wanted = m_station->text().trimmed();
    return wanted.isEmpty() || station.contains(wanted, Qt::CaseInsensitive);
}

} // namespace tarnlight
