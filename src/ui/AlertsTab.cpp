// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AlertsTab.h"

#include "alerts/AlertsTable.h"
#include "ui/AlertsTableModel.h"
#include "util/Clock.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace tarnlight {

// Alerts reach the screen through a chain: the table model holds the rows, the filter model sorts
// and narrows them, and the view shows what the filter lets through. Row numbers that come from
// the view are therefore the filter's, and values are read back through the filter as well. Typing
// in the search box changes only the filter, while a double-click or a menu choice emits
// pageRequested and leaves the opening to whoever listens. Column widths and sort order live in
// the table's header, from which they are written out as short texts and into which such texts are
// read back.
AlertsTab::AlertsTab(QWidget* parent)
    : QWidget(parent), m_search(new QLineEdit), m_table(new QTableView), m_model(new AlertsTableModel(this)),
      m_filter(new AlertsFilterModel(this)) {
    setObjectName(QStringLiteral("TabAlerts"));
    m_search->setObjectName(QStringLiteral("txtAlertsSearch"));
    m_search->setPlaceholderText(tr("Search station or summit"));
    m_search->setToolTip(tr("Shows only the alerts whose activator or summit reference holds this text"));
    m_search->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(tr("Search:"));
    searchLabel->setBuddy(m_search);

    m_filter->setSourceModel(m_model);
    m_table->setObjectName(QStringLiteral("tblAlerts"));
    m_table->setToolTip(tr("The alerts of the activators: double-click a line to open its summit's page, or "
                           "right-click it for the activator's callsign lookup"));
    m_table->setModel(m_filter);
    m_table->setSortingEnabled(true);
    // Switching sorting on already sorts by whatever the header's mark stands at, so the wanted
    // start order, earliest alert first, is set after it.
    m_table->sortByColumn(AlertsTableModel::Time, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setAlternatingRowColors(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->verticalHeader()->hide();
    // Rows of one line each: their height is not measured row by row.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text plus 6 pixels. This fits because word wrap is off and a long text is cut
    // with an ellipsis.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Room for a usual value, and never less than the caption with its sort mark needs.
    const QFontMetrics values = m_table->fontMetrics();
    const QFontMetrics captions = header->fontMetrics();
    // The samples stand in the order of the Column enum. A column added there without a sample
    // here gets an empty text, which measures nothing, so its caption alone sets the width.
    const QString samples[AlertsTableModel::ColumnCount] = {QStringLiteral("0000-00-00 00:00"),
                                                            QStringLiteral("EA2/DL9ABC"),
                                                            QStringLiteral("EA2/NV-140"),
                                                            QStringLiteral("Mount Example Peak"),
                                                            QStringLiteral("10"),
                                                            QStringLiteral("7.032-cw, 14.062-cw"),
                                                            QString(28, u'x'),
                                                            QStringLiteral("Self-spot")};
    for (int column = 0; column < AlertsTableModel::ColumnCount; ++column) {
        const QString caption = m_model->headerData(column, Qt::Horizontal).toString();
        // The wider of the two wins: a sample of 14 pixels under a caption of 40 gives max(30, 72)
        // = 72, while a sample of 110 under the same caption gives 126.
        header->resizeSection(
            column, std::max(values.horizontalAdvance(samples[column]) + 16, captions.horizontalAdvance(caption) + 32));
    }

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);

    connect(m_search, &QLineEdit::textChanged, m_filter, &AlertsFilterModel::setSearchText);
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Only the row of the clicked cell matters, so a double-click in any column opens the
        // summit. An alert without a summit emits nothing.
        if (const QString summit = shownValue(index.row(), AlertsTableModel::Summit); !summit.isEmpty())
            emit pageRequested(summit);
    });
    connect(m_table, &QWidget::customContextMenuRequested, this, &AlertsTab::showContextMenu);
    // Both header signals are connected last, so the sizing and sorting done above do not count as
    // a change of layout.
    connect(header, &QHeaderView::sectionResized, this, [this] { emit layoutChangedByUser(); });
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { emit layoutChangedByUser(); });
}

