// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include <QTest>

using namespace tarnlight;

// Runs ParseCommandLine over rows of arguments and compares six fields of the options it returns.
// Each row packs the four expected booleans into one string of letters: a flag must be set when
// its letter is there and clear when it is not, so a flag set by mistake fails the row too. Qt
// Test calls parse once for each row of parse_data, and a new case needs only a new row.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("flags"); // h headless, t test login, r reload, ? help
        QTest::addColumn<QString>("delayText");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList() << QString() << QString() << QString();
        QTest::newRow("delay alone") << QStringList{QStringLiteral("DELAY=30")} << QString()
                                     << QStringLiteral("DELAY=30") << QString();
        // The pieces are joined with one blank, so DELAY= and 30 come out as "DELAY= 30", not
        // "DELAY=30".
        QTest::newRow("delay in pieces") << QStringList{QStringLiteral("DELAY="), QStringLiteral("30")} << QString()
                                         << QStringLiteral("DELAY= 30") << QString();
        QTest::newRow("headless with a delay") << QStringList{QStringLiteral("DELAY=5"), QStringLiteral("--headless")}
                                               << QStringLiteral("h") << QStringLiteral("DELAY=5") << QString();
        QTest::newRow("test login") << QStringList{QStringLiteral("--test-login")} << QStringLiteral("t") << QString()
                                    << QString();
        QTest::newRow("reload") << QStringList{QStringLiteral("--reload")} << QStringLiteral("r") << QString()
                                << QString();
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << QStringLiteral("?") << QString() << QString();
        // An unknown option sets no flag, and the error repeats it exactly as it was given.
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--headles")} << QString() << QString()
                                        << QStringLiteral("Unknown option --headles");
        // Both flags stay set beside the error, so a caller has to look at error before it acts on
        // a flag.
        QTest::newRow("two actions") << QStringList{QStringLiteral("--headless"), QStringLiteral("--reload")}
                                     << QStringLiteral("hr") << QString()
                                     << QStringLiteral(
                                            "Only one of --headless, --test-login and --reload can be given");
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, flags);
        QFETCH(QString, delayText);
        QFETCH(QString, error);
        const CommandLineOptions options = ParseCommandLine(arguments);
        QCOMPARE(options.headless, flags.contains(u'h'));
        QCOMPARE(options.testLogin, flags.contains(u't'));
        QCOMPARE(options.reload, flags.contains(u'r'));
        QCOMPARE(options.help, flags.contains(u'?'));
        QCOMPARE(options.delayText, delayText);
        QCOMPARE(options.error, error);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
