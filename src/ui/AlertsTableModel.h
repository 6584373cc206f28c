// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "alerts/AlertsTable.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

namespace tarnlight {

// The alerts as a table, one row per alert (see AlertRow). A new set of rows keeps the rows of
// the alerts that stay, so a sorted, scrolled view with a selection keeps all three: only the
// rows of alerts that went are removed, rows that changed are updated, and new ones are added
// at the end.
class AlertsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Time, Activator, Summit, Name, Points, FrequenciesAndModes, Comment, Origin, ColumnCount };
    // What a column sorts by.
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<AlertRow>& rows);
    const AlertRow& row(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<AlertRow> m_rows;
};

// The alerts table as the user sorts it, narrowed to the alerts whose station or summit holds the
// search text (in any case).
class AlertsFilterModel : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit AlertsFilterModel(QObject* parent = nullptr);
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_search;
};

} // namespace tarnlight
