// SPDX-License-Identifier: GPL-3.0-or-later
// The Alerts tab taking a refresh of its alerts while it is shown on the offscreen platform,
// sorted by time, with the repaint that follows: 5,000 alerts of which a tenth change their
// comment and a fiftieth are replaced by new ones at each refresh; the first refresh into an empty
// table; and the same with a search narrowing the table to a few rows.
#include "GuiBenchmarkMain.h"
#include "alerts/SOTAAlert.h"
#include "ui/AlertsTab.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

SOTAAlertPtr MakeAlert(int n, const QDateTime& base) {
    auto alert = std::make_shared<SOTAAlert>();
    alert->Station = QStringLiteral("G%1ABC").arg(n);
    alert->stationBaseCallsign = alert->Station;
    alert->SummitDesignator = QStringLiteral("G/LD-%1").arg(n % 1000, 3, 10, QChar(u'0'));
    alert->SummitName = QStringLiteral("Summit %1").arg(n % 97);
    alert->SummitPoints = static_cast<qint16>(1 + n % 10);
    alert->FrequencyModes = QStringLiteral("7.032-cw, 14.062-cw, 145.500-fm");
    alert->Comment = QStringLiteral("S+%1 wx permitting").arg(n % 5);
    alert->SetUTCAlertDateAndTime(base.addSecs(60 * (n % 1440)));
    alert->AlertKey = AlertDateTimeText(alert->UTCAlertDateAndTime) + u'_' + alert->Station;
    alert->ID = alert->AlertKey;
    return alert;
}

// Alerts first to first + count - 1; alerts that changed show the refresh number in their comment.
AlertCollection MakeAlerts(int first, int count, int refresh, const QDateTime& base) {
    AlertCollection alerts;
    for (int n = first; n < first + count; ++n) {
        SOTAAlertPtr alert = MakeAlert(n, base);
        if (n % 10 == refresh % 10)
            alert->Comment += QStringLiteral(" (update %1)").arg(refresh);
        alerts.Add(alert, alert->ID);
    }
    return alerts;
}

void Refresh(benchmark::State& state, const QString& search) {
    const int count = static_cast<int>(state.range(0));
    const bool fromEmpty = state.range(1) != 0;
    const QDateTime base = QDateTime::currentDateTimeUtc().addSecs(600);
    AlertsTab tab;
    tab.resize(1200, 700);
    tab.show();
    tab.findChild<QLineEdit*>(QStringLiteral("txtAlertsSearch"))->setText(search);
    tab.showAlerts(MakeAlerts(0, count, 0, base));
    QApplication::processEvents();
    int refresh = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++refresh;
        // A fiftieth of the alerts go and as many new ones come.
        const AlertCollection alerts = MakeAlerts(refresh * count / 50, count, refresh, base);
        if (fromEmpty)
            tab.showAlerts(AlertCollection());
        QApplication::processEvents();
        state.ResumeTiming();
        tab.showAlerts(alerts);
        tab.repaint();
    }
    state.counters["per alert"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AlertsRefresh(benchmark::State& state) {
    Refresh(state, QString());
}
BENCHMARK(BM_AlertsRefresh)
    ->ArgNames({"alerts", "fromEmpty"})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_AlertsRefreshSearched(benchmark::State& state) {
    Refresh(state, QStringLiteral("G12"));
}
BENCHMARK(BM_AlertsRefreshSearched)->ArgNames({"alerts", "fromEmpty"})->Args({5000, 0})->Unit(benchmark::kMillisecond);

} // namespace

TARNLIGHT_GUI_BENCHMARK_MAIN()
