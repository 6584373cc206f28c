// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/SOTAAlert.h"

#include <QWidget>

class QLineEdit;
class QTableView;

namespace tarnlight {

class AlertsFilterModel;
class AlertsTableModel;

// The Alerts tab: the alerts in a table, upcoming first and those of the last hour greyed, with a
// search box over station and summit. A double-click opens the summit's page; the context menu
// opens the summit's page or the activator's callsign lookup. Showing new alerts keeps the user's
// sort, scroll and selection.
class AlertsTab : public QWidget {
    Q_OBJECT

public:
    explicit AlertsTab(QWidget* parent = nullptr);

    // Shows the alerts as they are at the clock's time.
    void showAlerts(const AlertCollection& colAlerts);

    // The column widths as a comma list of pixels, and the sort as its column and "A" or "D"
    // (ascending, descending): what the window keeps between runs. A text that says nothing
    // usable leaves that part as it is.
    QString columnWidths() const;
    void setColumnWidths(const QString& widths);
    QString sort() const;
    void setSort(const QString& sort);

signals:
    // The user asked for the page of a summit or of a callsign.
    void pageRequested(const QString& summitOrCallsign);
    // The user changed the column widths or the sort.
    void layoutChangedByUser();

private:
    void showContextMenu(const QPoint& position);
    // The alert's value in a column of the table, at a row of what the table shows.
    QString shownValue(int row, int column) const;

    QLineEdit* m_search;
    QTableView* m_table;
    AlertsTableModel* m_model;
    AlertsFilterModel* m_filter;
};

} // namespace tarnlight
