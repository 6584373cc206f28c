// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DefaultLocale.h"
#include "util/TextHelpers.h"

#include <QTest>

using namespace tarnlight;
using tarnlight::test::DefaultLocale;

// Checks the helpers that decode, encode, clean and measure text, mostly text that comes from
// outside the program. Nearly all cases are table rows: a _data method lists inputs with exact
// results, and the method of the same name makes one call per row and compares. Many rows hold
// input that must come through unchanged, such as unknown entities or broken escapes, because a
// helper that changes too much is as wrong as one that changes too little. The cleaning cases
// build on each other: control characters, then length, then both together.
class TestTextHelpers : public QObject {
    Q_OBJECT

private slots:
    void decodeHTMLText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("ampersand between words") << "Tom &amp; Jerry"
                                                 << "Tom & Jerry";
        QTest::newRow("entities are case-sensitive") << "Tom &AMP; Jerry"
                                                     << "Tom &AMP; Jerry";
        // One call undoes both levels: "&amp;lt;" becomes "&lt;" and then "<". This works only if
        // the ampersand is decoded before the angle brackets.
        QTest::newRow("doubly escaped") << "&amp;lt;b&amp;gt;"
                                        << "<b>";
        QTest::newRow("quotes") << "&quot;a&rdquo; &ldquo;b&bdquo;"
                                << "\"a\" \"b\"";
        QTest::newRow("dashes") << "a&ndash;b&mdash;c"
                                << "a-b_c";
        QTest::newRow("dagger") << "&dagger;" << QString(QChar(0x2020));
        // The two joiners differ: &zwj; vanishes, while &zwnj; turns into a blank.
        QTest::newRow("zero-width joiner is removed") << "a&zwj;b&zwnj;c"
                                                      << "ab c";
        QTest::newRow("escaped slashes") << "http:\\/\\/sota.org"
                                         << "http://sota.org";
        QTest::newRow("euro and per mille") << "&euro;5 &permil;"
                                            << "E5 %";
        QTest::newRow("numeric references stay") << "&#39;"
                                                 << "&#39;";
        QTest::newRow("unknown entities stay") << "&nbsp;"
                                               << "&nbsp;";
        QTest::newRow("unicode escape") << "caf\\u00e9" << QString::fromUtf16(u"caf\u00e9");
        QTest::newRow("escape above 255") << "a\\u2014b" << QString::fromUtf16(u"a\u2014b");
        QTest::newRow("lone ampersand") << "R&D &"
                                        << "R&D &";
    }
    void decodeHTMLText() {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeHTMLText(text), decoded);
    }

    void decodeUnicodeEscapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("lower-case hex") << "\\u00e9" << QString(QChar(233));
        QTest::newRow("upper-case hex") << "\\u00C9t\\u00C9" << QString::fromUtf16(u"\u00C9t\u00C9");
        QTest::newRow("em dash") << "\\u2014" << QString(QChar(0x2014));
        // Each escape yields one UTF-16 unit. D83D and DE00 end up side by side and so form the
        // single character U+1F600.
        QTest::newRow("surrogate pair") << "\\ud83d\\ude00" << QString::fromUtf16(u"\U0001F600");
        // Only three digits follow, so the escape stays as it is, and the decoder must not read
        // past the end of the text to look for a fourth.
        QTest::newRow("short escape at the end") << "end \\u00e"
                                                 << "end \\u00e";
        QTest::newRow("bare escape at the end") << "end \\u"
                                                << "end \\u";
        QTest::newRow("not hexadecimal") << "\\uzzzz\\u12zz"
                                         << "\\uzzzz\\u12zz";
        QTest::newRow("decoded backslash starts no new escape") << "\\u005Cu0041"
                                                                << "\\u0041";
        QTest::newRow("escape after a failed one") << "\\u\\u0041"
                                                   << "\\uA";
        QTest::newRow("repeated") << "\\u0041\\u0041"
                                  << "AA";
        QTest::newRow("empty") << ""
                               << "";
    }
    void decodeUnicodeEscapes() {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeUnicodeEscapes(text), decoded);
    }

    void urlEncode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("frequency with point and space") << "14.285 SSB"
                                                        << "14%2E285%20SSB";
        QTest::newRow("hyphen") << "K1ABC-7"
                                << "K1ABC%2D7";
        // Point, hyphen, underscore and tilde are escaped too, although QUrl::toPercentEncoding()
        // leaves them alone by default. Replacing the helper with a plain call to it would break
        // these rows.
        QTest::newRow("marks common encoders keep") << "a_b.c~d"
                                                    << "a%5Fb%2Ec%7Ed";
        QTest::newRow("form characters") << "+&=%/"
                                         << "%2B%26%3D%25%2F";
        QTest::newRow("control character") << "\n"
                                           << "%0A";
        // Escapes are made from the UTF-8 bytes, not from the UTF-16 units: U+00E9 is C3 A9 in
        // UTF-8 and so gives two escapes.
        QTest::newRow("two-byte character") << QString::fromUtf16(u"\u00E9") << "%C3%A9";
        QTest::newRow("three-byte character") << QString::fromUtf16(u"\u20AC") << "%E2%82%AC";
        // This character is a surrogate pair in a QString. Both halves have to be encoded together
        // to give its four bytes.
        QTest::newRow("four-byte character") << QString::fromUtf16(u"\U0001F600") << "%F0%9F%98%80";
        QTest::newRow("braces of the gateway mark") << "{Via}"
                                                    << "%7BVia%7D";
        QTest::newRow("empty") << ""
                               << "";
    }
    void urlEncode() {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(URLEncode(text), encoded);
    }

    void stripControlCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepLineBreaks");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain text untouched")
            << u"G4ABC on G/LD-001 \u00e9\u2026"_qs << false << u"G4ABC on G/LD-001 \u00e9\u2026"_qs;
        QTest::newRow("NUL, BEL, ESC") << u"a\u0000b\u0007c\u001bd"_qs << false << u"abcd"_qs;
        // Only the control characters go. The printable rest of the sequence stays in the text, so
        // cleaned text can still hold remains such as "]0;".
        QTest::newRow("terminal title") << u"x\u001b]0;owned\u0007y"_qs << false << u"x]0;ownedy"_qs;
        // The removed range runs from U+007F to U+009F. The no-break space U+00A0 comes right
        // after it and has to survive.
        QTest::newRow("DEL and C1 controls")
            << u"a\u007fb\u0080c\u009bd\u009fe\u00a0f"_qs << false << u"abcde\u00a0f"_qs;
        // Each of these characters becomes a blank of its own, so CR LF leaves two. With
        // keepLineBreaks, as in the next row, CR and LF stay but the tab is still replaced.
        QTest::newRow("tab and line breaks are blanks") << u"a\tb\r\nc"_qs << false << u"a b  c"_qs;
        QTest::newRow("the lines of a page stay") << u"a\tb\r\nc\u001b"_qs << true << u"a b\r\nc"_qs;
    }
    void stripControlCharacters() {
        QFETCH(QString, text);
        QFETCH(bool, keepLineBreaks);
        QTEST(StripControlCharacters(text, keepLineBreaks), "clean");
    }

    void capLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("capped");
        QTest::newRow("short enough") << u"G4ABC"_qs << 5 << u"G4ABC"_qs;
        // The ellipsis counts towards the limit: four characters and the mark make five.
        QTest::newRow("one too many") << u"G4ABCD"_qs << 5 << u"G4AB\u2026"_qs;
        // Four units would fit before the ellipsis, but the fourth is the first half of a
        // surrogate pair. It is dropped as well, so the result is one unit shorter than the limit
        // allows.
        QTest::newRow("never half a character") << u"abc\U0001F600d"_qs << 5 << u"abc\u2026"_qs;
        QTest::newRow("10,000 characters") << QString(10000, u'x') << int(MaxOutsideFieldLength)
                                           << QString(MaxOutsideFieldLength - 1, u'x') + u'\u2026';
    }
    void capLength() {
        QFETCH(QString, text);
        QFETCH(int, max);
        QTEST(CapLength(text, max), "capped");
    }

    void outsideField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        const QString full(MaxOutsideFieldLength, u'x');
        QTest::newRow("plain") << u"G4ABC on G/LD-001 \u00e9"_qs << u"G4ABC on G/LD-001 \u00e9"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("escape") << u"G4\u001b[2JABC"_qs << u"G4[2JABC"_qs;
        QTest::newRow("as long as kept") << full << full;
        QTest::newRow("one too long") << full + u'x' << full.left(MaxOutsideFieldLength - 1) + u'\u2026';
        // With the leading BEL the text is one over the limit, without it exactly at the limit.
        // Cleaning therefore has to come before capping, or a character would be lost for nothing.
        QTest::newRow("short enough once cleaned") << u'\u0007' + full << full;
    }
    void outsideField() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(OutsideField(text), kept);
        // The check has to agree with the conversion on every row: true exactly when OutsideField
        // would return the text unchanged.
        QCOMPARE(IsOutsideFieldAsIs(text), kept == text);
    }

    void stationText_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("callsigns");
        QTest::newRow("portable") << "EA2/DL9QZK/P" << true;
        QTest::newRow("two operators") << "F4QQE & F5QQD" << true;
        QTest::newRow("skimmer") << "KO7XX-7" << true;
        QTest::newRow("empty") << "" << true;
        // This is what stripping control characters can leave of an escape sequence. Brackets and
        // semicolons have no place in a callsign, so such remains are still recognised.
        QTest::newRow("escape left over") << "GW4DEF/P]0;x[2J" << false;
        QTest::newRow("markup") << "<b>G4ABC</b>" << false;
        // Ä is a letter to QChar::isLetter(), so the test for letters has to be limited to ASCII.
        QTest::newRow("non-ASCII letter") << "G4\u00c4BC" << false;
    }
    void stationText() {
        QFETCH(QString, station);
        QTEST(IsStationText(station), "callsigns");
    }

    void numberAfterKeyword_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<float>("number");
        QTest::newRow("directly after") << "S-2"
                                        << "S-" << 2.0f;
        QTest::newRow("space, decimals, letter") << "QRV S- 1.5h"
                                                 << "S-" << 1.5f;
        // Zero also means that no number was found, so a caller cannot tell this case from a
        // written "S-0".
        QTest::newRow("letter directly after") << "S-x"
                                               << "S-" << 0.0f;
        QTest::newRow("keyword in any case, first one counts") << "s+3 then S+5"
                                                               << "S+" << 3.0f;
        QTest::newRow("spaces inside the digits are skipped") << "S- 1 2"
                                                              << "S-" << 12.0f;
        QTest::newRow("second point ends the number") << "S-1.2.3"
                                                      << "S-" << 1.2f;
        QTest::newRow("keyword ends the text") << "listen S-  "
                                               << "S-" << 0.0f;
        QTest::newRow("no keyword") << "on 20m"
                                    << "S-" << 0.0f;
        QTest::newRow("empty text") << ""
                                    << "S-" << 0.0f;
        QTest::newRow("empty keyword") << "S-2"
                                       << "" << 0.0f;
        // Forty nines are about 1e40, more than a float can hold (about 3.4e38). The result must
        // be 0 and not infinity.
        QTest::newRow("number beyond a float's range") << "S-" + QString(40, u'9') << "S-" << 0.0f;
        // Upper-casing turns ß into SS and moves everything behind it by one. "S+" is at 7 in the
        // text but at 8 in an upper-cased copy, so an offset taken from the copy would skip the 4
        // and give 0.
        QTest::newRow("text that grows when upper-cased") << QString::fromUtf16(u"Stra\u00DFe S+4") << "s+" << 4.0f;
    }
    void numberAfterKeyword() {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(float, number);
        QCOMPARE(GetNumberAfterKeyword(text, keyword), number);
    }

    void numberAfterKeyword_readsPointUnderCommaLocale() {
        // German uses a comma as its decimal mark, so a conversion that followed the default
        // locale would not read "1.5" as one and a half.
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(GetNumberAfterKeyword("S+1.5", "S+"), 1.5f);
    }
};

QTEST_GUILESS_MAIN(TestTextHelpers)
#include "TestTextHelpers.moc"
