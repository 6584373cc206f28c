// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/QuickFilters.h"
#include "spots/SpotFilter.h"

#include <QTest>

using namespace tarnlight;

namespace {

// The captions of the ticked toggles, or "custom".
QString Ticked(const QString& patterns, const QList<QuickFilterToggle>& toggles) {
    // An empty optional means the patterns do not amount to an exact set of toggles. Otherwise the
    // list needs one entry per toggle, because the loop below reads both by the same index.
    const std::optional<QList<bool>> ticked = TogglesOfPatterns(patterns, toggles);
    if (!ticked)
        return QStringLiteral("custom");
    QStringList captions;
    for (qsizetype at = 0; at < toggles.size(); ++at)
        if (ticked->at(at))
            captions.append(toggles.at(at).caption);
    // A full set is folded into one word, so the empty list and the one naming 13 bands can expect
    // the same result. Otherwise the captions come in toggle order, not in typed order: "14,7"
    // gives "40m 20m".
    return captions.size() == toggles.size() ? QStringLiteral("all") : captions.join(u' ');
}

} // namespace

// Checks the conversion between pattern text and toggles in both directions: a table covers
// reading, and a write and read-back also runs the written text through MatchesPatternList. A
// toggle's patterns therefore have to suit both the converter and the filter.
class TestQuickFilters : public QObject {
    Q_OBJECT

private slots:
    void togglesOfPatterns_data() {
        QTest::addColumn<bool>("bands");
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("empty band list") << true << ""
                                         << "all";
        QTest::newRow("blanks and commas") << true << " , ,"
                                           << "all";
        QTest::newRow("two bands, any spacing") << true << "14,7 , "
                                                << "40m 20m";
        QTest::newRow("every band written out") << true << "1.8,3.5,5,7,10,14,18,21,24,28,50,144,420"
                                                << "all";
        // The 14 alone would tick 20m, but one pattern left over makes the whole text custom
        // instead of being dropped.
        QTest::newRow("a band of no toggle") << true << "14, 3"
                                             << "custom";
        QTest::newRow("a prefix pattern") << true << "14*"
                                          << "custom";
        QTest::newRow("one mode, lower case") << false << "cw"
                                              << "CW";
        // A group counts as ticked when its three patterns are present together, in whatever
        // order. The next row has one of the three and so gives custom.
        QTest::newRow("the SSB group") << false << "USB, SSB, LSB"
                                       << "SSB";
        QTest::newRow("part of the SSB group") << false << "SSB"
                                               << "custom";
        QTest::newRow("data and FM") << false << "FM, DATA, FT8, FT4, RTTY, PSK*, JT*"
                                     << "FM Data";
        QTest::newRow("a mode of no group") << false << "CW, AM"
                                            << "custom";
    }
    void togglesOfPatterns() {
        QFETCH(bool, bands);
        QFETCH(QString, patterns);
        QFETCH(QString, ticked);
        QCOMPARE(Ticked(patterns, bands ? BandToggles() : ModeGroupToggles()), ticked);
    }

    // What the toggles write reads back as the same toggles, and the display filter lets through
    // just the spots of the ticked ones.
    void patternsOfToggles_readBackAndFilter() {
        const QList<QuickFilterToggle>& bands = BandToggles();
        QList<bool> ticked(bands.size(), true);
        // With everything ticked no pattern is written, and the filter takes an empty list as no
        // restriction.
        QCOMPARE(PatternsOfToggles(ticked, bands), QString());
        // Leaving out one band at a time makes the written text list the others, so a band whose
        // pattern is wrong shows up at its own index.
        for (qsizetype off = 0; off < bands.size(); ++off) {
            ticked.fill(true);
            ticked[off] = false;
            const QString patterns = PatternsOfToggles(ticked, bands);
            // Wrapping the expected list makes an empty optional fail the comparison as well.
            QCOMPARE(TogglesOfPatterns(patterns, bands), std::optional(ticked));
            QVERIFY(!MatchesPatternList(patterns, bands.at(off).patterns.first()));
            // The modulo makes the last band check the first one instead of running past the end.
            QVERIFY(MatchesPatternList(patterns, bands.at((off + 1) % bands.size()).patterns.first()));
        }
        const QList<QuickFilterToggle>& modes = ModeGroupToggles();
        // The four flags follow the toggle order, with the data group last. PSK31 and JT65 have no
        // pattern of their own and pass through PSK* and JT*.
        const QString dataOnly = PatternsOfToggles({false, false, false, true}, modes);
        for (const char* mode : {"DATA", "FT8", "PSK31", "JT65"})
            QVERIFY2(MatchesPatternList(dataOnly, QString::fromLatin1(mode)), mode);
        for (const char* mode : {"CW", "SSB", "FM", "AM"})
            QVERIFY2(!MatchesPatternList(dataOnly, QString::fromLatin1(mode)), mode);
    }
};

QTEST_GUILESS_MAIN(TestQuickFilters)
#include "TestQuickFilters.moc"
