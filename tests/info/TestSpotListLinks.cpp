// SPDX-License-Identifier: GPL-3.0-or-later
#include "info/SpotListLinks.h"
#include "settings/HiddenSettings.h"
#include "spots/SpotList.h"
#include "support/RecordingMonitorView.h"
#include "support/SpotFixtures.h"

#include <QtTest>

using namespace tarnlight;
using namespace tarnlight::test;

namespace {
// Checks how a double-click in the spot list becomes a web page. The selected word is widened to
// the token around it; a token shaped like a summit reference goes into the summit page address,
// another one into the callsign lookup, and the view is asked to open the result. The first test
// drives this whole path through OpenSpotListLink, while the others check the token, the shape
// test and the address on their own. ZZZZ in these two addresses marks the place that the token
// fills.
const QString SummitPage = QStringLiteral("https://summits.example/summits.php?summit=ZZZZ");
const QString CallsignLookup = QStringLiteral("https://calls.example/db/ZZZZ");

// The spot list as the window shows it (line feeds between lines): the heading and two spots.
QString listText() {
    // The rows below find their place by searching for pieces of this text, so a changed spot must
    // not repeat a piece that a row searches for.
    const SpotCollection spots = SpotsOf({MakeSpot({.Comment = "QRV now",
                                                    .FrequencyString = "14.062",
                                                    .ID = "2",
                                                    .ModeString = "CW",
                                                    .Spotter = "M0XYZ",
                                                    .Station = "G4ABC/P",
                                                    .SummitDesignator = "G/LD-001",
                                                    .SummitName = "Scafell Pike",
                                                    .SummitPoints = 10,
                                                    .UTCTime = "1204Z"}),
                                          MakeSpot({.FrequencyString = "7.032",
                                                    .ID = "1",
                                                    .ModeString = "SSB",
                                                    .Spotter = "K7XY/M",
                                                    .Station = "W7ABC",
                                                    .SummitDesignator = "W7A/AP-001",
                                                    .SummitName = "Peak",
                                                    .UTCTime = "1150Z"})});
    // Each removed carriage return moves the text after it by one place, so the selection starts
    // used below count in this shortened text.
    return BuildSpotListText(spots).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

class TestSpotListLinks : public QObject {
    Q_OBJECT

private slots:
    // Each row double-clicks the word inside a unique piece of the list text; opened is the page
    // that comes up, empty when nothing does.
    void doubleClick_opensThePageOfTheTokenUnderTheMouse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("opened");
        const QString list = listText();
        const QString lookup = QStringLiteral("https://calls.example/db/");
        const QString summit = QStringLiteral("https://summits.example/summits.php?summit=");
        QTest::newRow("very start of the text") << list << "UTC"
                                                << "UTC" << lookup + "UTC";
        // A word that is no summit reference goes to the callsign lookup, and in capitals:
        // "Station" asks for STATION.
        QTest::newRow("a heading word") << list << "Station"
                                        << "Station" << lookup + "STATION";
        // Whichever side of the slash is clicked, the token is G4ABC/P, and the lookup gets G4ABC
        // without the suffix.
        QTest::newRow("callsign, its suffix") << list << "G4ABC/P"
                                              << "P" << lookup + "G4ABC";
        QTest::newRow("callsign, its base") << list << "G4ABC/P"
                                            << "G4ABC" << lookup + "G4ABC";
        QTest::newRow("summit, its association") << list << "G/LD-001"
                                                 << "G" << summit + "G%2FLD%2D001";
        QTest::newRow("summit, its number") << list << "G/LD-001"
                                            << "001" << summit + "G%2FLD%2D001";
        QTest::newRow("summit of ten characters") << list << "W7A/AP-001"
                                                  << "AP" << summit + "W7A%2FAP%2D001";
        QTest::newRow("first word of a line") << list << "1150Z"
                                              << "1150Z" << lookup + "1150Z";
        // The brackets are not part of the token, so the address gets M0XYZ alone.
        QTest::newRow("spotter at the end of a line") << list << "[M0XYZ]"
                                                      << "M0XYZ" << lookup + "M0XYZ";
        QTest::newRow("spotter at the end of the text") << list << "[K7XY/M]"
                                                        << "M" << lookup + "K7XY";
        // The selection is the first blank after the callsign, index 7 of the context, which gives
        // no token and so opens nothing.
        QTest::newRow("a blank") << list << "G4ABC/P  "
                                 << " " << QString();
        // Nothing but line breaks before it: the token stays on its own line.
        QTest::newRow("a line without blanks") << QStringLiteral("Spotter\r\nF5ABC/P\r\n") << "F5ABC/P"
                                               << "P" << lookup + "F5ABC";
        // With no separator anywhere the token is not widened: P is looked up as it was selected,
        // not XG4ABC.
        QTest::newRow("a text without blanks or line ends") << QStringLiteral("XG4ABC/P") << "XG4ABC/P"
                                                            << "P" << lookup + "P";
        QTest::newRow("a token of one character") << QStringLiteral("12 K 34") << "K"
                                                  << "K" << lookup + "K";
        // The hyphen stands fourth from the end as in a summit reference, so the length of 300
        // alone sends this token to the callsign lookup, where nothing of it may be cut off.
        QTest::newRow("a token of 300 characters")
            << QStringLiteral("x ") + QString(296, u'A') + QStringLiteral("-ZZZ") << "-ZZZ"
            << "ZZZ" << lookup + QString(296, u'A') + QStringLiteral("%2DZZZ");
        // Text of a spot cannot turn into parts of the address.
        QTest::newRow("a token with URL characters") << QStringLiteral("at G&x=#-001 ") << "G&x=#-001"
                                                     << "001" << summit + "G%26x%3D%23%2D001";
    }
    void doubleClick_opensThePageOfTheTokenUnderTheMouse() {
        QFETCH(QString, text);
        QFETCH(QString, context);
        QFETCH(QString, word);
        QFETCH(QString, opened);
        const qsizetype at = text.indexOf(context);
        QVERIFY(at >= 0);
        RecordingMonitorView view;
        // The start is counted in the whole text. In "Spotter\r\nF5ABC/P\r\n" the context begins
        // at 9 and P stands 6 further on, so the selection starts at 15.
        view.spotListSelection = {word, int(at + context.indexOf(word)), text};
        OpenSpotListLink(SummitPage, CallsignLookup, view);
        // An empty expectation means that the view was not asked to open a page, not that it was
        // given an empty address.
        QCOMPARE(view.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QVERIFY(view.messages.isEmpty());
    }

    // Where the start does not fit the text, the selected word itself is the token.
    void token_oddSelections_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        // Index 10 is the P. The blank before it keeps it apart from "G4ABC/", and the selected
        // blank after it is dropped.
        QTest::newRow("selection with a blank after it") << "P " << 10 << "at G4ABC/ P "
                                                         << "P";
        QTest::newRow("start beyond the text") << "K1ABC" << 500 << "K1ABC"
                                               << "K1ABC";
        QTest::newRow("negative start") << "K1ABC" << -3 << "a K1ABC"
                                        << "K1ABC";
        QTest::newRow("empty text") << "K1ABC" << 4 << ""
                                    << "K1ABC";
        // Index 4 lies inside G4ABC/P, yet without a selected word there is no token.
        QTest::newRow("nothing selected") << "" << 4 << "at G4ABC/P"
                                          << "";
    }
    void token_oddSelections() {
        QFETCH(QString, word);
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, token);
        QCOMPARE(SpotListToken(word, start, text), token);
    }

