// SPDX-License-Identifier: GPL-3.0-or-later
#include "rbn/RBNLine.h"

#include <QTest>

using namespace tarnlight;

namespace {
QByteArray Run(int blanks) {
    return QByteArray(blanks, ' ');
}
} // namespace

class TestRBNLine : public QObject {
    Q_OBJECT

private slots:
    // A line's bytes are looked at many at a time: its fields and runs of blanks are placed across
    // the places where one look ends and the next begins, and past a field as long as a look.
    void fields_areCutAtRunsOfBlanksWherever_data() {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QByteArrayList>("expected");
        const QByteArray a61(61, 'A');
        const QByteArray a62(62, 'A');
        const QByteArray a63(63, 'A');
        const QByteArray a70(70, 'A');
        QTest::newRow("short") << QByteArray("K1  B") << QByteArrayList{"K1", "B"};
        QTest::newRow("single blanks stay in a field") << QByteArray("A B  C D") << QByteArrayList{"A B", "C D"};
        QTest::newRow("run across a look's end") << a61 + Run(3) + "B" << QByteArrayList{a61, "B"};
        QTest::newRow("run from a look's last byte") << a63 + Run(2) + "B" << QByteArrayList{a63, "B"};
        QTest::newRow("single blank at a look's end") << a62 + " C" + Run(2) + "D" << QByteArrayList{a62 + " C", "D"};
        QTest::newRow("field longer than a look") << a70 + Run(2) + "B" + Run(2) + "C" << QByteArrayList{a70, "B", "C"};
        QTest::newRow("run longer than a look") << "A" + Run(70) + "B" << QByteArrayList{"A", "B"};
        // The spotter, frequency and station are cut together from the first look where they fit.
        const QByteArray a56(56, 'A');
        const QByteArray a55(55, 'A');
        QTest::newRow("station's run past a look")
            << "S  F  K1ABC" + Run(60) + "CW" << QByteArrayList{"S", "F", "K1ABC", "CW"};
        QTest::newRow("station's run to a look's end")
            << "S  F  " + a56 + Run(2) + "CW" << QByteArrayList{"S", "F", a56, "CW"};
        QTest::newRow("field after the station at a look's last byte")
            << "S  F  " + a55 + Run(2) + "CW" << QByteArrayList{"S", "F", a55, "CW"};
        QTest::newRow("line break before the station")
            << QByteArray("S  F\rG  K1ABC  CW") << QByteArrayList{"S", "FG", "K1ABC", "CW"};
        QByteArray many;
        QByteArrayList manyFields;
        for (int i = 0; i < 30; ++i) {
            manyFields << "F" + QByteArray::number(i);
            many += (i ? Run(2 + i % 3) : QByteArray()) + manyFields.last();
        }
        QTest::newRow("many fields") << many << manyFields;
    }
    void fields_areCutAtRunsOfBlanksWherever() {
        QFETCH(QByteArray, fields);
        QFETCH(QByteArrayList, expected);
        // The fields begin at several places of the line's first look, and past it.
        for (const int afterMarker : {1, 2, 30, 58, 59, 70}) {
            const QByteArray line = "DX de" + Run(afterMarker) + fields;
            // Followed by a short line, by a line whose blanks fill the rest of a look, and as the
            // last bytes of a text without a line end.
            for (const QByteArray& text :
                 {line + "\r\nDX de X  Y\r\n", line + "\r\n" + Run(70) + "DX de X  Y\r\n", line}) {
                const char* at = text.constData();
                QByteArray lineStorage;
                const std::optional<RBNSpotLine> spotLine =
                    ReadRBNSpotLine(at, text.constData() + text.size(), lineStorage);
                QVERIFY(spotLine);
                QCOMPARE(at - text.constData(), text == line ? line.size() : line.size() + 2);
                QByteArray fieldStorage;
                RBNLineFields cut(*spotLine, fieldStorage);
                // The parser asks for the station first and for the rest later.
                QCOMPARE(cut[2], expected.size() > 2 ? QByteArrayView(expected[2]) : QByteArrayView());
                QByteArrayList got;
                for (int j = 0; j < cut.count(); ++j)
                    got << cut[j].toByteArray();
                QCOMPARE(got, expected);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRBNLine)
#include "TestRBNLine.moc"
