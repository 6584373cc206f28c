// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotFilter.h"
#include "spots/SpotNews.h"
#include "support/SpotListChurn.h"
#include "util/RadioHelpers.h"

#include <QRandomGenerator>
#include <QTest>
#include <limits>

using namespace tarnlight;
using tarnlight::test::SpotListChurn;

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
                const SpotNewsIndex index(all, option);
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

    // The index that followed a list through merges, trims, reloads, edits and deletions, and
    // through changes of the option, answers as one made afresh for the list as it is.
    void follow_answersAsAFreshIndexWould() {
        SpotListChurn churn(
            1813, [](QRandomGenerator& random, int) { return RandomSpot(random); },
            [](QRandomGenerator& random, Spot& spot) {
                const SpotPtr other = RandomSpot(random);
                spot.Station = other->Station;
                spot.BandInMhz = other->BandInMhz;
                spot.ModeString = other->ModeString;
                spot.FrequencyInMhz = other->FrequencyInMhz;
            });
        QRandomGenerator& random = churn.random();
        int news = 0, notNews = 0;
        for (int round = 0; round < 60; ++round) {
            SpotNewsIndex index;
            SpotCollection all;
            int option = random.bounded(NewSummit, EverySpot);
            for (int step = 0; step < 40; ++step) {
                for (int change = random.bounded(4); change > 0; --change)
                    churn.Step(all, [&index](const SpotPtr& spot) { index.Touch(spot); });
                if (random.bounded(15) == 0)
                    option = random.bounded(-1, 8);
                index.Follow(all, option);
                const SpotNewsIndex fresh(all, option);
                QList<SpotPtr> candidates(all.begin(), all.end());
                candidates.append(RandomSpot(random));
                for (const SpotPtr& candidate : candidates) {
                    const bool expected = fresh.IsNews(*candidate);
                    QVERIFY2(index.IsNews(*candidate) == expected,
                             qPrintable(QString("round %1, step %2, option %3").arg(round).arg(step).arg(option)));
                    ++(expected ? news : notNews);
                }
            }
        }
        QVERIFY(news > 1000);
        QVERIFY(notNews > 1000);
    }

    // The one answer the sound, the window and the notification act on: the news spots in the
    // order they came, each alerted station and summit once.
    void decideNews_answersWhatAlerts_data() {
        QTest::addColumn<bool>("suppress");
        QTest::addColumn<int>("testMode");
        QTest::addColumn<bool>("due");
        QTest::newRow("a pass") << false << 0 << true;
        QTest::newRow("suppressed") << true << 0 << false;
        QTest::newRow("suppressed under a test mode") << true << 1 << true;
    }
    void decideNews_answersWhatAlerts() {
        QFETCH(bool, suppress);
        QFETCH(int, testMode);
        auto spot = [](const char* id, const char* station, const char* summit) {
            auto s = std::make_shared<Spot>();
            s->ID = QString::fromLatin1(id);
            s->Station = QString::fromLatin1(station);
            s->stationBaseCallsign = GetBaseCallsign(s->Station);
            s->SummitDesignator = QString::fromLatin1(summit);
            return s;
        };
        const SpotPtr old = spot("1", "W6ABC", "W6/CT-001");
        const SpotPtr first = spot("2", "K6DEF/P", " W6/CT-002 ");
        const SpotPtr again = spot("3", "K6DEF", "W6/CT-003");
        const SpotPtr known = spot("4", "W6ABC", "W6/CT-001");
        SpotCollection newSpots;
        for (const SpotPtr& s : {first, again, known})
            AddSpotToCollection(s, newSpots);
        SpotCollection all = newSpots;
        AddSpotToCollection(old, all);
        SpotFilter filter;
        filter.PlaySoundWhen = NewSummit;
        TestSettings tests;
        tests.TestMode2 = qint16(testMode);

        const NewsAlert news = DecideNews(newSpots, all, filter, tests, suppress);
        QTEST(news.due, "due");
        if (!news.due) {
            QVERIFY(news.spots.isEmpty());
            return;
        }
        QCOMPARE(news.spots, QList<SpotPtr>({first, again}));
        QCOMPARE(news.alertedCallsigns, QStringList({"K6DEF"}));
        QCOMPARE(news.alertedSummits, QStringList({"W6/CT-002", "W6/CT-003"}));
    }
};

QTEST_GUILESS_MAIN(TestSpotNews)
#include "TestSpotNews.moc"