    // A reference has 8 to 10 characters with a hyphen fourth from the end. "G/LD0-01" has 8, but
    // its hyphen is third from the end. The length of 9 is covered by GM/SS-001 in the address
    // test below.
    void summitReference_isTheLengthAndTheHyphen_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("summit");
        QTest::newRow("8 characters") << "G/LD-001" << true;
        QTest::newRow("10 characters") << "W7A/AP-001" << true;
        QTest::newRow("7 characters") << "G/L-001" << false;
        QTest::newRow("11 characters") << "W7AA/AP-001" << false;
        QTest::newRow("hyphen elsewhere") << "G/LD0-01" << false;
    }
    void summitReference_isTheLengthAndTheHyphen() {
        QFETCH(QString, token);
        QFETCH(bool, summit);
        QCOMPARE(IsSummitReference(token), summit);
    }

    void url_replacesEveryPlaceholder() {
        QCOMPARE(SpotListTokenURL(QStringLiteral("W1AW/P"), SummitPage,
                                  QStringLiteral("https://calls.example/ZZZZ?call=ZZZZ")),
                 QStringLiteral("https://calls.example/W1AW?call=W1AW"));
        // Eight characters with the hyphen in place choose the summit page over the lookup, and
        // the slash stays because this address has its placeholder in the path.
        QCOMPARE(SpotListTokenURL(QStringLiteral("G/LD-001"), DefaultURLSummitPage, DefaultURLCallsignLookup),
                 QStringLiteral("https://www.sotadata.org.uk/en/summit/G/LD%2D001"));
    }

    // In a URL's path a reference's "/" stays, each segment encoded; in the query, after a
    // fragment mark, or where a segment would step up a level, the reference is encoded whole.
    void url_summitReferenceInPathOrQuery_data() {
        QTest::addColumn<QString>("summitPage");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("url");
        QTest::newRow("path") << "https://s.example/summit/ZZZZ"
                              << "GM/SS-001"
                              << "https://s.example/summit/GM/SS%2D001";
        QTest::newRow("query") << "https://s.example/summit?ref=ZZZZ"
                               << "GM/SS-001"
                               << "https://s.example/summit?ref=GM%2FSS%2D001";
        QTest::newRow("fragment") << "https://s.example/#/summit/ZZZZ"
                                  << "GM/SS-001"
                                  << "https://s.example/#/summit/GM%2FSS%2D001";
        // The first segment of "../..-123" is "..", which a browser would resolve to the parent
        // folder. With the slash encoded too, the reference is one segment that no longer steps
        // up.
        QTest::newRow("dot segments") << "https://s.example/summit/ZZZZ"
                                      << "../..-123"
                                      << "https://s.example/summit/%2E%2E%2F%2E%2E%2D123";
        // The token's own question mark is encoded and does not make its place count as a query,
        // so the slash still stays.
        QTest::newRow("query mark inside the reference") << "https://s.example/summit/ZZZZ"
                                                         << "G?/LD-001"
                                                         << "https://s.example/summit/G%3F/LD%2D001";
    }
    void url_summitReferenceInPathOrQuery() {
        QFETCH(QString, summitPage);
        QFETCH(QString, token);
        QFETCH(QString, url);
        // Guards the row: a token that failed the shape test would go to the callsign lookup and
        // leave summitPage unused.
        QVERIFY(IsSummitReference(token));
        QCOMPARE(SpotListTokenURL(token, summitPage, CallsignLookup), url);
    }
};

QTEST_GUILESS_MAIN(TestSpotListLinks)
#include "TestSpotListLinks.moc"
