// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/Collection.h"

#include <QRandomGenerator>
#include <QTest>
#include <deque>
#include <memory>

using namespace tarnlight;

namespace {

// The collection at its plainest: a list searched from the front, folding every key it passes.
// Whatever the real one does, it must agree with this at every step.
class PlainCollection {
public:
    // Positions handed out by this class run from 1 to this count, while `QList` indexes from 0,
    // so every access to the list subtracts one.
    int count() const { return static_cast<int>(m_entries.size()); }
    // Gives the position of the first entry whose key folds alike, or 0 when there is none. An
    // empty key answers 0 even when entries without a key are present, so those can be reached by
    // position only.
    int positionOf(const QString& key) const {
        if (key.isEmpty())
            return 0;
        for (int i = 0; i < m_entries.size(); ++i)
            if (m_entries.at(i).key.toCaseFolded() == key.toCaseFolded())
                return i + 1;
        return 0;
    }
    // `position` is the place the new entry will have, from 1 to `count() + 1`, the last of these
    // appending. A key already present is refused and leaves the list as it was. Since
    // `positionOf` answers 0 for an empty key, any number of entries without a key may stand side
    // by side.
    bool insert(int position, const QString& item, const QString& key) {
        if (positionOf(key) > 0)
            return false;
        // The entry is filled key first and item second, the reverse of the parameter order; both
        // are strings, so a swap would still compile.
        m_entries.insert(position - 1, {key, item});
        return true;
    }
    void removeAt(int position) { m_entries.removeAt(position - 1); }
    void clear() { m_entries.clear(); }
    const TextCollection::Entry& at(int position) const { return m_entries.at(position - 1); }

private:
    QList<TextCollection::Entry> m_entries;
};

// Keys that fold alike or nearly alike: case variants, letters whose folding is not plain
// lower-casing, a pair of surrogates, and no key at all.
const QStringList KeyPool = {
    "W6ABC",   "w6abc",   "W6Abc", "K6XYZ", "k6xyz",    QString::fromUtf8("Straße"),
    "STRASSE", "strasse", "ǅemal", "ǆEMAL", "İstanbul", "istanbul",
    "𐐀",       "𐐨",       "",      "12345", "SOTA-1",   "sota-1",
};

// Compares count, order, contents and every lookup. The QtTest macros return from this function
// alone on a failure, so a caller that wants to stop has to ask `QTest::currentTestFailed()`.
// Counts are compared first because the walk below indexes the plain list by the real one's
// entries.
void verifySame(const TextCollection& real, const PlainCollection& plain, const char* step) {
    QVERIFY2(real.Count() == plain.count(), step);
    int position = 0;
    for (const auto& entry : real.entries()) {
        ++position;
        QVERIFY2(entry.key == plain.at(position).key && entry.item == plain.at(position).item, step);
        QVERIFY2(real.KeyAt(position) == entry.key && real.Item(position) == entry.item, step);
    }
    // Catches an `entries()` range that ends early, which the loop by itself would pass without
    // complaint.
    QCOMPARE(position, plain.count());
    // The whole pool is asked for, held or not, so wrong hits on absent keys show up as well as
    // misses.
    for (const QString& key : KeyPool) {
        QVERIFY2(real.PositionOf(key) == plain.positionOf(key), qPrintable(QString("%1, key %2").arg(step, key)));
        QVERIFY2(real.Contains(key) == (plain.positionOf(key) > 0), step);
        // A null pointer is right only when the plain list answers 0; otherwise the item pointed
        // at must be the one at the plain list's position.
        const QString* found = real.Find(key);
        QVERIFY2(found ? *found == plain.at(plain.positionOf(key)).item : plain.positionOf(key) == 0, step);
    }
}

// Each letter is both item and key, so "a" stands at position 1 and "z" at 26, and the next key
// added lands at 27.
TextCollection lettersAToZ() {
    TextCollection c;
    for (char letter = 'a'; letter <= 'z'; ++letter)
        c.Add(QString(QChar(letter)), QString(QChar(letter)));
    return c;
}

} // namespace

