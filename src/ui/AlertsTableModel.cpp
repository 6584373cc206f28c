// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AlertsTableModel.h"

#include <QGuiApplication>
#include <QPalette>

namespace tarnlight {

// A fresh list of alerts is merged by key into the rows already held, and the views are told of
// each difference, not of a reset. The order of the steps matters: removals come first, so that
// each row left has a counterpart in the fresh list, then updates in place, then additions at the
// end. Rows here thus stand in the order they arrived; the filter model on top does the sorting,
// by values given under a role of their own, and the search.
void AlertsTableModel::setRows(const QList<AlertRow>& rows) {
    QHash<QString, qsizetype> next;
    next.reserve(rows.size());
    // Two rows under one key: the first one counts.
    for (qsizetype at = rows.size() - 1; at >= 0; --at)
        next.insert(rows.at(at).key, at);

    // The rows of alerts that went, removed a run at a time from the end.
    for (int at = static_cast<int>(m_rows.size()) - 1; at >= 0;) {
        if (next.contains(m_rows.at(at).key)) {
            --at;
            continue;
        }
        // Neighbouring rows that went are gathered into one removal. With A, B, C, D shown and
        // only A and D in the fresh list, D stays, rows 1 to 2 go together, and the walk goes on
        // at 0. Going from the end keeps the lower row numbers valid.
        int first = at;
        while (first > 0 && !next.contains(m_rows.at(first - 1).key))
            --first;
        beginRemoveRows(QModelIndex(), first, at);
        m_rows.remove(first, at - first + 1);
        endRemoveRows();
        at = first - 1;
    }

    // The rows that stay take their new values in place; the rest are new.
    QHash<QString, qsizetype> kept;
    kept.reserve(m_rows.size());
    int firstChanged = -1;
    int lastChanged = -1;
    for (qsizetype at = 0; at < m_rows.size(); ++at) {
        AlertRow& shown = m_rows[at];
        kept.insert(shown.key, at);
        // The lookup cannot miss, because the rows whose key is not in the fresh list were removed
        // above. A miss would give 0 and silently copy the first row.
        const AlertRow& fresh = rows.at(next.value(shown.key));
        if (shown == fresh)
            continue;
        shown = fresh;
        firstChanged = firstChanged < 0 ? static_cast<int>(at) : firstChanged;
        lastChanged = static_cast<int>(at);
    }
    // One signal spans from the first changed row to the last: if rows 2 and 7 changed, 2 to 7 are
    // announced, unchanged ones included.
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged, 0), index(lastChanged, ColumnCount - 1));

    QList<AlertRow> added;
    for (const AlertRow& row : rows) {
        if (kept.contains(row.key))
            continue;
        // Noting the key at once drops a later row under the same key. The -1 is a filler, as only
        // the presence of a key is asked.
        kept.insert(row.key, -1);
        added.append(row);
    }
    if (added.isEmpty())
        return;
    // Both ends are inclusive: two rows added to five are 5 to 6. With nothing added the range
    // would run backwards, hence the return above.
    beginInsertRows(QModelIndex(), static_cast<int>(m_rows.size()), static_cast<int>(m_rows.size() + added.size() - 1));
    m_rows.append(added);
    endInsertRows();
}

int AlertsTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, which would be a cell, has no rows below it.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int AlertsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AlertsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const AlertRow& row = m_rows.at(index.row());
    switch (role) {
    // Showing and sorting share the values of the columns except Time and Points, which sort by
    // something other than their text.
    case Qt::DisplayRole:
    case SortRole:
        switch (index.column()) {
        case Time:
            return role == SortRole ? QVariant(row.order) : QVariant(row.time);
        case Activator:
            return row.station;
        case Summit:
            return row.summit;
        case Name:
            return row.summitName;
        case Points:
            // Points sort as a number; as text, "10" would come before "8".
            return role == SortRole ? QVariant(int(row.points)) : QVariant(QString::number(row.points));
        case FrequenciesAndModes:
            return row.frequencyModes;
        case Comment:
            return row.comment;
        case Origin:
            return AlertOriginText(row.origin);
        }
        break;
    case Qt::ToolTipRole:
        // In the Comment column the full comment wins over the note on a past alert, as the cell
        // may show it cut short.
        if (index.column() == Comment && !row.comment.isEmpty())
            return row.comment;
        if (row.past)
            return tr("The alert time has passed");
        break;
    case Qt::ForegroundRole:
        // The colour is read from the palette at each call, so it follows a change of the
        // application's colours.
        if (row.past)
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Points)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    }
    return QVariant();
}

QVariant AlertsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions and tips stand in the order of the Column enum. They are only marked for
    // translation here and translated when asked for, since a static array is filled once.
    static const char* const captions[ColumnCount] = {QT_TR_NOOP("Time (UTC)"), QT_TR_NOOP("Activator"),
                                                      QT_TR_NOOP("Summit"),     QT_TR_NOOP("Name"),
                                                      QT_TR_NOOP("Points"),     QT_TR_NOOP("Frequencies and Modes"),
                                                      QT_TR_NOOP("Comment"),    QT_TR_NOOP("Source")};
    static const char* const tips[ColumnCount] = {
        QT_TR_NOOP("When the activation is announced for; past alerts of the last hour are greyed"),
        QT_TR_NOOP("The activator's callsign"),
        QT_TR_NOOP("The summit reference"),
        QT_TR_NOOP("The summit's name"),
        QT_TR_NOOP("The summit's points"),
        QT_TR_NOOP("The frequencies and modes the activator announced"),
        QT_TR_NOOP("The activator's comment"),
        QT_TR_NOOP("Where the alert came from: Sotawatch, a self-spot, or Sotawatch with the activator's own "
                   "matching windows (Modified)")};
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    if (role == Qt::DisplayRole)
        return tr(captions[section]);
    if (role == Qt::ToolTipRole)
        return tr(tips[section]);
    return QVariant();
}

AlertsFilterModel::AlertsFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(AlertsTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // Rows that setRows updates or appends are sorted and filtered again without a further call.
    setDynamicSortFilter(true);
}

void AlertsFilterModel::setSearchText(const QString& text) {
    const QString search = text.trimmed();
    // Spaces at the ends do not count, so typing one after a word does not filter again.
    if (search == m_search)
        return;
    m_search = search;
    // This makes filterAcceptsRow run again, so the new text must already be stored.
    invalidateFilter();
}

bool AlertsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (m_search.isEmpty())
        return true;
    // The cast is unchecked: the source has to be an AlertsTableModel. The row number is the
    // source's own, so it needs no mapping.
    const auto* alerts = static_cast<const AlertsTableModel*>(sourceModel());
    const AlertRow& row = alerts->row(sourceRow);
    return row.station.contains(m_search, Qt::CaseInsensitive) || row.summit.contains(m_search, Qt::CaseInsensitive);
}

} // namespace tarnlight
