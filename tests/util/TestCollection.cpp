#include "util/Collection.h"

#include <QTest>

#include <memory>

using namespace tarnlight;

class TestCollection : public QObject {
    Q_OBJECT

private slots:
    void add_keepsInsertionOrderAndRefusesPresentKeyInAnyCase() {
        TextCollection c;
        QVERIFY(AddTextToCollection("first", "K1", c));
        QVERIFY(AddTextToCollection("second", "k2", c));
        QVERIFY(!AddTextToCollection("again", "k1", c));
        QCOMPARE(c.Count(), 2);
        QCOMPARE(c.Item(1), QString("first"));
        QCOMPARE(c.Item(2), QString("second"));
        QVERIFY(KeyExists(c, "K2"));
        QVERIFY(!KeyExists(c, ""));
    }

    void addBefore_firstPutsItemInFront() {
        TextCollection c;
        c.Add("b", "b");
        c.Add("unkeyed");
        QVERIFY(c.AddBefore(1, "a", "a"));
        QCOMPARE(c.Item(1), QString("a"));
        QCOMPARE(c.PositionOf("B"), 2);
        QCOMPARE(c.Count(), 3);
    }

    void remove_freesTheKeyAndReportsAbsence() {
        TextCollection c;
        c.Add("x", "key");
        QVERIFY(RemoveFromCollection(QString("KEY"), c));
        QVERIFY(!RemoveFromCollection(QString("key"), c));
        QVERIFY(c.isEmpty());
        QVERIFY(c.Add("y", "key"));
    }

    void addToCollection_refusesAbsentItem() {
        Collection<std::shared_ptr<int>> c;
        QVERIFY(!AddToCollection(std::shared_ptr<int>(), "a", c));
        QVERIFY(AddToCollection(std::make_shared<int>(7), "a", c));
        QVERIFY(ObjectKeyExists(c, "A"));
        QCOMPARE(**c.Find("a"), 7);
        QVERIFY(c.Find("b") == nullptr);
    }
};

QTEST_GUILESS_MAIN(TestCollection)
#include "TestCollection.moc"
