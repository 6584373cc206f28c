// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping the SOTA API's lists: 1,000 spots into spots, 2,000 alerts into alert records.
#include "alerts/AlertsPageReader.h"
#include "alerts/SotaApiAlerts.h"
#include "sotawatch/SotaApiSpots.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

// The one reference time of both lists: spots run back from it, alerts run forward from it, and
// the alert mapping is given it too. Being fixed, it makes the input the same on every run,
// whatever the clock says.
const QDateTime Newest(QDate(2026, 9, 12), QTime(12, 0), Qt::UTC);

// Writes the list as JSON bytes, newest spot first, with ids falling along with the times: i = 0
// has id 500000 at 12:00, i = 999 has id 499001 at 06:27.
QByteArray MakeSpotList(int count) {
    const QStringList modes{"CW", "SSB", "FM", "DATA", ""};
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        // Every tenth station names two operators, every seventh spot is a QRT without frequency.
        const QString station = i % 10 ? QStringLiteral("G%1ABC/P").arg(i) : QStringLiteral("G%1ABC & M%1XYZ").arg(i);
        // Decides four fields together: a QRT has a null frequency, an empty mode and the type
        // QRT. The first spot, i = 0, is one, and has two operators as well.
        const bool qrt = i % 7 == 0;
        // The frequency marker stands without quotes, so that both null and 14.062 are valid JSON
        // there. On every third spot the station spots itself, under the text before its first
        // space: "G0ABC & M0XYZ" becomes G0ABC. A station without a space is taken whole, since
        // indexOf gives -1 and left() returns the entire string for a negative length.
        json +=
            QStringLiteral(R"({"id":%1,"timeStamp":"%2","activatorCallsign":"%3","activatorName":"Sam",)"
                           R"("callsign":"%4","comments":"QRV now, 5 W to a wire","frequency":%5,"mode":"%6",)"
                           R"("summitCode":"G/LD-%7","summitName":"High Scar Pike","AltM":612,"AltFt":2008,"points":4,)"
                           R"("userID":88412,"type":"%8","latitude":54.5,"longitude":-3.0,)"
                           R"("epoch":"3f2c9a71-5b0e-4d8a-9c41-7e6b2d18a0f5"}%9)")
                .arg(500000 - i)
                .arg(Newest.addSecs(-20LL * i).toString(Qt::ISODateWithMs))
                .arg(station)
                .arg(i % 3 ? QStringLiteral("M0SPT") : station.left(station.indexOf(u' ')))
                .arg(qrt     ? QStringLiteral("null")
                     : i % 2 ? QStringLiteral("14.062")
                             : QStringLiteral("7.0325"))
                .arg(qrt ? QString() : modes[i % 4])
                .arg(i % 999 + 1, 3, 10, QChar(u'0'))
                .arg(qrt ? QStringLiteral("QRT") : QStringLiteral("NORMAL"))
                .arg(i + 1 < count ? "," : "")
                .toUtf8();
    }
    // The last object was written without a comma after it, as JSON allows none before the closing
    // bracket.
    return json + "]";
}

// Alerts start at the reference time and follow every three minutes, so the last of 2,000 is on 16
// September at 15:57. Summit numbers start again after 999: alerts 0, 999 and 1998 are all for
// BW-001, under different callsigns.
QByteArray MakeAlertList(int count) {
    const QStringList comments{"S+2 wx permitting", "", "S-1 S+4", "Hello, 73", "QRV from the cairn"};
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        // One arg call fills both %1 markers, so the two operators share a number. With 2,000
        // alerts, 200 name a pair.
        const QString station = i % 10 ? QStringLiteral("DL%1QZK/P").arg(i) : QStringLiteral("F%1QQE & F%1QQD").arg(i);
        // The arg calls must stay in marker order, and no inserted text may hold a marker of its
        // own, or a later call would fill it.
        json +=
            QStringLiteral(R"({"id":%1,"userID":71234,"timeStamp":"2026-09-11T19:04:11.238417Z","dateActivated":"%2",)"
                           R"("associationCode":"DM","summitCode":"BW-%3","summitDetails":"Hohe Kuppe, 1012m, 8 pts",)"
                           R"("frequency":"7.032-cw, 14.062-cw, 145.500-fm","comments":"%4","activatingCallsign":"%5",)"
                           R"("activatorName":"Jonas","posterCallsign":"DL9QZK","epoch":"9d41e7b0"}%6)")
                .arg(70000 + i)
                .arg(Newest.addSecs(180LL * i).toString(Qt::ISODate))
                .arg(i % 999 + 1, 3, 10, QChar(u'0'))
                .arg(comments[i % comments.size()])
                .arg(station)
                .arg(i + 1 < count ? "," : "")
                .toUtf8();
    }
    return json + "]";
}

