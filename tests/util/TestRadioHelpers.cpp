// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DefaultLocale.h"
#include "util/RadioHelpers.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace tarnlight;
using tarnlight::test::DefaultLocale;

// Checks the rules that turn spot data into what the program uses: frequency to band, mode to code
// and posted name, callsign to its base form, and kHz text to MHz text. Most checks are tables
// whose rows sit at the edges where the answer changes. Functions that also fill an output
// argument get it preset to a wrong value in the table tests, so that a skipped write shows up.
// Where a function has a text form and a byte form, both are fed the same input and must agree.
class TestRadioHelpers : public QObject {
    Q_OBJECT

private slots:
    // The value returned names the band and need not equal its lower edge: 3.0 gives 3.5 and 219
    // gives 220. A frequency no band covers gives its whole MHz, cut towards zero, so 5.3585
    // becomes 5 and -3.5 becomes -3. NaN and infinity give 0, while 1e30, far too large for an
    // integer type, comes back as it is.
    void band_data() {
        QTest::addColumn<float>("mhz");
        QTest::addColumn<float>("band");
        // Plain floats keep the edges exact: whole numbers up to 2^24 fit a float without loss, so
        // 136000 and 136001 stay distinct and can fall into different rows, 134000 and 136000.
        const struct {
            const char* name;
            float mhz;
            float band;
        } rows[] = {
            {"0.1365 is 2200 m", 0.1365f, 0.135f},
            {"0.475 is below 1 MHz too", 0.475f, 0.135f},
            {"1.84", 1.84f, 1.8f},
            {"2 is still 160 m", 2.0f, 1.8f},
            {"3 is 80 m", 3.0f, 3.5f},
            {"4.9", 4.9f, 3.5f},
            {"5 MHz has no row", 5.3585f, 5},
            {"7.0 on the whole MHz", 7.0f, 7},
            {"10.118", 10.118f, 10},
            {"14.0 on the whole MHz", 14.0f, 14},
            {"14.285", 14.285f, 14},
            {"18.1", 18.1f, 18},
            {"21.06", 21.06f, 21},
            {"24.9", 24.9f, 24},
            {"30.5 is 10 m", 30.5f, 28},
            {"55 is 6 m", 55.0f, 50},
            {"56 has no row", 56.0f, 56},
            {"70.2", 70.2f, 70},
            {"148.9 is 2 m", 148.9f, 144},
            {"149.0 has no row", 149.0f, 149},
            {"219 names 220", 219.0f, 220},
            {"432.1", 432.1f, 420},
            {"903", 903.0f, 902},
            {"1296.2", 1296.2f, 1240},
            {"2320", 2320.0f, 2300},
            {"3400", 3400.0f, 3300},
            {"5760 names 5700", 5760.0f, 5700},
            {"10368", 10368.0f, 10000},
            {"24048", 24048.0f, 24000},
            {"47088", 47088.0f, 47000},
            {"76032 names 76000", 76032.0f, 76000},
            {"119980", 119980.0f, 120000},
            {"122250", 122250.0f, 122000},
            {"136000 is the lower row", 136000.0f, 134000},
            {"136001 is the upper row", 136001.0f, 136000},
            {"142000", 142000.0f, 142000},
            {"248000 names 250000", 248000.0f, 250000},
            {"negative", -3.5f, -3},
            {"far above every band", 1e30f, 1e30f},
            {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
            {"infinity", std::numeric_limits<float>::infinity(), 0},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.mhz << row.band;
    }
    void band() {
        QFETCH(float, mhz);
        QFETCH(float, band);
        // For floats QCOMPARE allows about one part in 100000, far less than the gap between
        // neighbouring bands. Where 0 is expected, only an exact zero passes.
        QCOMPARE(GetBandFromFrequency(mhz), band);
    }

    // The code and the posted name follow separate rules, so a mode may have one without the
    // other: AM has code 0 but the name am.
    void mode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("spotlite");
        QTest::newRow("CW") << "CW" << 1 << "cw";
        QTest::newRow("mixed-case Cw") << "Cw" << 1 << "cw";
        // GetModeCode trims blanks before it compares; GetSpotliteModeName does not, so the same
        // text falls through to other.
        QTest::newRow("cw in blanks: code trims, Spotlite does not") << " cw " << 1 << "other";
        QTest::newRow("SSB") << "SSB" << 2 << "ssb";
        QTest::newRow("fm") << "fm" << 3 << "fm";
        QTest::newRow("bpsk") << "bpsk" << 4 << "psk";
        QTest::newRow("PSK") << "PSK" << 4 << "psk";
        // Both functions compare the whole mode, not its beginning: PSK31 is neither code 4 nor
        // psk.
        QTest::newRow("PSK31") << "PSK31" << 0 << "other";
        QTest::newRow("AM") << "AM" << 0 << "am";
        QTest::newRow("Rtty keeps its letters lowered") << "Rtty" << 0 << "rtty";
        QTest::newRow("DATA") << "DATA" << 0 << "data";
        // FT8 and FT4 have no posted name of their own and go out as data, whatever their case.
        QTest::newRow("FT8 is posted as data") << "FT8" << 0 << "data";
        QTest::newRow("ft4 is posted as data") << "ft4" << 0 << "data";
        QTest::newRow("empty") << "" << 0 << "other";
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"\u00FC") << 0 << "other";
    }
    void mode() {
        QFETCH(QString, mode);
        QFETCH(int, code);
        QFETCH(QString, spotlite);
        // The cast matches the int column of the table.
        QCOMPARE(int(GetModeCode(mode)), code);
        QCOMPARE(GetSpotliteModeName(mode), spotlite);
    }

