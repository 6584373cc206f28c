// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

namespace tarnlight {

// A key as collections compare it, case-folded, written into folded, whose memory is reused: a key
// of ASCII characters, as nearly every key is, is folded without allocating once folded has room.
inline void FoldCollectionKey(QStringView key, QString& folded) {
    folded.resize(key.size());
    QChar* out = folded.data();
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c > 0x7f) {
            folded = key.toString().toCaseFolded();
            return;
        }
        out[i] = QChar(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
}

namespace detail {

// A key read where it lies is a QStringView or a QLatin1StringView; either is read four units (a
// word) at a time, the units in the order they have in memory as UTF-16.
constexpr quint64 EachUnit = 0x0001'0001'0001'0001;

// The units of a key from a place on, four or those left, the rest zero.
template <typename View> quint64 UnitsAt(View key, qsizetype at) {
    quint64 units = 0;
    if constexpr (std::is_same_v<View, QStringView>) {
        const char16_t* from = key.utf16() + at;
        switch (std::min<qsizetype>(4, key.size() - at)) {
        case 4:
            std::memcpy(&units, from, 4 * sizeof(char16_t));
            break;
        case 3:
            std::memcpy(&units, from, 3 * sizeof(char16_t));
            break;
        case 2:
            std::memcpy(&units, from, 2 * sizeof(char16_t));
            break;
        default:
            std::memcpy(&units, from, sizeof(char16_t));
        }
        return units;
    }
    char16_t wide[4] = {};
    for (qsizetype i = 0; i < 4 && at + i < key.size(); ++i)
        wide[i] = key[at + i].unicode();
    std::memcpy(&units, wide, sizeof units);
    return units;
}

// Folds the letters A to Z of four units to lower case; false, and nothing folded, when one of
// them is not ASCII. A unit's bit 7 tells, after adding, whether it lies from 'A' on and whether
// from '[' on; a unit below 0x80 never carries into the next one.
inline bool FoldAsciiUnits(quint64& units) {
    if (units & (0xff80 * EachUnit))
        return false;
    const quint64 letters = (units + (0x80 - 'A') * EachUnit) & ~(units + (0x80 - '[') * EachUnit) & (0x80 * EachUnit);
    units |= letters >> 2;
    return true;
}

template <typename View> bool IsAscii(View key) {
    for (qsizetype at = 0; at < key.size(); at += 4)
        if (quint64 units = UnitsAt(key, at); !FoldAsciiUnits(units))
            return false;
    return true;
}

template <typename View> QString FoldedKey(View key) {
    QString folded;
    if constexpr (std::is_same_v<View, QLatin1StringView>)
        FoldCollectionKey(QString(key), folded);
    else
        FoldCollectionKey(key, folded);
    return folded;
}

// The hash of a key's folded form, seeded as the program's hash tables are so that outside input
// cannot choose keys that collide; never 0. A short ASCII key is folded on the stack.
template <typename View> size_t FoldedKeyHash(View key) {
    const auto hashOf = [](const void* units, qsizetype size) {
        const size_t hash = qHashBits(units, size_t(size) * sizeof(char16_t), QHashSeed::globalSeed());
        return hash == 0 ? size_t(1) : hash;
    };
    constexpr qsizetype Room = 128;
    if (key.size() <= Room) {
        quint64 folded[Room / 4];
        qsizetype at = 0;
        for (; at < key.size(); at += 4) {
            quint64 units = UnitsAt(key, at);
            if (!FoldAsciiUnits(units))
                break;
            folded[at / 4] = units;
        }
        if (at >= key.size())
            return hashOf(folded, key.size());
    }
    const QString folded = FoldedKey(key);
    return hashOf(folded.constData(), folded.size());
}

// Whether FoldCollectionKey makes the same text of two keys; keys of ASCII characters are compared
// where they lie, and two of them that differ in length are not alike. Units that are the same
// as they stand fold alike.
template <typename View> bool SameKey(QStringView stored, View asked) {
    if (stored.size() != asked.size())
        return !(IsAscii(stored) && IsAscii(asked)) && FoldedKey(stored) == FoldedKey(asked);
    for (qsizetype at = 0; at < stored.size(); at += 4) {
        quint64 a = UnitsAt(stored, at);
        quint64 b = UnitsAt(asked, at);
        if (a == b)
            continue;
        if (!FoldAsciiUnits(a) || !FoldAsciiUnits(b))
            return FoldedKey(stored) == FoldedKey(asked);
        if (a != b)
            return false;
    }
    return true;
}

} // namespace detail

// An insertion-ordered list of items, each optionally under a text key. Keys compare without
// regard to letter case and are unique; positions count from 1.
//
// Every keyed operation takes constant time on average, at any size. The items lie in one array
// with a gap of unused slots somewhere in the middle (none at all after adding and removing at
// the ends only), and an index leads from each key's hash to its slot; a key is hashed and
// compared where it lies, never copied. Adding or removing at either end never moves another
// item. Adding or removing in the middle first moves the gap there, which moves only the items
// between the two places, so a run of removals or insertions that walks the list in either
// direction moves each item at most once.
template <typename T> class Collection {
public:
    struct Entry {
        QString key;
        T item;
    };

private:
    // Walks the items (or the whole entries) in order.
    template <bool WholeEntry> class Walker {
    public:
        using value_type = std::conditional_t<WholeEntry, Entry, T>;
        using difference_type = std::ptrdiff_t;
        using reference = const value_type&;
        using pointer = const value_type*;
        using iterator_category = std::forward_iterator_tag;

        Walker() = default;
        Walker(const Collection* collection, int position) : m_collection(collection), m_position(position) {}
        reference operator*() const {
            const Entry& entry = m_collection->slotAt(m_position).entry;
            if constexpr (WholeEntry)
                return entry;
            else
                return entry.item;
        }
        pointer operator->() const { return &**this; }
        Walker& operator++() {
            ++m_position;
            return *this;
        }
        Walker operator++(int) {
            Walker before = *this;
            ++m_position;
            return before;
        }
        bool operator==(const Walker& other) const { return m_position == other.m_position; }

    private:
        const Collection* m_collection = nullptr;
        int m_position = 1;
    };

public:
    using const_iterator = Walker<false>;

    // The entries (key and item) in order.
    class EntryRange {
    public:
        explicit EntryRange(const Collection& collection) : m_collection(collection) {}
        Walker<true> begin() const { return {&m_collection, 1}; }
        Walker<true> end() const { return {&m_collection, m_collection.Count() + 1}; }

    private:
        const Collection& m_collection;
    };

    int Count() const { return static_cast<int>(m_slots.size() - m_gapLength); }
    bool isEmpty() const { return Count() == 0; }

    // The item at a position from 1 to Count().
    const T& Item(int position) const { return slotAt(position).entry.item; }
    T& Item(int position) { return m_slots[slotOf(position)].entry.item; }
    const QString& KeyAt(int position) const { return slotAt(position).entry.key; }

    // Adds at the end; false, and nothing changes, when the key is present already.
    bool Add(const T& item, const QString& key = QString()) { return insertAt(Count() + 1, item, key); }

    // Inserts in front of the item at a position from 1 to Count(); false when the key is present.
    bool AddBefore(int position, const T& item, const QString& key = QString()) {
        return insertAt(position, item, key);
    }

    bool Contains(const QString& key) const { return Contains(QStringView(key)); }
    // The same for a key that is no string of its own, e.g. a part of a line.
    bool Contains(QStringView key) const { return slotOfKey(key) >= 0; }
    bool Contains(QLatin1StringView key) const { return slotOfKey(key) >= 0; }

    // The item under a key, or null when absent.
    const T* Find(const QString& key) const {
        const int position = PositionOf(key);
        return position > 0 ? &Item(position) : nullptr;
    }

    // The position of the item under a key, 0 when absent.
    int PositionOf(const QString& key) const {
        const qsizetype slot = slotOfKey(QStringView(key));
        return slot < 0 ? 0 : positionOfSlot(slot);
    }

    bool Remove(const QString& key) {
        const int position = PositionOf(key);
        if (position == 0)
            return false;
        RemoveAt(position);
        return true;
    }

    void RemoveAt(int position) {
        qsizetype slot = slotOf(position);
        const bool atAnEnd = slot == 0 || slot == m_slots.size() - 1;
        if (!atAnEnd) {
            // The item's slot joins the gap: the gap comes to lie just in front of it.
            if (m_gapLength == 0)
                m_gapStart = position - 1;
            else
                moveGap(position - 1);
            slot = m_gapStart + m_gapLength;
        }
        unindex(slot);
        if (atAnEnd && slot == 0) {
            m_slots.removeFirst();
            --m_origin;
            if (m_gapLength > 0)
                --m_gapStart;
        } else if (atAnEnd) {
            m_slots.removeLast();
        } else {
            m_slots[slot] = Slot();
            ++m_gapLength;
        }
        keepGapSmall();
    }

    void Clear() {
        m_slots.clear();
        m_index.clear();
        m_keyed = m_gapStart = m_gapLength = m_origin = 0;
    }

    EntryRange entries() const { return EntryRange(*this); }

    const_iterator begin() const { return {this, 1}; }
    const_iterator end() const { return {this, Count() + 1}; }

private:
    struct Slot {
        Entry entry;
        size_t hash = 0; // of the key; 0 for an item without a key
    };

    // An entry of the index: the hash of a key and its slot, counted from m_origin. A hash of 0
    // marks a free entry.
    struct Indexed {
        size_t hash = 0;
        qsizetype slot = 0;
    };
    static constexpr qsizetype SmallestIndex = 16;

    qsizetype slotOf(int position) const {
        const qsizetype index = position - 1;
        return index < m_gapStart ? index : index + m_gapLength;
    }
    const Slot& slotAt(int position) const { return m_slots.at(slotOf(position)); }
    int positionOfSlot(qsizetype slot) const {
        return static_cast<int>(slot < m_gapStart ? slot + 1 : slot - m_gapLength + 1);
    }

    // The slot of the item under a key, -1 when absent.
    template <typename View> qsizetype slotOfKey(View key) const {
        if (key.isEmpty() || m_keyed == 0)
            return -1;
        const Indexed& found = m_index.at(probe(key, detail::FoldedKeyHash(key)));
        return found.hash == 0 ? -1 : found.slot + m_origin;
    }

    // The index entry of a key, or the free entry at which it would go. Linear probing in an index
    // at most three quarters full: a run of taken entries ends soon.
    template <typename View> qsizetype probe(View key, size_t hash) const {
        const qsizetype mask = m_index.size() - 1;
        for (qsizetype at = qsizetype(hash) & mask;; at = (at + 1) & mask) {
            const Indexed& entry = m_index.at(at);
            if (entry.hash == 0 ||
                (entry.hash == hash && detail::SameKey(QStringView(m_slots.at(entry.slot + m_origin).entry.key), key)))
                return at;
        }
    }

    // The index entry that leads to a slot.
    qsizetype entryOfSlot(size_t hash, qsizetype slot) const {
        const qsizetype mask = m_index.size() - 1;
        qsizetype at = qsizetype(hash) & mask;
        while (m_index.at(at).slot != slot - m_origin || m_index.at(at).hash != hash)
            at = (at + 1) & mask;
        return at;
    }

    bool insertAt(int position, const T& item, const QString& key) {
        if (key.isEmpty()) {
            place(position, Slot{Entry{key, item}, 0});
            return true;
        }
        const size_t hash = detail::FoldedKeyHash(QStringView(key));
        if ((m_keyed + 1) * 4 > m_index.size() * 3)
            reindex(std::max(SmallestIndex, 2 * m_index.size()));
        // The free entry stays free while the slot is placed, which changes only the slots that
        // other entries lead to.
        const qsizetype at = probe(QStringView(key), hash);
        if (m_index.at(at).hash != 0)
            return false;
        const qsizetype slot = place(position, Slot{Entry{key, item}, hash});
        m_index[at] = Indexed{hash, slot - m_origin};
        ++m_keyed;
        return true;
    }

    // Takes the key of a slot out of the index. The entries after it in its run move up where
    // their probes still find them, so the index never fills with removed entries.
    void unindex(qsizetype slot) {
        const size_t hash = m_slots.at(slot).hash;
        if (hash == 0)
            return;
        const qsizetype mask = m_index.size() - 1;
        qsizetype hole = entryOfSlot(hash, slot);
        for (qsizetype next = (hole + 1) & mask; m_index.at(next).hash != 0; next = (next + 1) & mask) {
            const qsizetype home = qsizetype(m_index.at(next).hash) & mask;
            if (((next - home) & mask) >= ((next - hole) & mask)) {
                m_index[hole] = m_index.at(next);
                hole = next;
            }
        }
        m_index[hole] = Indexed();
        --m_keyed;
        if (m_index.size() > SmallestIndex && m_keyed * 8 < m_index.size())
            reindex(m_index.size() / 2);
    }

    // Lays the index out afresh in a given number of entries, a power of two.
    void reindex(qsizetype size) {
        QList<Indexed> index(size);
        const qsizetype mask = size - 1;
        for (const Indexed& entry : std::as_const(m_index)) {
            if (entry.hash == 0)
                continue;
            qsizetype at = qsizetype(entry.hash) & mask;
            while (index.at(at).hash != 0)
                at = (at + 1) & mask;
            index[at] = entry;
        }
        m_index = std::move(index);
    }

    // Puts a slot in front of the item at a position from 1 to Count() + 1; the slot it takes.
    qsizetype place(int position, Slot&& slot) {
        if (position == 1) {
            m_slots.prepend(std::move(slot));
            ++m_origin;
            if (m_gapLength > 0)
                ++m_gapStart;
            return 0;
        }
        if (position == Count() + 1) {
            m_slots.append(std::move(slot));
            return m_slots.size() - 1;
        }
        if (m_gapLength == 0)
            openGap(position - 1);
        else
            moveGap(position - 1);
        const qsizetype at = m_gapStart;
        m_slots[at] = std::move(slot);
        ++m_gapStart;
        if (--m_gapLength == 0)
            m_gapStart = 0;
        return at;
    }

    // Makes room in front of the item at a position from 2 to Count(): a gap of a few slots, in
    // proportion to the size, so that further insertions nearby need no room of their own.
    void openGap(qsizetype livesBefore) {
        const qsizetype length = std::max<qsizetype>(16, Count() / 8);
        m_slots.insert(livesBefore, length, Slot());
        m_gapStart = livesBefore;
        m_gapLength = length;
        for (qsizetype slot = livesBefore + length; slot < m_slots.size(); ++slot)
            restamp(slot - length, slot);
    }

    // Moves the gap so that the given number of items lies in front of it.
    void moveGap(qsizetype livesBefore) {
        while (m_gapStart > livesBefore) {
            --m_gapStart;
            moveSlot(m_gapStart, m_gapStart + m_gapLength);
        }
        while (m_gapStart < livesBefore) {
            moveSlot(m_gapStart + m_gapLength, m_gapStart);
            ++m_gapStart;
        }
    }

    void moveSlot(qsizetype from, qsizetype to) {
        m_slots[to] = std::move(m_slots[from]);
        m_slots[from] = Slot();
        restamp(from, to);
    }

    // Leads the index entry of an item that moved from one slot to another to its new slot.
    void restamp(qsizetype from, qsizetype to) {
        const size_t hash = m_slots.at(to).hash;
        if (hash != 0)
            m_index[entryOfSlot(hash, from)].slot = to - m_origin;
    }

    // A gap at either end is cut off; a gap larger than the items is closed at the nearer end,
    // so the slots never outgrow the items for long.
    void keepGapSmall() {
        if (m_gapLength == 0)
            return;
        if (m_gapLength > Count())
            moveGap(m_gapStart < Count() - m_gapStart ? 0 : Count());
        if (m_gapStart == 0) {
            m_slots.remove(0, m_gapLength);
            m_origin -= m_gapLength;
            m_gapLength = 0;
        } else if (m_gapStart + m_gapLength == m_slots.size()) {
            m_slots.resize(m_gapStart);
            m_gapStart = m_gapLength = 0;
        }
    }

    QList<Slot> m_slots;
    // The gap: the slots from m_gapStart (the number of items in front of it) on, m_gapLength long.
    qsizetype m_gapStart = 0;
    qsizetype m_gapLength = 0;
    // Open addressing, a power of two long (or empty) and at most three quarters full; slots are
    // counted from m_origin, which follows the slots added or cut at the front, so that these
    // leave every other entry as it is. m_keyed entries are taken.
    QList<Indexed> m_index;
    qsizetype m_keyed = 0;
    qsizetype m_origin = 0;
};

using TextCollection = Collection<QString>;

namespace detail {
template <typename T> bool isAbsent(const T& item) {
    if constexpr (std::is_pointer_v<T> || requires { item.get(); })
        return !item;
    else
        return false;
}
} // namespace detail

// Adds an item under a key; false when the item is absent or the key is present.
template <typename T> bool AddToCollection(const T& item, const QString& key, Collection<T>& collection) {
    if (detail::isAbsent(item))
        return false;
    return collection.Add(item, key);
}

inline bool AddTextToCollection(const QString& text, const QString& key, TextCollection& collection) {
    return collection.Add(text, key);
}

inline bool KeyExists(const TextCollection& collection, const QString& key) {
    return collection.Contains(key);
}

template <typename T> bool ObjectKeyExists(const Collection<T>& collection, const QString& key) {
    return collection.Contains(key);
}

// False when no item is under the key.
template <typename T> bool RemoveFromCollection(const QString& key, Collection<T>& collection) {
    return collection.Remove(key);
}

} // namespace tarnlight
