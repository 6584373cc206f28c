// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a fetched feed of 500 items from its file into spots.
#include "sotawatch/RSSFeedReader.h"
#include "util/TextFiles.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tarnlight;

namespace {

// The benchmark's name spells this number out, so change the two together.
constexpr int FeedItems = 500;

// Builds the whole feed in memory, newest item first. Each item is 30 seconds older than the one
// before, so the last, i = 499, is 14,970 seconds back, at 05:49:30.
QString MakeFeed() {
    QString feed = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\">\n<channel>\n"
                                  "<title>SOTA Spots</title>\n"
                                  "<lastBuildDate>Fri, 18 Dec 2026 09:59:00 GMT</lastBuildDate>\n");
    const QDateTime newest(QDate(2026, 12, 18), QTime(9, 59), Qt::UTC);
    const QStringList modes{"cw", "ssb", "fm"};
    for (int i = 0; i < FeedItems; ++i) {
        // Every tenth station names two operators; comments carry entities to decode.
        const QString station = i % 10 ? QStringLiteral("G%1ABC/P").arg(i) : QStringLiteral("G%1ABC M%1XYZ").arg(i);
        // Each arg call fills the lowest-numbered marker still left, so the calls must keep the
        // order %1 to %5. The C locale gives the English day and month names a feed date needs,
        // whatever the system's language.
        feed += QStringLiteral("<item>\n<title>%1 on G/LD-%2 - %3 %4</title>\n"
                               "<pubDate>%5 GMT</pubDate>\n"
                               "<description>QRV now &amp; calling CQ, 5 W to a wire. Posted by M0SPT</description>\n"
                               "</item>\n")
                    .arg(station)
                    .arg(i % 999 + 1, 3, 10, QChar(u'0'))
                    .arg(i % 2 ? QStringLiteral("14.062") : QStringLiteral("7.0325"))
                    .arg(modes[i % 3])
                    .arg(QLocale::c().toString(newest.addSecs(-30LL * i), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")));
    }
    return feed + QStringLiteral("</channel>\n</rss>\n");
}

// The feed is made and written once, before the loop. A round is then the file read plus the
// parsing, with new output variables each time so that nothing carries over.
void BM_ReadRSSFeedFileOf500Items(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(RSSRawCopyFileName);
    WriteTextFileAtomically(path, MakeFeed());
    for (auto _ : state) {
        QString text;
        QString errorText;
        ReadTextFile(path, text, errorText);
        SpotCollection spots;
        QString latestSpotID;
        ReadRSSFeedText(text, QString(), false, 0, latestSpotID, spots);
        benchmark::DoNotOptimize(spots.Count());
    }
}
BENCHMARK(BM_ReadRSSFeedFileOf500Items)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