    // Expected values are in upper case whatever the input. The column second is filled only when
    // the text holds two callsigns.
    void baseCallsign_data() {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("second");
        QTest::newRow("country prefix, lower case") << "ea8/k1abc"
                                                    << "K1ABC"
                                                    << "";
        QTest::newRow("one-letter suffix") << "K1ABC/M"
                                           << "K1ABC"
                                           << "";
        // The callsign may stand between two additions, so taking the first or the last part would
        // be wrong.
        QTest::newRow("prefix and suffix") << "EA8/K1ABC/QR"
                                           << "K1ABC"
                                           << "";
        QTest::newRow("area after a short call, no second") << "K1AB/ABC"
                                                            << "K1AB"
                                                            << "";
        QTest::newRow("pair with &") << "K1ABC&K2DEF"
                                     << "K1ABC"
                                     << "K2DEF";
        QTest::newRow("pair with & in blanks") << "K1ABC & K2DEF"
                                               << "K1ABC"
                                               << "K2DEF";
        QTest::newRow("pair with AND") << "k1abc and k2def"
                                       << "K1ABC"
                                       << "K2DEF";
        // A slash usually sets off an addition, but here both sides look like full callsigns, so
        // the text counts as a pair. The rows with QRP and ABCD have no digit after the slash and
        // give no second callsign.
        QTest::newRow("pair with a slash") << "K1ABC/K2DEF"
                                           << "K1ABC"
                                           << "K2DEF";
        // The pair is split first and each half then loses its own /P.
        QTest::newRow("pair of portables") << "G4ABC/P & M0XYZ/P"
                                           << "G4ABC"
                                           << "M0XYZ";
        QTest::newRow("portable") << "K1ABC/P"
                                  << "K1ABC"
                                  << "";
        QTest::newRow("square brackets") << "[K1ABC]"
                                         << "K1ABC"
                                         << "";
        // Even after an ampersand the second part must look like a callsign; FRIEND has no digit
        // and is dropped.
        QTest::newRow("& and a word without digits") << "K1ABC & FRIEND"
                                                     << "K1ABC"
                                                     << "";
        QTest::newRow("slash and a three-letter word") << "K1ABC/QRP"
                                                       << "K1ABC"
                                                       << "";
        QTest::newRow("slash and a four-letter word") << "K1ABC/ABCD"
                                                      << "K1ABC"
                                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("blanks") << "   "
                                << ""
                                << "";
    }
    void baseCallsign() {
        QFETCH(QString, callsign);
        QFETCH(QString, base);
        QFETCH(QString, second);
        // Preset so that a call which finds no second callsign must clear the argument; leaving it
        // alone would return the previous spot's value.
        QString secondCallsign = QStringLiteral("stale");
        QCOMPARE(GetBaseCallsign(callsign, secondCallsign), base);
        QCOMPARE(secondCallsign, second);
        // The form without the second argument must give the same base.
        QCOMPARE(GetBaseCallsign(callsign), base);
    }

