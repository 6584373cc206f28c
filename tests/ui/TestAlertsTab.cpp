// SPDX-License-Identifier: GPL-3.0-or-later
#include "alerts/AlertsTable.h"
#include "alerts/SotaApiAlerts.h"
#include "support/AlertFixtures.h"
#include "support/FixedClock.h"
#include "support/TempAppFolder.h"
#include "ui/AlertsTab.h"
#include "ui/AlertsTableModel.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {

// Tests the alerts tab as a user meets it: alerts go in through showAlerts, input comes as key
// strokes and mouse events, and the results are read back from the table's model. Most of the
// tests load the same JSON fixture, and each builds its own Tab, so no sort, search or selection
// carries over. This one moment serves both for reading the fixture and for the fixed clock, so
// which alerts are upcoming, recent or too old does not depend on the day of the run.
const QDateTime Now = Utc(QStringLiteral("2026-09-12 10:30:00"));

// The alerts of the SOTA API fixture, one per element under the first activator.
AlertCollection FixtureAlerts() {
    AlertCollection alerts;
    const QJsonArray list = QJsonDocument::fromJson(readDataFile(QStringLiteral("sotaapi/alerts.json"))).array();
    for (const SotaApiAlert& read : ReadSotaApiAlerts(list, Now, Now.toLocalTime(), 0)) {
        // Each element gets its own copy of the shared part, because the station and the key are
        // filled in per alert.
        auto alert = std::make_shared<SOTAAlert>(read.shared);
        alert->Station = read.callsigns.value(0);
        alert->stationBaseCallsign = alert->Station;
        // The key joins time and station and doubles as the ID under which the collection holds
        // the alert.
        alert->AlertKey = AlertDateTimeText(alert->UTCAlertDateAndTime) + u'_' + alert->Station;
        alert->ID = alert->AlertKey;
        alerts.Add(alert, alert->ID);
    }
    return alerts;
}

// The order of the members matters: the clock is fixed before the tab is built and outlives it,
// and the two pointers are looked up by object name in a tab that already exists.
struct Tab {
    FixedClock clock{Now.toLocalTime()};
    AlertsTab tab;
    QTableView* table = tab.findChild<QTableView*>(QStringLiteral("tblAlerts"));
    QLineEdit* search = tab.findChild<QLineEdit*>(QStringLiteral("txtAlertsSearch"));

    explicit Tab(QSize size = QSize(900, 400)) {
        tab.resize(size);
        tab.show();
        // Scroll positions and cell rectangles are meaningful once the window is laid out and on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
    }
    // Rows are counted in the model the view uses, so row 0 is the first row shown after sorting
    // and searching.
    QString shown(int row, int column) const { return table->model()->index(row, column).data().toString(); }
    QStringList column(int column) const {
        QStringList values;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            values.append(shown(row, column));
        return values;
    }
    // Empty unless exactly one whole row is selected, so a lost selection and a widened one both
    // fail a comparison with a station.
    QString selectedStation() const {
        const QModelIndexList selected = table->selectionModel()->selectedRows(AlertsTableModel::Activator);
        return selected.size() == 1 ? selected.first().data().toString() : QString();
    }
};

} // namespace