// QtTest runs each private slot as a test of its own. A slot whose name ends in `_data` is not a
// test: it supplies the rows for the slot of the same name without the ending, so the two must be
// renamed together.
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
        // An entry without a key still takes up a position, although no lookup can find it.
        c.Add("unkeyed");
        QVERIFY(c.AddBefore(1, "a", "a"));
        QCOMPARE(c.Item(1), QString("a"));
        // "b" was at 1 and must have moved to 2, so an insertion in front has to correct the
        // positions of the keys behind it.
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
        // The refusal must come without taking the key, because the next line adds under the same
        // "a" and has to succeed.
        QVERIFY(!AddToCollection(std::shared_ptr<int>(), "a", c));
        QVERIFY(AddToCollection(std::make_shared<int>(7), "a", c));
        QVERIFY(ObjectKeyExists(c, "A"));
        // `Find` gives a pointer to the stored `shared_ptr`, hence the two dereferences to reach
        // the number.
        QCOMPARE(**c.Find("a"), 7);
        QVERIFY(c.Find("b") == nullptr);
    }

    // `noted` holds the keys to remove, one letter each, and `left` the letters that must remain,
    // in order. The expected positions are derived from `left` as well.
    void removeNotedKeys_keepsEveryOtherPositionRight_data() {
        QTest::addColumn<QString>("noted");
        QTest::addColumn<bool>("backwards");
        QTest::addColumn<QString>("left");
        // The duplicate-window purge notes keys in list order; alert removals come in any order.
        QTest::newRow("oldest at the front") << "abcdef" << false << "ghijklmnopqrstuvwxyz";
        QTest::newRow("newest at the back") << "uvwxyz" << false << "abcdefghijklmnopqrst";
        // Going forwards, each removal shifts the keys still to be removed: once "a" is gone, "c"
        // is at 2 instead of 3. The row after this one removes the same keys backwards, where
        // those still to go stay put.
        QTest::newRow("every other, front to back") << "acegikmoqsuwy" << false << "bdfhjlnprtvxz";
        QTest::newRow("every other, back to front") << "acegikmoqsuwy" << true << "bdfhjlnprtvxz";
        // The keys are held in lower case, so removal has to fold them too. The order jumps about:
        // with "q" and "d" gone, "x" has moved from 24 to 22.
        QTest::newRow("scattered, in upper case") << "QDXHM" << false << "abcefgijklnoprstuvwyz";
        QTest::newRow("all but one") << "abcdefghijklmnopqrstuvwxy" << true << "z";
    }
    void removeNotedKeys_keepsEveryOtherPositionRight() {
        QFETCH(QString, noted);
        QFETCH(bool, backwards);
        QFETCH(QString, left);
        TextCollection c = lettersAToZ();
        QStringList keys;
        for (QChar letter : noted)
            keys.append(letter);
        if (backwards)
            std::reverse(keys.begin(), keys.end());
        for (const QString& key : keys)
            QVERIFY(RemoveFromCollection(key, c));
        QString order;
        for (const QString& item : c)
            order += item;
        QCOMPARE(order, left);
        // `left` counts from 0 and positions from 1. In "bdfh…", for example, "F" must be found at
        // 3.
        for (int position = 1; position <= left.size(); ++position)
            QCOMPARE(c.PositionOf(left.at(position - 1).toUpper()), position);
        for (const QString& key : keys)
            QCOMPARE(c.PositionOf(key), 0);
    }

    void keyedOperations_agreeWithAPlainListAtEveryStep() {
        // A long random run of every operation, at the ends and in the middle, against the plain
        // list; a copy taken on the way must not change with the original.
        QRandomGenerator random(20261218);
        TextCollection real;
        PlainCollection plain;
        TextCollection copy;
        PlainCollection plainCopy;
        for (int step = 0; step < 3000; ++step) {
            // About one key in three is a bare pool entry and the rest carry a number from 0 to
            // 39. That gives frequent clashes as well as fresh keys, and now and then an empty
            // key.
            const QString key = KeyPool.at(random.bounded(KeyPool.size())) +
                                (random.bounded(3) == 0 ? QString() : QString::number(random.bounded(40)));
            const QString item = QString::number(step);
            const int count = real.Count();
            // With more than 60 entries the range widens to 140, and 100 to 139 all fall through
            // to the trim below. Two steps in seven then cut the list back, which keeps the linear
            // searches of the plain list short.
            const int choice = random.bounded(count > 60 ? 140 : 100);
            const char* name = "";
            if (choice < 30) {
                name = "add at the end";
                QCOMPARE(real.Add(item, key), plain.insert(count + 1, item, key));
            } else if (choice < 45) {
                name = "add at the front";
                // There is no test of `count` here, so this also runs on an empty collection,
                // where adding before position 1 must work like adding at the end.
                QCOMPARE(real.AddBefore(1, item, key), plain.insert(1, item, key));
            } else if (choice < 60 && count > 0) {
                name = "add in the middle";
                const int position = 1 + random.bounded(count);
                QCOMPARE(real.AddBefore(position, item, key), plain.insert(position, item, key));
            } else if (choice < 75) {
                name = "remove by key";
                // An empty key gives 0 here, so the real collection must refuse to remove by it
                // even while it holds entries without a key.
                const int position = plain.positionOf(key);
                QCOMPARE(RemoveFromCollection(key, real), position > 0);
                if (position > 0)
                    plain.removeAt(position);
            } else if (choice < 99 && count > 0) {
                name = "remove by position";
                // Choices 75 to 84 take any position, 85 to 91 the first and 92 to 98 the last, so
                // both ends are hit far more often than chance would have it.
                const int position = choice < 85 ? 1 + random.bounded(count) : choice < 92 ? 1 : count;
                real.RemoveAt(position);
                plain.removeAt(position);
            } else if (choice == 99 && step % 7 == 0) {
                name = "clear";
                real.Clear();
                plain.clear();
            } else if (count > 0) {
                name = "trim";
                // `keep` is at most `count - 1`, so at least one entry goes, and 0 empties the
                // list. Removing at `keep + 1` again and again eats the tail from its front: with
                // 5 entries and `keep` 2, position 3 is removed three times.
                const int keep = random.bounded(count);
                while (real.Count() > keep) {
                    real.RemoveAt(keep + 1);
                    plain.removeAt(keep + 1);
                }
            }
            verifySame(real, plain, name);
            // `verifySame` asks for bare pool keys only; this covers the numbered key the step has
            // just used.
            QCOMPARE(real.PositionOf(key), plain.positionOf(key));
            // Turns a failure inside `verifySame` into an end of the run, with the step and
            // operation named.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QString("step %1: %2").arg(step).arg(name)));
            // The old copy is checked before it is replaced: the one taken at step 500 is compared
            // at step 1000, after the original has gone through 500 more steps. A failure here
            // ends the run at the next step's check.
            if (step % 500 == 0) {
                verifySame(copy, plainCopy, "copy");
                copy = real;
                plainCopy = plain;
            }
        }
    }

    void keys_areAlikeExactlyWhenTheyFoldAlike_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("alike");
        const QString longKey = QString(200, u'a');
        QTest::newRow("case only") << QString("G3ABC14.062") << "g3Abc14.062" << true;
        QTest::newRow("one letter apart") << QString("W6ABC") << "W6ABD" << false;
        QTest::newRow("a prefix") << QString("W6AB") << "W6ABC" << false;
        // These signs differ by 0x20, just as "A" and "a" do, but they are not letters. Folding by
        // setting that bit without a range test would make them equal.
        QTest::newRow("signs a case bit apart") << QString("@[\\]^") << "`{|}~" << false;
        // The Kelvin sign lies outside Latin-1 yet folds to a plain "k", so a wide character in
        // one key does not rule out a match with an ASCII key.
        QTest::newRow("Kelvin sign and k") << "K1ABC" << QString(QChar(0x212A)) + "1abc" << true;
        QTest::newRow("long s and s") << "SOTA" << QString(QChar(0x017F)) + "ota" << true;
        QTest::newRow("Latin-1 letters") << QString::fromUtf8("ÄÖÜ") << QString::fromUtf8("äöü") << true;
        QTest::newRow("Latin-1 letter and its base") << QString::fromUtf8("Äbc") << "abc" << false;
        QTest::newRow("surrogate pairs") << QString::fromUtf8("𐐀x") << QString::fromUtf8("𐐨X") << true;
        QTest::newRow("longer than the quick way folds") << longKey + "X" << longKey.toUpper() + "x" << true;
        QTest::newRow("long and one apart") << longKey + "X" << longKey + "Y" << false;
    }
    void keys_areAlikeExactlyWhenTheyFoldAlike() {
        // Asked as a string, as a view into a longer text and, where it can be, as Latin-1.
        QFETCH(QString, held);
        QFETCH(QString, asked);
        QFETCH(bool, alike);
        TextCollection c = lettersAToZ();
        QVERIFY(c.Add("held", held));
        QCOMPARE(c.Contains(asked), alike);
        // The 26 letters come first, which puts the held key at 27.
        QCOMPARE(c.PositionOf(asked), alike ? 27 : 0);
        const QString around = "<" + asked + ">";
        // The view is followed by ">" and not by a terminator, so a lookup that read past the
        // view's size would see a different key.
        QCOMPARE(c.Contains(QStringView(around).mid(1, asked.size())), alike);
        // `toLatin1` replaces what it cannot represent, so the round trip picks out the keys that
        // survive it; the Kelvin sign row, for one, skips this form.
        if (const QByteArray latin1 = asked.toLatin1(); QString::fromLatin1(latin1) == asked)
            QCOMPARE(c.Contains(QLatin1StringView(latin1)), alike);
        QCOMPARE(c.Add("asked", asked), !alike);
    }

    void manyAddsAndRemoves_keepEveryKeyFound_data() {
        QTest::addColumn<bool>("addAtFront");
        QTest::addColumn<int>("window");
        QTest::newRow("added at the end, purged at the front") << false << 300;
        QTest::newRow("added at the front, trimmed at the end") << true << 300;
        QTest::newRow("a large window") << false << 2000;
    }
    void manyAddsAndRemoves_keepEveryKeyFound() {
        // A window of keys that runs through the index many times over, each key coming back after
        // it left; then the window is drained from the middle, and the index shrinks as it empties.
        QFETCH(bool, addAtFront);
        QFETCH(int, window);
        TextCollection c;
        std::deque<QString> held; // in list order
        const auto verifyAll = [&] {
            QCOMPARE(c.Count(), int(held.size()));
            for (int position = 1; position <= int(held.size()); ++position)
                QCOMPARE(c.PositionOf(held[position - 1].toUpper()), position);
        };
        // With a window of 300 the keys run from w0 to w899. w0 leaves at n = 300 and returns at n
        // = 900, so a removed key has to be accepted afresh.
        for (int n = 0; n < 4 * window; ++n) {
            const QString key = QStringLiteral("w%1Abc").arg(n % (3 * window));
            QVERIFY(addAtFront ? c.AddBefore(1, key, key) : c.Add(key, key));
            addAtFront ? held.push_front(key) : held.push_back(key);
            QVERIFY(!c.Add("again", key.toUpper()));
            if (int(held.size()) > window) {
                // Copied before the pop, because the key is still needed to check that it is gone.
                const QString gone = addAtFront ? held.back() : held.front();
                c.RemoveAt(addAtFront ? c.Count() : 1);
                addAtFront ? held.pop_back() : held.pop_front();
                QVERIFY(!c.Contains(gone));
            }
            QCOMPARE(c.PositionOf(key), addAtFront ? 1 : c.Count());
            // A full check looks up every held key, so it runs only now and then: every 107 steps
            // for a window of 300.
            if (n % (window / 3 + 7) == 0)
                verifyAll();
        }
        verifyAll();
        while (!held.empty()) {
            // Taking the middle one leaves keys on both sides, so those in front must keep their
            // positions while those behind move down by one.
            const qsizetype middle = held.size() / 2;
            QVERIFY(c.Remove(held[middle].toLower()));
            QVERIFY(!c.Contains(held[middle]));
            held.erase(held.begin() + middle);
            if (held.size() % (window / 3 + 7) == 0)
                verifyAll();
        }
        QVERIFY(c.isEmpty());
        QVERIFY(c.Add("back", "W0ABC"));
        QCOMPARE(c.PositionOf("w0abc"), 1);
    }

    void trimmedToOne_keepsTheFirstAndFreesTheOtherKeys() {
        TextCollection c = lettersAToZ();
        // Position 2 is always the first of the tail, so "a" is never touched while the rest move
        // up to be removed.
        while (c.Count() > 1)
            c.RemoveAt(2);
        QCOMPARE(c.Item(1), QString("a"));
        QCOMPARE(c.PositionOf("A"), 1);
        QVERIFY(!c.Contains("b"));
        QVERIFY(c.Add("b again", "B"));
        QCOMPARE(c.PositionOf("b"), 2);
    }
};

QTEST_GUILESS_MAIN(TestCollection)
#include "TestCollection.moc"