    void baseCallsign_anyTextEnds_data() {
        QTest::addColumn<QString>("callsign");
        // 1.2 million characters. Recursion per slash could exhaust the stack here, and work that
        // grows with the square of the length would take far too long.
        QTest::newRow("many slashes") << QStringLiteral("AAAAA/").repeated(200000);
        QTest::newRow("many pairs") << QStringLiteral("K1ABC & ").repeated(100000);
        QTest::newRow("slashes only") << QString(5000, u'/');
        QTest::newRow("unbalanced brackets") << "[[K1ABC]/P]]/[";
        QTest::newRow("ampersands only") << "&&&&&&";
        // Upper-casing turns each ß into SS, so the result may be longer than the input as typed.
        QTest::newRow("non-ASCII") << QString::fromUtf16(u"\u00DF\u00DF\u00DF/\u00E9\u00E9\u00E9\u00E9 & \u4E2D1");
    }
    void baseCallsign_anyTextEnds() {
        QFETCH(QString, callsign);
        QString second;
        const QString base = GetBaseCallsign(callsign, second);
        // Checks no particular callsign, only that the call returns and adds nothing. The bound is
        // the upper-cased length because upper-casing can lengthen the text: three ß become six
        // letters.
        QVERIFY(base.size() <= callsign.toUpper().size());
        QVERIFY(second.size() <= callsign.toUpper().size());
    }

    // The byte form reads several bytes at a time: every byte value at every place of callsigns of
    // each length must give what the text form gives.
    void plainCallsign_bytesAgreeWithText() {
        // Empty input counts as plain; the loops below start at length 1 and would not cover it.
        QVERIFY(IsPlainCallsign(QByteArrayView()));
        // The pattern below has exactly 20 characters. A longer length would still give 20 bytes,
        // and writing at position 20 would be out of range. Lengths 1 to 20 with 256 values at
        // each place make 53760 comparisons.
        for (int length = 1; length <= 20; ++length) {
            for (int at = 0; at < length; ++at) {
                for (int byte = 0; byte < 256; ++byte) {
                    QByteArray callsign = QByteArray("K1ABCDEFGHIJ23456789").left(length);
                    callsign[at] = char(byte);
                    // Latin-1 maps each byte to the character of the same number, so bytes from
                    // 128 up reach the text form as non-ASCII characters rather than as broken
                    // text.
                    const bool plain = IsPlainCallsign(QString::fromLatin1(callsign));
                    // Reports only a mismatch, with the byte, place and length needed to repeat
                    // it; QFAIL then leaves the function.
                    if (IsPlainCallsign(QByteArrayView(callsign)) != plain)
                        QFAIL(qPrintable(QStringLiteral("byte %1 at %2 of %3").arg(byte).arg(at).arg(length)));
                }
            }
        }
    }

    void countDigits_countsASCIIDigits() {
        QCOMPARE(CountDigits("2E0ABC/P9"), 3);
        QCOMPARE(CountDigits("  "), 0);
        // An Arabic-Indic 3 and a full-width 1 are digits to Unicode, so a test such as
        // QChar::isDigit would count 2 here.
        QCOMPARE(CountDigits(QString::fromUtf16(u"\u0663\uFF11")), 0);
    }

