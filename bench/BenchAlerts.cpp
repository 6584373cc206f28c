// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a full alerts page, and matching a busy hour of RBN spots against its alerts.
#include "alerts/AlertMatching.h"
#include "alerts/AlertsPageReader.h"
#include "spots/SpotFilter.h"
#include "util/Clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

// Generates one HTML alerts page in memory and times two uses of it: parsing the whole page, and
// looking up the best alert for each of a long run of station names. Station supplies the names to
// the page, the overrides file and the spots, so the same index gives the same callsign in all
// three. Each benchmark points TARNLIGHT_FOLDER at its own temporary folder before it parses, and
// builds its page outside the timed loop.
constexpr int AlertCount = 300;
constexpr int SpotCount = 10000;

// Names stay distinct for i below 676 (26 * 26), well above AlertCount: i = 27 gives G7ABB, i =
// 299 gives G9ANL.
QString Station(int i) {
    return QStringLiteral("G%1A%2").arg(i % 10).arg(QChar(u'A' + i % 26)) + QChar(u'A' + (i / 26) % 26);
}

// A page of 300 alerts of 300 stations over three days from today, every tenth with a window
// of its own.
QString AlertsPage() {
    const QDate today = tarnlight::clock().UTCNow().date();
    QString page = QStringLiteral("<html><body>\n");
    for (int day = 0; day < 3; ++day) {
        const QDate date = today.addDays(day);
        page += QStringLiteral("<span class=\"alertDate\">") + QLocale::c().toString(date, QStringLiteral("dddd")) +
                u' ' + QString::number(date.day()) + QStringLiteral("th ") +
                QLocale::c().toString(date, QStringLiteral("MMMM yyyy")) + QStringLiteral("</span>\n");
        // Multiplying before dividing keeps the three ranges contiguous, here 0-99, 100-199 and
        // 200-299, so no index is lost or repeated.
        for (int i = day * AlertCount / 3; i < (day + 1) * AlertCount / 3; ++i) {
            const QString summit = QStringLiteral("G/LD-%1").arg(i % 60 + 1, 3, 10, QChar(u'0'));
            // Each arg call fills the lowest-numbered place marker left, so the calls must stay in
            // this order; the first fills both %1 markers. For i = 130 the time is 10:10 and the
            // summit G/LD-011.
            page +=
                QStringLiteral("<table class=\"spots\">\n<tr onMouseOver=\"return overlib('<strong>Operator:</strong> "
                               "Operator %1<br><strong>Summit:</strong> Fell %1, %2m, %3 points.', CAPTION, 'x');\">"
                               "<td>%4</td><td>%5 on <a href=\"/s?%6\">%6</a></td><td>7.032-cw, 14.062-cw</td></tr>"
                               "<tr><th><span class=\"comment\">QRV from %4 %7</span> <span class=\"poster\">"
                               "(Posted by %5)</span></th></tr>\n</table>\n")
                    .arg(i)
                    .arg(300 + i)
                    .arg(1 + i % 10)
                    .arg(QStringLiteral("%1:%2").arg(i % 24, 2, 10, QChar(u'0')).arg(i % 60, 2, 10, QChar(u'0')))
                    .arg(Station(i), summit, i % 10 == 0 ? QStringLiteral("S+3") : QString());
        }
    }
    return page + QStringLiteral("</body></html>\n");
}

struct ReadAlerts {
    AlertCollection colAlerts;
    TextCollection colAlertStations;
    TextCollection colKnownActivators;

    // The error text is dropped here, so a caller has to check the collections to notice a failed
    // read.
    ReadAlerts(const QString& page) {
        QString errString;
        ReadAlertsFromSotawatchHTMLPage(page, 120, 0, colAlerts, colAlertStations, colKnownActivators, errString);
    }
};

// The argument is the number of activators in the duration overrides file (0: no file).
void BM_ReadAlertsPage(benchmark::State& state) {
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    if (state.range(0) > 0) {
        // The file object's scope ends before the timed loop, which closes the file and flushes
        // its sections to disk.
        QFile overrides(folder.filePath(QStringLiteral("SOTAAlertDurationOverrides.ini")));
        overrides.open(QIODevice::WriteOnly);
        // Steps of 7 spread the sections over the page: with 50 of them the indexes run to 343,
        // and the 43 below 300 name stations that have an alert.
        for (int i = 0; i < state.range(0); ++i)
            overrides.write(("[" + Station(i * 7) + "]\r\nMaxMinutesAfterAlertTime=240\r\n").toUtf8());
    }
    const QString page = AlertsPage();
    for (auto _ : state) {
        ReadAlerts alerts(page);
        if (alerts.colAlerts.Count() != AlertCount)
            state.SkipWithError("not every alert was read");
    }
    state.SetItemsProcessed(state.iterations() * AlertCount);
}
BENCHMARK(BM_ReadAlertsPage)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_MatchSpotsToAlerts(benchmark::State& state) {
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    const ReadAlerts alerts(AlertsPage());
    SpotFilter filter;
    filter.MaxMinutesBeforeAlertTime = 60;
    filter.MaxMinutesAfterAlertTime = 120;
    QStringList stations;
    // The 300 stations repeat in turn, so each is looked up 33 or 34 times per iteration.
    for (int i = 0; i < SpotCount; ++i)
        stations.append(Station(i % AlertCount));
    // Taken once, so every spot in every iteration carries the same time.
    const QDateTime spotTime = tarnlight::clock().UTCNow();
    for (auto _ : state) {
        int matched = 0;
        for (const QString& station : stations) {
            qint32 unmatched = 0;
            QString errString;
            matched += GetBestMatchedAlert(station, spotTime, alerts.colAlerts, alerts.colAlertStations, filter,
                                           unmatched, errString) != nullptr;
        }
        benchmark::DoNotOptimize(matched);
    }
    state.SetItemsProcessed(state.iterations() * SpotCount);
}
BENCHMARK(BM_MatchSpotsToAlerts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
