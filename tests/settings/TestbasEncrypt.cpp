// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/basEncrypt.h"
#include "settings/clsINIUtilities.h"
#include "support/TempAppFolder.h"

#include <QTest>

using namespace tarnlight;
using tarnlight::test::TempAppFolder;

namespace {

// Every printable ASCII character, twice over, so that late positions are covered too.
QString PrintableAscii() {
    QString text;
    for (int round = 0; round < 2; ++round)
        for (char16_t c = 32; c <= 126; ++c)
            text += QChar(c);
    return text;
}

// The stored text of a key, read straight from the file.
QString StoredText(const clsINIUtilities& ini, const QString& key) {
    return ini.ReadStringKey("Gateway", key);
}

} // namespace

// Both layers are tested: ScrambleText and UnscrambleText on strings in memory, then the
// clsINIUtilities methods that keep such text in an INI file. Tests that touch a file make their
// own TempAppFolder, so no stored key passes from one row to the next. Qt Test finds the rows of a
// slot through its name plus _data, so both names must change together.
class TestbasEncrypt : public QObject {
    Q_OBJECT

private slots:
    void scramble_roundTripsPrintableAsciiWithin8Bits_data() {
        QTest::addColumn<int>("selector");
        for (int selector = 1; selector <= 5; ++selector)
            QTest::addRow("selector %d", selector) << selector;
    }
    void scramble_roundTripsPrintableAsciiWithin8Bits() {
        QFETCH(int, selector);
        const QString plain = PrintableAscii();
        const QString scrambled = ScrambleText(plain, selector);
        QCOMPARE(scrambled.size(), plain.size());
        for (qsizetype i = 0; i < plain.size(); ++i) {
            // Each character must move up yet stay within one byte. The tightest case is the
            // tilde, code 126, at the last index 189: its shift may be at most 129, even with
            // selector 5.
            QVERIFY(scrambled.at(i).unicode() > plain.at(i).unicode());
            QVERIFY(scrambled.at(i).unicode() <= 255);
        }
        QCOMPARE(UnscrambleText(scrambled, selector), plain);
        QCOMPARE(ScrambleText(QString(), selector), QString());
        QCOMPARE(UnscrambleText(QString(), selector), QString());
    }

    void scramble_shiftGrowsWithPositionAndSelector() {
        // With the same character everywhere, comparing two scrambled characters compares their
        // shifts.
        const QString same(150, u' ');
        for (int selector = 1; selector <= 5; ++selector) {
            const QString scrambled = ScrambleText(same, selector);
            const QString next = ScrambleText(same, selector + 1);
            for (qsizetype i = 0; i < same.size(); ++i) {
                if (i > 0)
                    QVERIFY(scrambled.at(i) >= scrambled.at(i - 1));
                QVERIFY(next.at(i) >= scrambled.at(i));
            }
            // The loop accepts equal neighbours, so a constant shift would pass it; these two
            // checks demand a real rise at the start.
            QVERIFY(scrambled.at(1) > scrambled.at(0));
            QVERIFY(next.at(0) > scrambled.at(0));
        }
    }