    void kHzAsMHz_data() {
        QTest::addColumn<QString>("kHz");
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("mhz");
        QTest::newRow("14025") << "14025"
                               << "14.025" << 14.025f;
        // Trailing zeros go but the point stays, so 7.00000 is written as "7." and not as "7".
        QTest::newRow("whole MHz keeps the point") << "7000"
                                                   << "7." << 7.0f;
        // Below 1 MHz no zero is written before the point. Together with the dropped trailing
        // zeros, this is why a value of 0 is written as a lone point.
        QTest::newRow("below 1 MHz has no leading digit") << "136.5"
                                                          << ".1365" << 0.1365f;
        QTest::newRow("tenths of kHz") << "14025.3"
                                       << "14.0253" << 14.0253f;
        // 0.004 kHz is 0.000004 MHz, which rounds to nothing at five decimals. Only the text is
        // rounded; the frequency returned beside it keeps the small value.
        QTest::newRow("rounded at the fifth decimal") << "0.004"
                                                      << "." << 0.000004f;
        QTest::newRow("leading blanks") << "  3550.0"
                                        << "3.55" << 3.55f;
        QTest::newRow("empty") << ""
                               << "." << 0.0f;
        QTest::newRow("letters") << "abc"
                                 << "." << 0.0f;
        // 10^60 kHz is 10^57 MHz, beyond the largest float of about 3.4e38. The empty text sets
        // this case apart from unreadable input, which gives a lone point; the frequency is 0 in
        // both.
        QTest::newRow("too large for single precision") << "1" + QString(60, u'0') << "" << 0.0f;
        // An odd multiple of 1/64 MHz lies exactly halfway at the fifth decimal: it rounds up.
        QTest::newRow("exact half at the fifth decimal") << "14015.625"
                                                         << "14.01563" << 14.015625f;
        // 15.625 kHz is 0.015625 MHz, which a float holds exactly. Rounding halves to the even
        // digit would give .01562 instead.
        QTest::newRow("exact half below 1 MHz") << "15.625"
                                                << ".01563" << 0.015625f;
        // 6.999996 rounds to 7.00000, so the carry has to run through all the decimals into the
        // whole part, while the frequency stays 6.999996.
        QTest::newRow("rounding carries into the MHz") << "6999.996"
                                                       << "7." << 6.999996f;
        QTest::newRow("negative") << "-7030.5"
                                  << "-7.0305" << -7.0305f;
        // Once the digits have rounded away, the minus sign goes too; the frequency keeps its
        // sign.
        QTest::newRow("negative rounding to nothing") << "-0.001"
                                                      << "." << -0.000001f;
        QTest::newRow("whole MHz of a float's full width") << "16777216000"
                                                           << "16777216." << 16777216.0f;
        // The text shows the digits of the float nearest to 10^20, not those of the input. The
        // value is also past 2^63, so a 64-bit integer could not hold its whole part.
        QTest::newRow("beyond 2^63 MHz") << "1" + QString(23, u'0') << "100000002004087734272." << 1e20f;
        QTest::newRow("more digits than a double holds exactly") << "14025.30000000000000001"
                                                                 << "14.0253" << 14.0253f;
    }
    void kHzAsMHz() {
        QFETCH(QString, kHz);
        QFETCH(QString, text);
        QFETCH(float, mhz);
        // No row expects -1, so a call that leaves the argument unset fails the comparison, even
        // in the rows that expect 0.
        float frequency = -1;
        QCOMPARE(FormatKHzAsMHz(kHz, frequency), text);
        QCOMPARE(frequency, mhz);
        // The bytes of a stream line read as their text does.
        const QByteArray bytes = kHz.toLatin1();
        // Reset because the first call has already stored the right value, which would hide a byte
        // form that stores nothing.
        frequency = -1;
        QCOMPARE(FormatKHzAsMHz(QLatin1StringView(bytes), frequency), text);
        QCOMPARE(frequency, mhz);
    }

    // Cluster text uses a decimal point in any country. Read by German rules the point would be a
    // group mark, and 14025.3 would become 140253, ten times too high.
    void kHzAsMHz_readsClusterPointUnderCommaLocale() {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        float frequency = 0;
        QCOMPARE(FormatKHzAsMHz("14025.3", frequency), QStringLiteral("14.0253"));
        QCOMPARE(frequency, 14.0253f);
    }
};

// Supplies a main that needs no display. The generated moc file is included after the class
// because Q_OBJECT is used in a source file, not in a header.
QTEST_GUILESS_MAIN(TestRadioHelpers)
#include "TestRadioHelpers.moc"
