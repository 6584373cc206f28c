// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DefaultLocale.h"
#include "util/NumberHelpers.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace tarnlight;
using tarnlight::test::DefaultLocale;

// Runs twice: as the environment gives it and under LC_ALL=de_DE.UTF-8, where the system locale
// itself writes a decimal comma. The tables set the default locale explicitly, so they hold in
// both runs; systemLocale_decidesWithoutDefault checks that the system locale is what counts.
class TestNumberHelpers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the function with the _data suffix first, then the test of the same name once
    // per row. The expected value is that of the number the text starts with once blanks are
    // removed; rows without such a number expect 0.
    void safeVal_pointLocale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "12" << 12.0;
        // Blanks go before the number is read, even those inside it: the text becomes 12.5km, and
        // the unit then ends the number at 12.5.
        QTest::newRow("blanks anywhere are removed") << " 1 2 . 5 km" << 12.5;
        QTest::newRow("negative with unit") << "-3.5kg" << -3.5;
        QTest::newRow("explicit plus") << "+7" << 7.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        // The same text gives 1.5 in the decimal-comma table. Under a point locale the comma is
        // just a character that ends the number after the 1.
        QTest::newRow("comma ends the number") << "1,5" << 1.0;
        QTest::newRow("no exponent") << "1e3" << 1.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks only") << "   " << 0.0;
        QTest::newRow("tab before number") << "\t42" << 42.0;
        QTest::newRow("non-ASCII digits are no digits") << QString::fromUtf16(u"\uFF11\uFF12") << 0.0;
        QTest::newRow("twenty digits") << "99999999999999999999" << 1e20;
        // 400 nines lie beyond the largest double, about 1.8e308. Such an overflow has to give 0,
        // not infinity.
        QTest::newRow("too large for a double") << QString(400, u'9') << 0.0;
    }
    void safeVal_pointLocale() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        // QCOMPARE allows doubles a relative difference of about one part in 10^12, so a row that
        // expects 0.0 passes only for an exact zero.
        QCOMPARE(SafeVal(text), expected);
    }

    void safeVal_decimalCommaLocale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma is the point") << "1,5" << 1.5;
        QTest::newRow("points group thousands") << "1.234,5" << 1234.5;
        // The point is dropped although only one digit follows it, so 3.5 reads as 35. Text that
        // is known to use a decimal point therefore must not go through SafeVal under such a
        // locale; LeadingNumber reads it instead.
        QTest::newRow("a lone point is a group mark") << "3.5" << 35.0;
        QTest::newRow("blanks around") << " 2 , 25 " << 2.25;
        QTest::newRow("letters") << "x1,5" << 0.0;
    }
    void safeVal_decimalCommaLocale() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // A named object, so that it still exists when SafeVal runs; an unnamed temporary would be
        // destroyed at the end of its own statement.
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(SafeVal(text), expected);
    }

    // The nearest double to the number written, in UTF-16 and in Latin-1 alike.
    void leadingNumber_nearestDouble_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("a tenth") << "0.1" << 0.1;
        QTest::newRow("kHz") << "14025.3" << 14025.3;
        QTest::newRow("fifteen digits") << "123456789.012345" << 123456789.012345;
        QTest::newRow("fifteen decimals") << ".000000000000003" << 0.000000000000003;
        QTest::newRow("sixteen digits") << "1234567890.123456" << 1234567890.123456;
        // This is 2^53 + 1, midway between the doubles 2^53 and 2^53 + 2. The tie goes to the one
        // with the even last bit, 9007199254740992.
        QTest::newRow("halfway between two doubles") << "9007199254740993" << 9007199254740992.0;
        // Doubles near 7 are about 8.9e-16 apart, so the extra 1e-16 is less than half a step and
        // the nearest double is 7 itself.
        QTest::newRow("seventeen digits") << "7.0000000000000001" << 7.0;
        QTest::newRow("leading zeros") << "000000000000000000012.5" << 12.5;
        QTest::newRow("negative") << "-3550.7" << -3550.7;
        // The escape takes exactly four hex digits, so the 1 after it belongs to the number. The
        // no-break space U+00A0 exists in Latin-1 too, so both forms get to skip it.
        QTest::newRow("a blank before") << "\u00a01.5" << 1.5;
    }
    void leadingNumber_nearestDouble() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // Kept in a variable because the view passed to LeadingNumber does not own its bytes.
        const QByteArray latin1 = text.toLatin1();
        // Compared exactly: QCOMPARE would allow a difference in the last bits.
        QVERIFY2(LeadingNumber(text) == expected, qPrintable(QString::number(LeadingNumber(text), 'g', 17)));
        QVERIFY(LeadingNumber(QLatin1StringView(latin1)) == expected);
    }
    // -0.0 == 0.0 is true, so a plain comparison would not notice a lost minus sign; signbit tells
    // the two zeros apart.
    void leadingNumber_negativeZero() {
        QVERIFY(std::signbit(LeadingNumber("-0")));
        QVERIFY(std::signbit(LeadingNumber(QLatin1StringView("-0.0"))));
        QVERIFY(!std::signbit(LeadingNumber(QLatin1StringView("0"))));
    }

    // The opposite of SafeVal: with a German default in place the point still marks the decimals,
    // and the comma still ends the number.
    void leadingNumber_ignoresLocale() {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(LeadingNumber("1.5"), 1.5);
        QCOMPARE(LeadingNumber("  14025.3 kHz"), 14025.3);
        QCOMPARE(LeadingNumber("1,5"), 1.0);
    }

    void systemLocale_decidesWithoutDefault() {
        // No default set in this function: QLocale() is the system locale of the run.
        const bool decimalComma = QLocale::system().decimalPoint() == QStringLiteral(",");
        // Without the German locale installed, the system locale would keep the decimal point and
        // the comparison below would pass without having tried the comma. This check makes that
        // run fail instead.
        if (qEnvironmentVariable("LC_ALL").startsWith("de_DE"))
            QVERIFY(decimalComma);
        QCOMPARE(SafeVal("1,5"), decimalComma ? 1.5 : 1.0);
    }

    // The column rounded is the nearest whole number, with halves going to the even neighbour, and
    // whole is the floor. So 3.5 gives 4 and 3, while -2.5 gives -2 and -3.
    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::addColumn<qint64>("whole");
        // The casts match the qint64 columns; Qt Test refuses a plain int there as the wrong type.
        QTest::newRow("2.5") << 2.5 << qint64(2) << qint64(2);
        QTest::newRow("3.5") << 3.5 << qint64(4) << qint64(3);
        QTest::newRow("0.5") << 0.5 << qint64(0) << qint64(0);
        QTest::newRow("1.5") << 1.5 << qint64(2) << qint64(1);
        QTest::newRow("2.4999") << 2.4999 << qint64(2) << qint64(2);
        QTest::newRow("-2.5") << -2.5 << qint64(-2) << qint64(-3);
        QTest::newRow("-0.1") << -0.1 << qint64(0) << qint64(-1);
        QTest::newRow("-0.6") << -0.6 << qint64(-1) << qint64(-1);
        QTest::newRow("7") << 7.0 << qint64(7) << qint64(7);
        // Outside the 64-bit range the result stays at the nearer limit. A bare cast of such a
        // double would be undefined behaviour.
        QTest::newRow("huge") << 1e300 << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max();
        QTest::newRow("-huge") << -1e300 << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::min();
        QTest::newRow("NaN") << std::nan("") << qint64(0) << qint64(0);
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QFETCH(qint64, whole);
        QCOMPARE(RoundedValue(value), rounded);
        QCOMPARE(WholePart(value), whole);
    }

    void clampToInt32_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint32>("clamped");
        constexpr qint32 max = std::numeric_limits<qint32>::max();
        constexpr qint32 min = std::numeric_limits<qint32>::min();
        QTest::newRow("inside") << qint64(-1234) << qint32(-1234);
        QTest::newRow("the largest") << qint64(max) << max;
        // Widened before the addition, since max + 1 in 32 bits would overflow.
        QTest::newRow("one past the largest") << qint64(max) + 1 << max;
        QTest::newRow("the smallest") << qint64(min) << min;
        QTest::newRow("one past the smallest") << qint64(min) - 1 << min;
        QTest::newRow("the largest 64-bit") << std::numeric_limits<qint64>::max() << max;
        QTest::newRow("the smallest 64-bit") << std::numeric_limits<qint64>::min() << min;
    }
    void clampToInt32() {
        QFETCH(qint64, value);
        QFETCH(qint32, clamped);
        QCOMPARE(ClampToInt32(value), clamped);
    }

    void singleToText_writesThePointWhateverTheLocale_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 14.0f << "14";
        // No float is exactly 14.062. The text is the shortest decimal that reads back as the same
        // float, not the long expansion of the stored value.
        QTest::newRow("shortest that reads back") << 14.062f << "14.062";
        QTest::newRow("below one") << 0.5f << "0.5";
        QTest::newRow("negative") << -1.8f << "-1.8";
        QTest::newRow("no exponent") << 1e-7f << "0.0000001";
    }
    void singleToText_writesThePointWhateverTheLocale() {
        QFETCH(float, value);
        QFETCH(QString, text);
        // The comma locale is what gives the rows their force: text that followed it would read
        // 14,062.
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(SingleToText(value), text);
    }

    void metersToFeet_usesFootFactor() {
        // The expected value pins the factor 3.2808399. Dividing by 0.3048 gives 3280.839895,
        // which is outside the tolerance of QCOMPARE.
        QCOMPARE(MetersToFeet(1000), 3280.8399);
        QCOMPARE(MetersToFeet(0), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestNumberHelpers)
#include "TestNumberHelpers.moc"
