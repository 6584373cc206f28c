// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>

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

// An insertion-ordered list of items, each optionally under a text key. Keys compare without
// regard to letter case and are unique; positions count from 1.
//
// Every keyed operation takes constant time on average, at any size. The items lie in one array
// with a gap of unused slots somewhere in the middle (none at all after adding and removing at
// the ends only), and an index leads from each folded key to its slot. Adding or removing at
// either end never moves another item. Adding or removing in the middle first moves the gap
// there, which moves only the items between the two places, so a run of removals or insertions
// that walks the list in either direction moves each item at most once.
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

    bool Contains(const QString& key) const { return !key.isEmpty() && m_index.contains(fold(key)); }

    // The same for a key folded already by FoldCollectionKey, for a caller that asks for or adds
    // under one key many times.
    bool ContainsFolded(const QString& folded) const { return !folded.isEmpty() && m_index.contains(folded); }
    bool AddFolded(const T& item, const QString& key, const QString& folded) {
        return insertAt(Count() + 1, item, key, folded);
    }

    // The item under a key, or null when absent.
    const T* Find(const QString& key) const {
        const int position = PositionOf(key);
        return position > 0 ? &Item(position) : nullptr;
    }

    // The position of the item under a key, 0 when absent.
    int PositionOf(const QString& key) const {
        if (key.isEmpty())
            return 0;
        const auto found = m_index.constFind(fold(key));
        return found == m_index.cend() ? 0 : positionOfSlot(*found + m_origin);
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
        const QString& folded = m_slots.at(slot).folded;
        if (!folded.isEmpty())
            m_index.remove(folded);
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
        m_gapStart = m_gapLength = m_origin = 0;
    }

    EntryRange entries() const { return EntryRange(*this); }

    const_iterator begin() const { return {this, 1}; }
    const_iterator end() const { return {this, Count() + 1}; }

private:
    struct Slot {
        Entry entry;
        QString folded; // the key as the index holds it; empty for an item without a key
    };

    static QString fold(const QString& key) {
        QString folded;
        FoldCollectionKey(key, folded);
        return folded;
    }

    qsizetype slotOf(int position) const {
        const qsizetype index = position - 1;
        return index < m_gapStart ? index : index + m_gapLength;
    }
    const Slot& slotAt(int position) const { return m_slots.at(slotOf(position)); }
    int positionOfSlot(qsizetype slot) const {
        return static_cast<int>(slot < m_gapStart ? slot + 1 : slot - m_gapLength + 1);
    }

    bool insertAt(int position, const T& item, const QString& key) {
        return insertAt(position, item, key, key.isEmpty() ? QString() : fold(key));
    }
    bool insertAt(int position, const T& item, const QString& key, const QString& folded) {
        // The key's entry in the index is made, or found present, in one lookup; placing the slot
        // changes only the values of other entries, which leaves the new one where it is.
        qsizetype* indexed = nullptr;
        if (!folded.isEmpty()) {
            const qsizetype before = m_index.size();
            indexed = &m_index[folded];
            if (m_index.size() == before)
                return false;
        }
        qsizetype at = 0;
        try {
            at = place(position, Slot{Entry{key, item}, folded});
        } catch (...) {
            if (indexed)
                m_index.remove(folded);
            throw;
        }
        if (indexed)
            *indexed = at - m_origin;
        return true;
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
            restamp(slot);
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
        restamp(to);
    }

    void restamp(qsizetype slot) {
        const QString& folded = m_slots.at(slot).folded;
        if (!folded.isEmpty())
            m_index[folded] = slot - m_origin;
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
    // Folded key to slot, counted from m_origin, which follows the slots added or cut at the front,
    // so that these leave every other entry of the index as it is.
    QHash<QString, qsizetype> m_index;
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