// The JSON is parsed once before the loop, so only the mapping is timed.
void BM_MapSotaApiSpotsOf1000(benchmark::State& state) {
    const QJsonArray list = QJsonDocument::fromJson(MakeSpotList(1000)).array();
    for (auto _ : state) {
        QStringList newActivators;
        QString latest;
        SpotCollection spots;
        ReadSotaApiSpots(list, QString(), false, 0, nullptr, newActivators, latest, spots);
        benchmark::DoNotOptimize(spots.Count());
    }
}
BENCHMARK(BM_MapSotaApiSpotsOf1000)->Unit(benchmark::kMillisecond);

// Starts each round from the bytes. The difference from the benchmark above is roughly the cost of
// parsing the JSON.
void BM_ParseAndMapSotaApiSpotsOf1000(benchmark::State& state) {
    const QByteArray body = MakeSpotList(1000);
    for (auto _ : state) {
        QStringList newActivators;
        QString latest;
        SpotCollection spots;
        ReadSotaApiSpots(QJsonDocument::fromJson(body).array(), QString(), false, 0, nullptr, newActivators, latest,
                         spots);
        benchmark::DoNotOptimize(spots.Count());
    }
    // A plain figure, not a rate: the size of the body parsed in each round, to set the time
    // against.
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(BM_ParseAndMapSotaApiSpotsOf1000)->Unit(benchmark::kMillisecond);

void BM_MapSotaApiAlertsOf2000(benchmark::State& state) {
    const QJsonArray list = QJsonDocument::fromJson(MakeAlertList(2000)).array();
    for (auto _ : state) {
        const QList<SotaApiAlert> alerts = ReadSotaApiAlerts(list, Newest, Newest, 0);
        benchmark::DoNotOptimize(alerts.size());
    }
}
BENCHMARK(BM_MapSotaApiAlertsOf2000)->Unit(benchmark::kMillisecond);

// The whole refresh from the kept list: mapping, then one record per operator by the alert rules
// (in a temporary application folder, for the modifications file of the custom windows).
void BM_RebuildAlertsFromSotaApiListOf2000(benchmark::State& state) {
    // The folder must exist and be named in the environment before the first round. It is removed
    // when the function returns, so it has to stay outside the loop.
    QTemporaryDir folder;
    qputenv("TARNLIGHT_FOLDER", folder.path().toUtf8());
    const QJsonArray list = QJsonDocument::fromJson(MakeAlertList(2000)).array();
    for (auto _ : state) {
        // New collections each round, so every round rebuilds the records from nothing. They are
        // declared before the keeper, and so outlive it.
        AlertCollection colAlerts;
        TextCollection colAlertStations;
        TextCollection colKnownActivators;
        AlertRecordKeeper keeper(QStringLiteral("Bench"), 120, colAlerts, colAlertStations);
        // The mapping runs once, and its list lives until the loop ends.
        for (const SotaApiAlert& alert : ReadSotaApiAlerts(list, Newest, Newest, 0))
            keeper.TakeAlert(alert.shared, alert.callsigns);
        // Comes after the last alert is taken and before the refresh is finished; keep that order.
        keeper.StoreCustomWindowAlerts();
        QString errString;
        FinishAlertsRefresh(120, colAlerts, colAlertStations, colKnownActivators, errString);
        benchmark::DoNotOptimize(colAlerts.Count());
    }
}
// Fixes the count at three rounds instead of letting the library choose it, so the reported time
// is the mean of only three.
BENCHMARK(BM_RebuildAlertsFromSotaApiListOf2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
