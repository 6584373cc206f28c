// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotNews.h"
#include "util/RadioHelpers.h"

#include <QRandomGenerator>
#include <QTest>
#include <limits>

using namespace tarnlight;

namespace {

// The decision read literally: every other listed spot compared with the candidate, each
// comparison against one listed spot.
bool NewsByScanning(const Spot& candidate, const SpotCollection& colAll, int option) {
    if (option == EverySpot)
        return true;
    int others = 0;
    bool matched = false;
    for (const SpotPtr& other : colAll) {
        if (!other || other->ID == candidate.ID)
            continue;
        ++others;
        bool same = other->SummitDesignator == candidate.SummitDesignator;
        if (option >= NewSummitOrStation)
            same = same && GetBaseCallsign(other->Station) == GetBaseCallsign(candidate.Station);
        if (option >= NewSummitStationOrBand)
            same = same && other->BandInMhz == candidate.BandInMhz;
        if (option >= NewSummitStationBandOrMode)
            same = same && other->ModeString == candidate.ModeString;
        if (option >= NewSummitStationFrequencyOrMode)
            same = same && other->FrequencyInMhz == candidate.FrequencyInMhz;
        matched = matched || same;
    }
    return others > 0 && option >= NewSummit && option <= NewSummitStationFrequencyOrMode && !matched;
}

// A spot drawn from a few values of each member, so that lists hold many near matches: IDs
// repeated, empty or differing only in case; portable suffixes; a negative zero and a band that
// is not a number.
SpotPtr RandomSpot(QRandomGenerator& random) {
    static const QStringList ids = {"1", "2", "3", "a", "A", "", ""};
    static const QStringList summits = {"W6/CT-001", "W6/CT-002", "w6/ct-001", ""};
    static const QStringList stations = {"W6ABC", "W6ABC/P", "K6DEF", "VE3/W6ABC", ""};
    static const QList<float> bands = {14, 7, 0, -0.0f, std::numeric_limits<float>::quiet_NaN()};
    static const QStringList modes = {"CW", "SSB", "cw"};
    static const QList<float> frequencies = {14.062f, 14.063f, 7.032f, std::numeric_limits<float>::quiet_NaN()};
    auto pick = [&random](const auto& list) { return list.at(random.bounded(static_cast<int>(list.size()))); };
    auto spot = std::make_shared<Spot>();
    spot->ID = pick(ids) + QString::number(random.bounded(4));
    if (random.bounded(5) == 0)
        spot->ID.clear();
    spot->SummitDesignator = pick(summits);
    spot->Station = pick(stations);
    spot->BandInMhz = pick(bands);
    spot->ModeString = pick(modes);
    spot->FrequencyInMhz = pick(frequencies);
    return spot;
}

} // namespace

class TestSpotNews : public QObject {
    Q_OBJECT

private slots:
    void isNews_decidesAsAScanOfTheWholeListWould() {
        // Lists with repeated and empty IDs (added without keys), absent spots, and candidates both
        // in the list and outside it, under every option and two options outside the range.
        QRandomGenerator random(1812);
        int news = 0, notNews = 0;
        for (int round = 0; round < 400; ++round) {
            SpotCollection all;
            const int size = random.bounded(12);
            for (int i = 0; i < size; ++i)
                all.Add(random.bounded(10) == 0 ? SpotPtr() : RandomSpot(random));
            SpotCollection candidates;
            for (const SpotPtr& spot : all)
                if (spot)
                    candidates.Add(spot);
            candidates.Add(RandomSpot(random));
            for (int option = -1; option <= 7; ++option) {
                const SpotNewsIndex index(all, candidates, option);
                for (const SpotPtr& candidate : candidates) {
                    const bool expected = NewsByScanning(*candidate, all, option);
                    QVERIFY2(
                        index.IsNews(*candidate) == expected,
                        qPrintable(
                            QString("round %1, option %2, candidate %3").arg(round).arg(option).arg(candidate->ID)));
                    ++(expected ? news : notNews);
                }
            }
        }
        // Both answers came up often enough for the comparison to mean something.
        QVERIFY(news > 1000);
        QVERIFY(notNews > 1000);
    }
};

QTEST_GUILESS_MAIN(TestSpotNews)
#include "TestSpotNews.moc"