class TestAlertsTab : public QObject {
    Q_OBJECT

private slots:
    // Upcoming alerts first, soonest first; then the last hour's, greyed; older ones not at all.
    void fixture_upcomingFirstThenTheLastHourGreyed() {
        Tab t;
        t.tab.showAlerts(FixtureAlerts());
        const QStringList times = t.column(AlertsTableModel::Time);
        QCOMPARE(times.first(), QStringLiteral("2026-09-12 11:15"));
        // The clock stands at 10:30, so 09:30 is exactly one hour old and still shown. The past
        // alerts run the other way round from the upcoming ones, latest first.
        QCOMPARE(times.mid(times.size() - 2), QStringList({"2026-09-12 10:00", "2026-09-12 09:30"}));
        QVERIFY(!times.contains(QStringLiteral("2026-09-11 23:00")));
        QStringList upcoming = times.mid(0, times.size() - 2);
        QStringList sorted = upcoming;
        // Sorting as text gives the order in time, since the dates are written from year to minute
        // with leading zeros.
        sorted.sort();
        QCOMPARE(upcoming, sorted);
        QAbstractItemModel* model = t.table->model();
        // No foreground value means that the view's normal colour is used; a greyed row supplies
        // one.
        QVERIFY(!model->index(0, 0).data(Qt::ForegroundRole).isValid());
        QVERIFY(model->index(times.size() - 1, AlertsTableModel::Comment).data(Qt::ForegroundRole).isValid());
        QCOMPARE(t.shown(0, AlertsTableModel::Summit), QStringLiteral("EA2/NV-140"));
        QCOMPARE(t.shown(0, AlertsTableModel::Origin), QStringLiteral("Sotawatch"));
    }

