// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DefaultLocale.h"
#include "util/DateHelpers.h"

#include <QTest>

using namespace tarnlight;
using tarnlight::test::DefaultLocale;

namespace {
// Builds a local time from a fixed text with milliseconds. The text must match the pattern in
// full, or the result is an invalid date.
QDateTime At(const char* fixed) {
    return QDateTime::fromString(QString::fromLatin1(fixed), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}
} // namespace

// Also runs under LC_ALL=de_DE.UTF-8: the English forms must read whatever the system locale.
class TestDateHelpers : public QObject {
    Q_OBJECT

private slots:
    // The month is a word in the feed and clock forms, so day first and month first can both be
    // read without ambiguity. Forms without a time mean midnight.
    void readDate_acceptsTheSystemsForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("feed date") << "17 Dec 2026 12:34:56" << At("2026-12-17 12:34:56.000");
        QTest::newRow("feed date, lower-case month") << "7 dec 2026 02:04:06" << At("2026-12-07 02:04:06.000");
        QTest::newRow("UTC clock text") << "Dec 17 2026 13:05:09" << At("2026-12-17 13:05:09.000");
        QTest::newRow("UTC clock text, early day") << "Mar 01 2014 00:00:00" << At("2014-03-01 00:00:00.000");
        QTest::newRow("alerts page heading") << "1 March 2014" << At("2014-03-01 00:00:00.000");
        // A time without a date falls on 1899-12-30, the zero date, so "03:04" becomes 03:04 on
        // that day.
        QTest::newRow("hours and minutes") << "03:04" << At("1899-12-30 03:04:00.000");
        QTest::newRow("hours, minutes, seconds") << "23:59:59" << At("1899-12-30 23:59:59.000");
        QTest::newRow("fixed form") << "2026-12-17 12:34:56" << At("2026-12-17 12:34:56.000");
        QTest::newRow("fixed date alone") << "2026-02-28" << At("2026-02-28 00:00:00.000");
        QTest::newRow("runs of blanks") << "  17   Dec 2026  12:34:56 " << At("2026-12-17 12:34:56.000");
        QTest::newRow("leap day") << "29 Feb 2024 10:00" << At("2024-02-29 10:00:00.000");
    }
    void readDate_acceptsTheSystemsForms() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(ReadDate(text), expected);
        QVERIFY(IsValidDate(text));
        // Asking for UTC must keep the date and time fields as written and change only the time
        // spec; converting from local time would shift them wherever the zone is not UTC.
        QCOMPARE(ReadDate(text, Qt::UTC), QDateTime(expected.date(), expected.time(), Qt::UTC));
    }

    // Each text must be refused whole. A good part, such as the date in front of "25:00:00", must
    // not be returned by itself.
    void readDate_refusesWhatIsNoDate_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "    ";
        QTest::newRow("year alone") << "2026";
        // Numbers with a point or a comma must not pass as times or as day and month.
        QTest::newRow("decimal number") << "12.5";
        QTest::newRow("comma number") << "12,5";
        QTest::newRow("unknown month") << "17 Foo 2026 12:00:00";
        QTest::newRow("day out of range") << "32 Dec 2026";
        QTest::newRow("not a leap year") << "29 Feb 2026";
        QTest::newRow("hour out of range") << "24:00";
        QTest::newRow("too many time fields") << "12:34:56:78";
        QTest::newRow("month and year only") << "Dec 2026";
        QTest::newRow("words") << "hello world";
        QTest::newRow("good date, bad time") << "17 Dec 2026 25:00:00";
        QTest::newRow("colons only") << "::";
        QTest::newRow("signed year, fixed form") << "-2026-12-17 12:34:56";
        QTest::newRow("signed year, feed form") << "1 Mar -2014";
        // A run of 100000 digits has to be turned down like any other bad text, however far it
        // exceeds an integer's range.
        QTest::newRow("very long") << QString(100000, u'7') + QStringLiteral(" Dec");
    }
    void readDate_refusesWhatIsNoDate() {
        QFETCH(QString, text);
        QVERIFY(!ReadDate(text).isValid());
        QVERIFY(!IsValidDate(text));
    }

    // German abbreviates these months as Dez and Okt and writes März, so a reader that took month
    // names from the default locale would fail here.
    void readDate_englishMonthsUnderAGermanLocale() {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(ReadDate("17 Dec 2026 12:34:56"), At("2026-12-17 12:34:56.000"));
        QCOMPARE(ReadDate("1 March 2014"), At("2014-03-01 00:00:00.000"));
        QCOMPARE(ReadDate("Oct 03 2026 08:00:00"), At("2026-10-03 08:00:00.000"));
    }

    // The locales differ in field order, separators and clock. The day is 17, so a reader that
    // swaps day and month would meet month 17 and fail instead of returning a wrong date.
    void generalDate_isShortDateBlankLongTimeAndReadsBack_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan);
        QTest::newRow("C") << QLocale::c();
    }
    void generalDate_isShortDateBlankLongTimeAndReadsBack() {
        QFETCH(QLocale, locale);
        DefaultLocale chosen(locale);
        // Midnight is written as the date alone. 13:05:09 needs an afternoon marker on a
        // twelve-hour clock and has single-digit minutes and seconds, so a lost marker or zero
        // shows when it is read back.
        const QDateTime midnight = At("2026-12-17 00:00:00.000");
        const QDateTime afternoon = At("2026-12-17 13:05:09.000");
        const QString dateOnly = FormatGeneralDate(midnight);
        const QString dateAndTime = FormatGeneralDate(afternoon);
        // The longer text must be the date alone, one blank and then at least one character of
        // time.
        QVERIFY2(dateAndTime.startsWith(dateOnly + u' ') && dateAndTime.size() > dateOnly.size() + 1,
                 qPrintable(dateOnly + " | " + dateAndTime));
        QVERIFY2(dateOnly.contains("2026"), qPrintable(dateOnly)); // four-digit year: reads back in its century
        QCOMPARE(ReadDate(dateAndTime), afternoon);
        QCOMPARE(ReadDate(dateOnly), midnight);
        QCOMPARE(FormatGeneralDate(QDateTime()), QString());
    }

    // The general form is written without QLocale for most locales: in every locale Qt knows, it
    // must give what QLocale gives with the same pattern, for every field's awkward values.
    void generalDate_isWhatQLocaleWritesInEveryLocale() {
        // Covers midnight against one second past it, both sides of noon, half past twelve, one-
        // and two-digit days, and a fraction of .999 that must not round the second up. The years
        // include ones of fewer than four digits, one before the common era and one of five
        // digits.
        const QDateTime moments[] = {At("2026-12-17 00:00:00.000"),
                                     At("2026-01-01 00:00:01.000"),
                                     At("2026-02-28 09:05:07.000"),
                                     At("2026-03-09 11:59:59.000"),
                                     At("2026-04-10 12:00:00.000"),
                                     At("2026-05-31 12:30:45.000"),
                                     At("2026-06-15 13:01:02.000"),
                                     At("2026-07-04 23:59:59.000"),
                                     At("2026-08-20 01:10:10.000"),
                                     At("2026-09-30 20:00:00.999"),
                                     At("2026-10-05 10:20:30.000"),
                                     At("2026-11-11 22:22:22.000"),
                                     At("0001-01-01 05:06:07.000"),
                                     At("0099-12-31 12:00:00.000"),
                                     At("0999-06-06 00:00:00.000"),
                                     At("9999-12-31 23:59:59.000"),
                                     QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
                                     QDateTime(QDate(12026, 3, 15), QTime(7, 0))};
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        // Guards against an almost empty list, with which the loop below would pass without having
        // checked much.
        QVERIFY(locales.size() > 100);
        for (const QLocale& locale : locales) {
            // `FormatGeneralDate` is given no locale, so the one under test has to be in force as
            // the default while it runs.
            DefaultLocale chosen(locale);
            for (const QDateTime& moment : moments) {
                // The choice is made on exact midnight: 00:00:00 takes the date pattern, while
                // 00:00:01 already takes the one with the time.
                const QString expected = moment.time() == QTime(0, 0)
                                             ? locale.toString(moment.date(), GeneralDatePattern(locale))
                                             : locale.toString(moment, GeneralDateTimePattern(locale));
                const QString written = FormatGeneralDate(moment);
                // Compared by hand so that a failure can name the locale and its pattern, which
                // two differing strings alone would not show.
                if (written != expected)
                    QFAIL(qPrintable(locale.name() + u' ' + GeneralDateTimePattern(locale) + ": " + written +
                                     " instead of " + expected));
            }
        }
    }

    void fixedDate_isLocaleFree() {
        DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        // The 890 milliseconds are cut off, not rounded up to 08.
        QCOMPARE(FormatFixedDate(At("2026-03-04 05:06:07.890")), QStringLiteral("2026-03-04 05:06:07"));
        QCOMPARE(FormatFixedDate(QDateTime()), QString());
    }

    // A minute is counted each time the clock passes a full minute, not for every 60 seconds gone
    // by. From 12:00:59 to 12:01:00 is one second and also one minute.
    void wholeDifferences_countUnitBoundaries_data() {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("one second across a minute")
            << At("2026-12-17 12:00:59.000") << At("2026-12-17 12:01:00.000") << qint64(1) << qint64(1);
        // Here 59.9 seconds pass without reaching the next full minute, which gives 0 minutes and
        // 59 seconds, the fraction being dropped.
        QTest::newRow("almost a minute within one")
            << At("2026-12-17 12:00:00.000") << At("2026-12-17 12:00:59.900") << qint64(0) << qint64(59);
        QTest::newRow("backwards is negative")
            << At("2026-12-17 12:01:00.000") << At("2026-12-17 12:00:59.000") << qint64(-1) << qint64(-1);
        // The clock passes 00:00 and 00:01, so 100 seconds count as 2 minutes.
        QTest::newRow("across midnight") << At("2026-12-17 23:59:30.000") << At("2026-12-18 00:01:10.000") << qint64(2)
                                         << qint64(100);
        QTest::newRow("before 1970") << At("1899-12-30 00:00:30.000") << At("1899-12-30 00:01:10.000") << qint64(1)
                                     << qint64(40);
        // An invalid `QDateTime` counts as 1899-12-30 00:00:00, so ten past midnight on that day
        // is 10 minutes or 600 seconds later.
        QTest::newRow("a time stamp never taken is the zero date")
            << QDateTime() << At("1899-12-30 00:10:00.000") << qint64(10) << qint64(600);
        QTest::newRow("same time") << At("2026-12-17 12:00:00.000") << At("2026-12-17 12:00:00.000") << qint64(0)
                                   << qint64(0);
    }
    void wholeDifferences_countUnitBoundaries() {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, minutes);
        QFETCH(qint64, seconds);
        // The earlier moment goes first: the result is positive when `to` is later, and swapping
        // the two turns the sign.
        QCOMPARE(WholeMinuteDifference(from, to), minutes);
        QCOMPARE(WholeSecondDifference(from, to), seconds);
    }
};

QTEST_GUILESS_MAIN(TestDateHelpers)
#include "TestDateHelpers.moc"
