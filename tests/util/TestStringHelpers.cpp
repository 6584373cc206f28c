// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/StringHelpers.h"

#include <QTest>

using namespace tarnlight;

// Checks the text splitter and the substring search against tables of cases. The _data methods
// fill rows that the method of the same name fetches one at a time, and a last case runs without a
// table on a long text to check the piece count and both ends of the result. The splitter fills an
// array whose size the caller chose and reports how many pieces it wrote, so the rows pin down
// what happens to unused slots and surplus text as well as to the pieces.
class TestStringHelpers : public QObject {
    Q_OBJECT

private slots:
    void splitString_cutsIntoCallerSizedArray_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("count");
        // A "-" in the expected list marks a slot that must stay untouched, as three pieces in an
        // array of five leave the last two alone.
        QTest::newRow("comma list") << "a,b,c"
                                    << "," << 5 << QStringList{"a", "b", "c", "-", "-"} << 3;
        // The cut after "de" takes two of the three blanks, and trimming the remainder removes the
        // third. Without that trim the next piece would be " W1AW".
        QTest::newRow("runs of blanks after a double blank act as one")
            << "DX  de   W1AW  x"
            << "  " << 4 << QStringList{"DX", "de", "W1AW", "x"} << 4;
        QTest::newRow("remainders are trimmed, the first piece is not") << " a , b "
                                                                        << "," << 2 << QStringList{" a ", "b"} << 2;
        QTest::newRow("full array drops the rest") << "a,b,c,d"
                                                   << "," << 2 << QStringList{"a", "b"} << 2;
        // The first cut trims the remainder "b  " to "b", so no delimiter is left to produce an
        // empty third piece. A comma is not trimmed, which is why "a," in the next row does end in
        // an empty piece.
        QTest::newRow("trailing blanks go with the first cut") << "a  b  "
                                                               << "  " << 3 << QStringList{"a", "b", "-"} << 2;
        QTest::newRow("trailing delimiter gives an empty last piece") << "a,"
                                                                      << "," << 3 << QStringList{"a", "", "-"} << 2;
        QTest::newRow("no delimiter in text") << "abc"
                                              << "," << 2 << QStringList{"abc", "-"} << 1;
        QTest::newRow("multi-character delimiter") << "xDX de 1DX de 2"
                                                   << "DX de" << 3 << QStringList{"x", "1", "2"} << 3;
        QTest::newRow("empty delimiter keeps the text whole") << "a b"
                                                              << "" << 2 << QStringList{"a b", "-"} << 1;
        // Trimming takes blanks only. QString::trimmed() would also remove the tab and fail this
        // row.
        QTest::newRow("tabs are not blanks") << "a,\tb"
                                             << "," << 2 << QStringList{"a", "\tb"} << 2;
        QTest::newRow("zero-size array") << "a,b"
                                         << "," << 0 << QStringList{} << 0;
        // The count keeps the 99 set before the call, so a caller has to initialise its own count
        // if the text can be empty.
        QTest::newRow("empty text leaves array and count") << ""
                                                           << "," << 2 << QStringList{"-", "-"} << 99;
    }
    void splitString_cutsIntoCallerSizedArray() {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(int, size);
        QFETCH(QStringList, expected);
        QFETCH(int, count);
        QStringList pieces(size, QStringLiteral("-"));
        int filled = 99;
        SplitString(text, delimiter, pieces, filled);
        QCOMPARE(pieces, expected);
        QCOMPARE(filled, count);
    }

    // The search looks for the first character by one of its bytes: characters that share that
    // byte, in either half, are no match.
    void findText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("at");
        QTest::newRow("at the start") << "DX de A"
                                      << "DX de" << 0 << 0;
        QTest::newRow("from skips an earlier one") << "DX de DX de"
                                                   << "DX de" << 1 << 6;
        QTest::newRow("at the very end") << "abDX"
                                         << "DX" << 0 << 2;
        QTest::newRow("absent") << "DX d"
                                << "DX de" << 0 << -1;
        QTest::newRow("longer than the text") << "D"
                                              << "DX" << 0 << -1;
        // The D at 1 is followed by b, so the search has to go on after a partial match and find
        // the one at 3.
        QTest::newRow("first character only") << "aDbDX"
                                              << "DX" << 0 << 3;
        // U+0144 shares its low byte 0x44 with D (U+0044), and U+4400 in the next row has 0x44 as
        // its high byte. Both must be passed over for the real D at 6.
        QTest::newRow("same low byte") << QString::fromUtf16(u"\u0144X de DX de") << "DX de" << 0 << 6;
        QTest::newRow("same high byte") << QString::fromUtf16(u"\u4400X de DX de") << "DX de" << 0 << 6;
        QTest::newRow("empty needle") << "abc"
                                      << "" << 2 << 2;
    }
    void findText() {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, from);
        QTEST(int(FindText(text, what, from)), "at");
    }

    void splitString_longTextWithManyPieces() {
        const QString text = QStringLiteral("DX de W1AW  14025.0  CQ\r\n").repeated(100000);
        // The array is larger than the number of pieces, so the count comes from the text: 100000
        // delimiters make 100001 pieces. The text begins with a delimiter, hence the empty first
        // piece, and the last one keeps its CR LF because only blanks are trimmed.
        QStringList pieces(200001);
        int count = 0;
        SplitString(text, "DX de", pieces, count);
        QCOMPARE(count, 100001);
        QCOMPARE(pieces.at(0), QString());
        QCOMPARE(pieces.at(100000), QStringLiteral("W1AW  14025.0  CQ\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestStringHelpers)
#include "TestStringHelpers.moc"
