#pragma once
// A map that keeps the order in which keys were first inserted; a later insert of a key
// replaces its value in place.
#include <QHash>
#include <QList>
#include <utility>

template <class K, class V> class OrderedMap {
public:
    using Item = std::pair<K, V>;

    void insert(const K &key, V value) {
        if (const auto it = m_index.constFind(key); it != m_index.cend()) {
            m_items[*it].second = std::move(value);
            return;
        }
        m_index.insert(key, m_items.size());
        m_items.append(Item(key, std::move(value)));
    }
    V *find(const K &key) {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_items[*it].second;
    }
    const V *find(const K &key) const {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_items[*it].second;
    }
    bool contains(const K &key) const { return m_index.contains(key); }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void clear() {
        m_items.clear();
        m_index.clear();
    }
    QList<K> keys() const {
        QList<K> out;
        out.reserve(m_items.size());
        for (const auto &i : m_items)
            out.append(i.first);
        return out;
    }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    QList<Item> m_items;
    QHash<K, qsizetype> m_index;
};
