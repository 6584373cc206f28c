#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <type_traits>

namespace tarnlight {

// An insertion-ordered list of items, each optionally under a text key. Keys compare without
// regard to letter case and are unique; positions count from 1.
template <typename T> class Collection {
public:
    struct Entry {
        QString key;
        T item;
    };

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    // The item at a position from 1 to Count().
    const T& Item(int position) const { return m_entries.at(position - 1).item; }
    T& Item(int position) { return m_entries[position - 1].item; }
    const QString& KeyAt(int position) const { return m_entries.at(position - 1).key; }

    // Adds at the end; false, and nothing changes, when the key is present already.
    bool Add(const T& item, const QString& key = QString()) { return insertAt(Count(), item, key); }

    // Inserts in front of the item at a position from 1 to Count(); false when the key is present.
    bool AddBefore(int position, const T& item, const QString& key = QString()) {
        return insertAt(position - 1, item, key);
    }

    bool Contains(const QString& key) const { return !key.isEmpty() && m_keys.contains(fold(key)); }

    // The item under a key, or null when absent.
    const T* Find(const QString& key) const {
        const int position = PositionOf(key);
        return position > 0 ? &Item(position) : nullptr;
    }

    // The position of the item under a key, 0 when absent.
    int PositionOf(const QString& key) const {
        if (!Contains(key))
            return 0;
        const QString folded = fold(key);
        for (int i = 0; i < m_entries.size(); ++i)
            if (fold(m_entries.at(i).key) == folded)
                return i + 1;
        return 0;
    }

    bool Remove(const QString& key) {
        const int position = PositionOf(key);
        if (position == 0)
            return false;
        RemoveAt(position);
        return true;
    }

    void RemoveAt(int position) {
        const QString& key = m_entries.at(position - 1).key;
        if (!key.isEmpty())
            m_keys.remove(fold(key));
        m_entries.removeAt(position - 1);
    }

    void Clear() {
        m_entries.clear();
        m_keys.clear();
    }

    const QList<Entry>& entries() const { return m_entries; }

    // Iterates the items in order.
    class const_iterator {
    public:
        using Inner = typename QList<Entry>::const_iterator;
        explicit const_iterator(Inner inner) : m_inner(inner) {}
        const T& operator*() const { return m_inner->item; }
        const T* operator->() const { return &m_inner->item; }
        const_iterator& operator++() {
            ++m_inner;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_inner == other.m_inner; }
        bool operator!=(const const_iterator& other) const { return m_inner != other.m_inner; }

    private:
        Inner m_inner;
    };
    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

private:
    static QString fold(const QString& key) { return key.toCaseFolded(); }

    bool insertAt(int index, const T& item, const QString& key) {
        if (!key.isEmpty()) {
            const QString folded = fold(key);
            if (m_keys.contains(folded))
                return false;
            m_keys.insert(folded);
        }
        m_entries.insert(index, Entry{key, item});
        return true;
    }

    QList<Entry> m_entries;
    QSet<QString> m_keys;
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