    void scramble_isUndoneForAnyTextAndSelector_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("accents and euro") << QString::fromUtf8("pässwörd \u20AC");
        QTest::newRow("beyond 16 bits") << QString::fromUtf8("\U0001F600x\U0001F511");
        QTest::newRow("just below the surrogates") << QString(40, QChar(0xD7F0));
        // 0xFFF5 plus 11 passes 0xFFFF and becomes 0 in 16 bits, so unscrambling has to wrap back
        // the same way.
        QTest::newRow("top of 16 bits, which wraps") << QString(40, QChar(0xFFF5));
        QTest::newRow("controls and a lone surrogate") << QString("a") + QChar(0) + QChar(0xDC00) + QChar(0xFFFF);
    }
    void scramble_isUndoneForAnyTextAndSelector() {
        QFETCH(QString, text);
        // Selectors outside 1 to 5 must be undone too: a stored text without a selector digit is
        // read with 0.
        for (int selector : {-3, 0, 1, 5, 9, 1000})
            QCOMPARE(UnscrambleText(ScrambleText(text, selector), selector), text);
        // A scrambled text the settings file cannot hold would lose the secret.
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.file("Settings.ini");
        // Writing the plain text first shows whether the file itself loses this text. If it does,
        // the row ends early and rests on the in-memory check alone.
        ini.WriteStringKey("Gateway", "Plain", text);
        if (ini.ReadStringKey("Gateway", "Plain") != text)
            return; // the file cannot hold the plain text either
        for (int selector = 1; selector <= 5; ++selector) {
            ini.WriteStringKey("Gateway", "Scrambled", ScrambleText(text, selector));
            QCOMPARE(UnscrambleText(ini.ReadStringKey("Gateway", "Scrambled"), selector), text);
        }
    }

    void randomCharacter_staysWithinItsKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("allowed");
        const QString digits = "0123456789";
        const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QTest::newRow("letters") << 1 << letters;
        QTest::newRow("digits") << 2 << digits;
        QTest::newRow("mixed") << 3 << digits + letters;
        QTest::newRow("any other kind is mixed") << 0 << digits + letters;
    }
    void randomCharacter_staysWithinItsKind() {
        QFETCH(int, kind);
        QFETCH(QString, allowed);
        QSet<QChar> seen;
        // With at most 36 characters to find, 2000 even draws have a negligible chance of missing
        // one, so the final count does not fail by bad luck.
        for (int i = 0; i < 2000; ++i) {
            const QString c = RandomCharacter(kind);
            // The size is checked first because contains() is true for an empty string.
            QCOMPARE(c.size(), 1);
            QVERIFY2(allowed.contains(c), qPrintable(c));
            seen.insert(c.at(0));
        }
        QCOMPARE(seen.size(), allowed.size());
    }

    void encryptedKey_roundTripsAndHidesTheValue_data() {
        QTest::addColumn<QString>("value");
        // The stored length is the larger of 41 and the value's length plus 6: 60 gives 66 and 99
        // gives 105, while values of up to 35 characters all take 41 and so do not show their
        // length.
        QTest::addColumn<int>("storedLength");
        QTest::newRow("empty") << QString() << 41;
        QTest::newRow("short") << QString("secret") << 41;
        QTest::newRow("blanks and INI characters") << QString(" p=ss;[x] ") << 41;
        QTest::newRow("non-ASCII") << QString::fromUtf8("pässwörd") << 41;
        QTest::newRow("longer than 35") << QString(60, u'k') << 66;
        QTest::newRow("99 characters") << QString(99, u'q') << 105;
    }
    void encryptedKey_roundTripsAndHidesTheValue() {
        QFETCH(QString, value);
        QFETCH(int, storedLength);
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.file("Settings.ini");
        ini.WriteEncryptedKey("Gateway", "Password", value);
        const QString stored = StoredText(ini, "Password");
        QCOMPARE(stored.size(), storedLength);
        QVERIFY(stored.at(0) >= u'1' && stored.at(0) <= u'5');
        // Every string contains the empty one, so this check would fail for the empty row.
        if (!value.trimmed().isEmpty())
            QVERIFY(!stored.contains(value));
        QCOMPARE(ini.ReadEncryptedKey("Gateway", "Password"), value);
    }

    void encryptedKey_givenTotalLength() {
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.file("Settings.ini");
        // The given length leaves out the leading selector digit, so 60 is stored as 61
        // characters.
        ini.WriteEncryptedKey("Gateway", "Password", "secret", 60);
        QCOMPARE(StoredText(ini, "Password").size(), 61);
        QCOMPARE(ini.ReadEncryptedKey("Gateway", "Password"), QString("secret"));
    }

    void encryptedKey_valueTooLongForItsLengthIsNotStored() {
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.file("Settings.ini");
        ini.WriteEncryptedKey("Gateway", "Password", "old");
        // The length is kept in two digits, which makes 99 the longest value. A write of 100
        // characters leaves the earlier key as it was instead of cutting the new value short.
        ini.WriteEncryptedKey("Gateway", "Password", QString(100, u'x'));
        QCOMPARE(ini.ReadEncryptedKey("Gateway", "Password"), QString("old"));
    }

    void readEncryptedKey_readsStoredForms_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QString() << QString();
        QTest::newRow("shorter than 4") << QString("123") << QString();
        // After the selector digit come two length digits, the value and filler: 05 takes "hello"
        // and drops 1234.
        QTest::newRow("selector 5") << "5" + ScrambleText("05hello1234", 5) << QString("hello");
        QTest::newRow("length beyond the text") << "1" + ScrambleText("99ab", 1) << QString("ab");
        // A first character that is no digit counts as selector 0.
        QTest::newRow("no selector digit") << "x" + ScrambleText("02ok", 0) << QString("ok");
        QTest::newRow("garbled length") << "3" + ScrambleText("-1abc", 3) << QString();
    }
    void readEncryptedKey_readsStoredForms() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        TempAppFolder folder;
        clsINIUtilities ini;
        ini.INIPath = folder.file("Settings.ini");
        // The missing row writes nothing, so the read meets an absent key and not an empty one.
        if (!stored.isEmpty())
            ini.WriteStringKey("Gateway", "Password", stored);
        QCOMPARE(ini.ReadEncryptedKey("Gateway", "Password"), expected);
    }
};

// The generated main uses QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestbasEncrypt)
#include "TestbasEncrypt.moc"