    void search_overStationAndSummit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stations");
        // The expected lists hold one entry per row, so a station with two alerts stands there
        // twice.
        QTest::newRow("station, any case") << "dl9qzk" << QStringList{"DL9QZK", "DL9QZK"};
        QTest::newRow("summit") << "LD-051" << QStringList{"M0QXA"};
        QTest::newRow("nothing matches") << "ZZ9ZZZ" << QStringList{};
        QTest::newRow("comment words are not searched") << "permitting" << QStringList{};
    }
    void search_overStationAndSummit() {
        QFETCH(QString, typed);
        QFETCH(QStringList, stations);
        Tab t;
        t.tab.showAlerts(FixtureAlerts());
        // The keys arrive one by one, so the filter passes through every beginning of the text
        // before the result is checked.
        QTest::keyClicks(t.search, typed);
        QCOMPARE(t.column(AlertsTableModel::Activator), stations);
        t.search->clear();
        // This also shows that the fixture was loaded: with an empty table the cases that expect
        // no rows would pass for nothing.
        QVERIFY(t.table->model()->rowCount() > 20);
    }

    // A refresh that drops, changes and adds alerts keeps the user's sort, selection and scroll.
    void refresh_keepsSortSelectionAndScroll() {
        // The window is low so that the rows do not fit and the table has to scroll.
        Tab t(QSize(700, 220));
        AlertCollection alerts = FixtureAlerts();
        t.tab.showAlerts(alerts);
        t.table->sortByColumn(AlertsTableModel::Activator, Qt::DescendingOrder);
        const int row = static_cast<int>(t.column(AlertsTableModel::Activator).indexOf(QStringLiteral("M0QXA")));
        QVERIFY(row > 0);
        t.table->selectRow(row);
        t.table->scrollTo(t.table->model()->index(row, 0), QAbstractItemView::PositionAtTop);
        const int scrolled = t.table->verticalScrollBar()->value();
        // A scroll position of 0 could not show whether the refresh had reset it.
        QVERIFY(scrolled > 0);

        // The lowest activator goes, one comment changes, one alert comes in.
        const QStringList before = t.column(AlertsTableModel::Activator);
        // The IDs are collected first, because removing alerts while looping over the collection
        // would disturb the loop.
        QStringList gone;
        for (const SOTAAlertPtr& alert : alerts)
            if (alert->Station == before.last())
                gone.append(alert->ID);
        for (const QString& id : gone)
            alerts.Remove(id);
        // The alert is changed in place and keeps its ID, so the refresh has to notice new text in
        // an alert it already shows.
        for (const SOTAAlertPtr& alert : alerts)
            if (alert->Station == QStringLiteral("OK1ZZQ"))
                alert->Comment = QStringLiteral("QRV from 12z");
        // A digit sorts before the letters, so this station comes last in descending order. Rows
        // leave and enter below M0QXA, which is why its scroll position can stay the same.
        SOTAAlertPtr added = MakeAlert(QStringLiteral("0A1AA"), QStringLiteral("2026-09-12 12:00:00"));
        alerts.Add(added, added->ID);
        t.tab.showAlerts(alerts);

        const QStringList after = t.column(AlertsTableModel::Activator);
        QVERIFY(!after.contains(before.last()));
        QCOMPARE(after.last(), QStringLiteral("0A1AA"));
        QStringList descending = after;
        std::sort(descending.begin(), descending.end(), std::greater<>());
        QCOMPARE(after, descending);
        QCOMPARE(t.table->horizontalHeader()->sortIndicatorSection(), int(AlertsTableModel::Activator));
        QCOMPARE(t.table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(t.selectedStation(), QStringLiteral("M0QXA"));
        QCOMPARE(t.table->verticalScrollBar()->value(), scrolled);
        // Each alert of this station got the new comment, so the first row found will do.
        const int changed = static_cast<int>(after.indexOf(QStringLiteral("OK1ZZQ")));
        QCOMPARE(t.shown(changed, AlertsTableModel::Comment), QStringLiteral("QRV from 12z"));
    }

    // 5,000 alerts, one with a 10,000-character comment: the table takes them, and the comment is
    // shown cut, on one line.
    void manyAlertsAndALongComment() {
        Tab t;
        AlertCollection alerts;
        for (int n = 0; n < 5000; ++n) {
            SOTAAlertPtr alert = MakeAlert(QStringLiteral("G%1ABC").arg(n), QStringLiteral("2026-09-12 12:00:00"));
            alerts.Add(alert, alert->ID);
        }
        // Item(1) is the first alert added, G0ABC, which the search below singles out.
        alerts.Item(1)->Comment = QString(10000, u'c');
        t.tab.showAlerts(alerts);
        QCOMPARE(t.table->model()->rowCount(), 5000);
        // Matches one row: "G10ABC" contains "0ABC" but not "G0ABC".
        QTest::keyClicks(t.search, QStringLiteral("G0ABC"));
        QCOMPARE(t.table->model()->rowCount(), 1);
        const QString comment = t.shown(0, AlertsTableModel::Comment);
        // The limit includes the ellipsis at the end.
        QCOMPARE(comment.size(), MaxShownAlertCommentLength);
        QVERIFY(comment.endsWith(QChar(0x2026)));
    }

    void doubleClick_asksForTheSummitPage() {
        Tab t;
        t.tab.showAlerts(FixtureAlerts());
        QSignalSpy asked(&t.tab, &AlertsTab::pageRequested);
        const QRect cell = t.table->visualRect(t.table->model()->index(0, AlertsTableModel::Name));
        // The view accepts a double click on the cell that was pressed before it, so the press has
        // to come first. Both go to the viewport, whose coordinates visualRect uses.
        QTest::mousePress(t.table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(t.table->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toString(), QStringLiteral("EA2/NV-140"));
    }

    void layout_widthsAndSortReadBackAndBadTextIsIgnored() {
        Tab t;
        const QString widths = t.tab.columnWidths();
        // The entries count by position: the first and third columns take 120 and 90, while "x"
        // and "-5" leave theirs as they were, as do the columns without an entry.
        t.tab.setColumnWidths(QStringLiteral("120, x,90,-5"));
        QStringList expected = widths.split(u',');
        expected[0] = QStringLiteral("120");
        expected[2] = QStringLiteral("90");
        QCOMPARE(t.tab.columnWidths(), expected.join(u','));
        QCOMPARE(t.tab.sort(), QStringLiteral("0A"));
        t.tab.setSort(QStringLiteral("2d"));
        QCOMPARE(t.tab.sort(), QStringLiteral("2D"));
        // Each of these leaves the sort at "2D", the last value accepted, instead of going back to
        // "0A".
        for (const char* bad : {"", "D", "9A", "xA", "2"}) {
            t.tab.setSort(QString::fromLatin1(bad));
            QCOMPARE(t.tab.sort(), QStringLiteral("2D"));
        }
    }
};

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestAlertsTab)
#include "TestAlertsTab.moc"