void AlertsTab::showAlerts(const AlertCollection& colAlerts) {
    // Whether an alert is past is stored in its row, so a row's greying changes only when this
    // runs again with a later time.
    m_model->setRows(AlertRowsOf(colAlerts, clock().UTCNow()));
}

QString AlertsTab::shownValue(int row, int column) const {
    // The index is asked of the filter, not of the model, whose rows stand in another order. A row
    // or column out of range gives an invalid index and so an empty text.
    return m_filter->index(row, column).data().toString();
}

void AlertsTab::showContextMenu(const QPoint& position) {
    // The position is in the viewport's coordinates, which is what indexAt expects. A click below
    // the last row finds no index, and no menu opens.
    const QModelIndex index = m_table->indexAt(position);
    if (!index.isValid())
        return;
    // Both texts are copied before the menu opens. The menu runs its own event loop, in which new
    // alerts may move or remove the row, and the actions must still mean the alert that was
    // clicked.
    const QString summit = shownValue(index.row(), AlertsTableModel::Summit);
    const QString station = shownValue(index.row(), AlertsTableModel::Activator);
    QMenu menu(this);
    QAction* summitPage =
        menu.addAction(tr("Open the Summit's Page"), this, [this, summit] { emit pageRequested(summit); });
    summitPage->setEnabled(!summit.isEmpty());
    QAction* lookup =
        menu.addAction(tr("Look Up the Activator's Callsign"), this, [this, station] { emit pageRequested(station); });
    lookup->setEnabled(!station.isEmpty());
    // The call returns once the menu has closed, so the menu can live on the stack. The viewport
    // maps the position, since the tab's own origin lies elsewhere.
    menu.exec(m_table->viewport()->mapToGlobal(position));
}

QString AlertsTab::columnWidths() const {
    QStringList widths;
    for (int column = 0; column < AlertsTableModel::ColumnCount; ++column)
        widths.append(QString::number(m_table->horizontalHeader()->sectionSize(column)));
    return widths.join(u',');
}

void AlertsTab::setColumnWidths(const QString& widths) {
    // Pieces go to columns by position, and surplus ones are ignored. With "120,,9000,80" the
    // first column becomes 120 and the fourth 80; the second and third keep their widths, one
    // piece being no number and the other too large.
    const QStringList pieces = widths.split(u',');
    for (int column = 0; column < std::min<int>(pieces.size(), AlertsTableModel::ColumnCount); ++column) {
        bool number = false;
        const int width = pieces.at(column).trimmed().toInt(&number);
        // A width from a hand edit stays within what a screen can show.
        if (number && width >= 8 && width <= 4000)
            m_table->horizontalHeader()->resizeSection(column, width);
    }
}

QString AlertsTab::sort() const {
    const QHeaderView* header = m_table->horizontalHeader();
    // The column is its number in the Column enum, so Points sorted downwards gives "4D".
    // Reordering the enum would change what a stored text means.
    return QString::number(header->sortIndicatorSection()) +
           (header->sortIndicatorOrder() == Qt::AscendingOrder ? u'A' : u'D');
}

void AlertsTab::setSort(const QString& sort) {
    const QString text = sort.trimmed().toUpper();
    if (!text.endsWith(u'A') && !text.endsWith(u'D'))
        return;
    bool number = false;
    // What stands before the letter must be a column number: " 4d " sorts Points downwards, while
    // "D" alone, "-1A" and "8A" change nothing.
    const int column = text.chopped(1).toInt(&number);
    if (number && column >= 0 && column < AlertsTableModel::ColumnCount)
        m_table->sortByColumn(column, text.endsWith(u'A') ? Qt::AscendingOrder : Qt::DescendingOrder);
}

} // namespace tarnlight
