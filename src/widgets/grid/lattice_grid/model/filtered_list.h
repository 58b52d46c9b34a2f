#pragma once
// A list seen through an optional filter and an optional page range. Reads see the view;
// writes translate view positions back to the base list; the *FromOriginal operations act on
// the whole base list. Header only (a template), QtCore free.
//
// The view is kept as a vector of base indexes of the elements that pass the filter, so a
// view position maps to its base position in constant time (also when values repeat).
// The filter is evaluated when it is set, for new elements and by updateFilteredList(); call
// that after changing what the filter tests (the column list does after a column's hide flag).
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

// The page of a FilteredList: view positions [from, to). One object may be shared between
// the pagination state and the list; the view reads it on every access.
struct FilteredListRange {
    int from = 0;
    int to = 0;
    void setRange(int f, int t) {
        from = f;
        to = t;
    }
};
using FilteredListRangePtr = std::shared_ptr<FilteredListRange>;

template <class T> class FilteredList {
public:
    using Filter = std::function<bool(const T &)>;

    // Owns an empty base list.
    FilteredList() : m_base(&m_own) {}
    // Works on the caller's list: every change is made to that object, which must outlive
    // this one.
    explicit FilteredList(std::vector<T> &initialList) : m_base(&initialList) {}
    // Owns a copy of the given elements.
    explicit FilteredList(std::vector<T> &&elements) : m_own(std::move(elements)), m_base(&m_own) {}

    FilteredList(const FilteredList &) = delete;
    FilteredList &operator=(const FilteredList &) = delete;

    // ---- filter and range ----
    bool hasFilter() const { return static_cast<bool>(m_filter); }
    bool hasRange() const { return static_cast<bool>(m_range); }
    const Filter &filter() const { return m_filter; }
    const FilteredListRangePtr &range() const { return m_range; }

    void setFilter(Filter filter) {
        m_filter = std::move(filter);
        updateFilteredList();
    }
    // The view is built from the range on each read: nothing to recompute.
    void setFilterRange(FilteredListRangePtr range) { m_range = std::move(range); }

    // Evaluates the filter again over the whole base list.
    void updateFilteredList() {
        m_passed.clear();
        if (!m_filter)
            return;
        const auto &base = *m_base;
        m_passed.reserve(base.size());
        for (int i = 0, n = int(base.size()); i < n; ++i) {
            if (m_filter(base[size_t(i)]))
                m_passed.push_back(i);
        }
    }

    // ---- reading (the view) ----
    int length() const { return safetyTo() - safetyFrom(); }
    int size() const { return length(); }
    bool isEmpty() const { return length() == 0; }
    int originalLength() const { return int(m_base->size()); }

    // Element at a view position; throws std::out_of_range outside the view (a programming
    // error, like std::vector::at).
    const T &at(int i) const {
        if (i < 0 || i >= length())
            throw std::out_of_range("FilteredList: position outside the view");
        return (*m_base)[size_t(toOriginalIndex(i))];
    }
    // Unchecked element at a view position.
    const T &operator[](int i) const { return (*m_base)[size_t(toOriginalIndex(i))]; }
    const T &first() const { return at(0); }
    const T &last() const { return at(length() - 1); }

    // Base position of a view position. Without filter and range (or for a position outside
    // the view) the position itself.
    int toOriginalIndex(int i) const {
        if (!m_filter && !m_range)
            return i;
        const int from = safetyFrom();
        if (i < 0 || i >= safetyTo() - from)
            return i;
        const int p = from + i;
        return m_filter ? m_passed[size_t(p)] : p;
    }

    int indexOf(const T &value, int start = 0) const {
        for (int i = std::max(0, start), n = length(); i < n; ++i) {
            if ((*this)[i] == value)
                return i;
        }
        return -1;
    }
    bool contains(const T &value) const { return indexOf(value) >= 0; }
    template <class Pred> std::vector<T> where(Pred pred) const {
        std::vector<T> out;
        for (int i = 0, n = length(); i < n; ++i) {
            if (pred((*this)[i]))
                out.push_back((*this)[i]);
        }
        return out;
    }
    template <class Pred> int indexWhere(Pred pred) const {
        for (int i = 0, n = length(); i < n; ++i) {
            if (pred((*this)[i]))
                return i;
        }
        return -1;
    }
    // A copy of the view.
    std::vector<T> toVector() const {
        std::vector<T> out;
        const int n = length();
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            out.push_back((*this)[i]);
        return out;
    }
    // A copy of the base list; a copy of the filtered list (empty without a filter).
    std::vector<T> originalList() const { return *m_base; }
    std::vector<T> filteredList() const {
        std::vector<T> out;
        out.reserve(m_passed.size());
        for (int i : m_passed)
            out.push_back((*m_base)[size_t(i)]);
        return out;
    }
    // The base list itself, read only.
    const std::vector<T> &original() const { return *m_base; }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = int;
        using pointer = const T *;
        using reference = const T &;
        const_iterator(const FilteredList *l, int i) : m_l(l), m_i(i) {}
        reference operator*() const { return (*m_l)[m_i]; }
        pointer operator->() const { return &(*m_l)[m_i]; }
        const_iterator &operator++() {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int) {
            auto c = *this;
            ++m_i;
            return c;
        }
        const_iterator &operator--() {
            --m_i;
            return *this;
        }
        const_iterator &operator+=(int n) {
            m_i += n;
            return *this;
        }
        const_iterator operator+(int n) const { return const_iterator(m_l, m_i + n); }
        const_iterator operator-(int n) const { return const_iterator(m_l, m_i - n); }
        int operator-(const const_iterator &o) const { return m_i - o.m_i; }
        reference operator[](int n) const { return (*m_l)[m_i + n]; }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator &o) const { return m_i != o.m_i; }
        bool operator<(const const_iterator &o) const { return m_i < o.m_i; }

    private:
        const FilteredList *m_l;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, length()); }

    // ---- writing ----
    // Replaces the base list's elements (the filter is evaluated over them).
    void setOriginal(std::vector<T> elements) {
        *m_base = std::move(elements);
        updateFilteredList();
    }
    // The base list for in-place changes of its elements that keep their number and order
    // (reordering goes through sort or applyPermutation).
    std::vector<T> &originalForUpdate() { return *m_base; }

    // Writes the element at a view position (translated through filter and range).
    void set(int i, T value) {
        if (i < 0 || i >= length())
            throw std::out_of_range("FilteredList: position outside the view");
        const int b = toOriginalIndex(i);
        (*m_base)[size_t(b)] = std::move(value);
        if (m_filter)
            refreshAt(b);
    }

    void add(T value) {
        m_base->push_back(std::move(value));
        appendPassed(int(m_base->size()) - 1);
    }
    void addAll(const std::vector<T> &values) {
        const int start = int(m_base->size());
        m_base->insert(m_base->end(), values.begin(), values.end());
        for (int b = start, n = int(m_base->size()); b < n; ++b)
            appendPassed(b);
    }

    // Inserts before the element shown at view position i; past the view's end, right after
    // the last shown element.
    void insert(int i, T value) { insertAll(i, std::vector<T>{std::move(value)}); }
    void insertAll(int i, const std::vector<T> &values) {
        if (values.empty())
            return;
        const int b = toOriginalIndexForInsert(i);
        if (b < 0 || b > originalLength())
            throw std::out_of_range("FilteredList: insert position outside the list");
        insertAllFromOriginal(b, values);
    }
    // Inserts at a base position.
    void insertAllFromOriginal(int b, const std::vector<T> &values) {
        const int count = int(values.size());
        m_base->insert(m_base->begin() + b, values.begin(), values.end());
        if (!m_filter)
            return;
        auto it = std::lower_bound(m_passed.begin(), m_passed.end(), b);
        for (auto j = it; j != m_passed.end(); ++j)
            *j += count;
        std::vector<int> added;
        for (int k = 0; k < count; ++k) {
            if (m_filter((*m_base)[size_t(b + k)]))
                added.push_back(b + k);
        }
        m_passed.insert(it, added.begin(), added.end());
    }

    // Removes the first element equal to the value among those in the view.
    bool remove(const T &value) {
        const int i = indexOf(value);
        if (i < 0)
            return false;
        removeAt(i);
        return true;
    }
    // Removes the first equal element of the base list, shown or not.
    bool removeFromOriginal(const T &value) {
        auto it = std::find(m_base->begin(), m_base->end(), value);
        if (it == m_base->end())
            return false;
        eraseOriginal({int(it - m_base->begin())});
        return true;
    }
    T removeAt(int i) {
        if (i < 0 || i >= length())
            throw std::out_of_range("FilteredList: position outside the view");
        const int b = toOriginalIndex(i);
        T out = (*m_base)[size_t(b)];
        eraseOriginal({b});
        return out;
    }
    T removeLast() { return removeAt(length() - 1); }

    // Removes the shown elements that pass the test; elements outside the view stay.
    template <class Pred> void removeWhere(Pred test) {
        std::vector<int> doomed;
        for (int i = 0, n = length(); i < n; ++i) {
            if (test((*this)[i]))
                doomed.push_back(toOriginalIndex(i));
        }
        std::sort(doomed.begin(), doomed.end());
        eraseOriginal(doomed);
    }
    template <class Pred> void removeWhereFromOriginal(Pred test) {
        std::vector<int> doomed;
        for (int b = 0, n = originalLength(); b < n; ++b) {
            if (test((*m_base)[size_t(b)]))
                doomed.push_back(b);
        }
        eraseOriginal(doomed);
    }
    // Removes the shown elements; elements outside the view stay.
    void clear() {
        removeWhere([](const T &) { return true; });
    }
    void clearFromOriginal() {
        m_base->clear();
        m_passed.clear();
    }

    // Sorts the whole base list (hidden elements too), stably.
    template <class Less> void sort(Less less) {
        std::vector<int> order(m_base->size());
        std::iota(order.begin(), order.end(), 0);
        const auto &base = *m_base;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return less(base[size_t(a)], base[size_t(b)]); });
        applyPermutation(order);
    }
    void sort() {
        sort(std::less<T>());
    }
    // Reorders the base list: new position k holds the element that was at order[k]. The
    // filter's verdicts move with their elements (nothing is evaluated again).
    void applyPermutation(const std::vector<int> &order) {
        auto &base = *m_base;
        std::vector<T> next;
        next.reserve(base.size());
        for (int o : order)
            next.push_back(std::move(base[size_t(o)]));
        base.swap(next);
        if (!m_filter)
            return;
        std::vector<char> pass(base.size(), 0);
        for (int b : m_passed)
            pass[size_t(b)] = 1;
        m_passed.clear();
        for (int k = 0, n = int(order.size()); k < n; ++k) {
            if (pass[size_t(order[size_t(k)])])
                m_passed.push_back(k);
        }
    }

private:
    int maxLength() const { return m_filter ? int(m_passed.size()) : int(m_base->size()); }
    int safetyFrom() const {
        if (!m_range)
            return 0;
        const int max = maxLength();
        if (m_range->from < 0)
            return 0;
        if (m_range->from > max - 1)
            return max;
        return m_range->from;
    }
    int safetyTo() const {
        if (!m_range)
            return maxLength();
        const int max = maxLength();
        int to = m_range->to;
        if (to < 0)
            to = 0;
        if (to > max)
            to = max;
        // A range whose end lies before its start shows nothing.
        return std::max(to, safetyFrom());
    }
    int toOriginalIndexForInsert(int i) const {
        if (!m_filter && !m_range)
            return i;
        const int last = length() - 1;
        if (last < 0)
            return 0;
        if (i > last)
            return toOriginalIndex(last) + 1;
        return toOriginalIndex(std::max(0, i));
    }
    void appendPassed(int b) {
        if (m_filter && m_filter((*m_base)[size_t(b)]))
            m_passed.push_back(b);
    }
    void refreshAt(int b) {
        auto it = std::lower_bound(m_passed.begin(), m_passed.end(), b);
        const bool was = it != m_passed.end() && *it == b;
        const bool now = m_filter((*m_base)[size_t(b)]);
        if (was && !now)
            m_passed.erase(it);
        else if (!was && now)
            m_passed.insert(it, b);
    }
    // Erases base positions (ascending, unique) and keeps the view's indexes in step.
    void eraseOriginal(const std::vector<int> &doomed) {
        if (doomed.empty())
            return;
        auto &base = *m_base;
        const int n = int(base.size());
        std::vector<int> shift(size_t(n) + 1, 0); // removed count before each position
        {
            size_t d = 0;
            int removed = 0;
            for (int b = 0; b < n; ++b) {
                shift[size_t(b)] = removed;
                if (d < doomed.size() && doomed[d] == b) {
                    ++removed;
                    ++d;
                }
            }
            shift[size_t(n)] = removed;
        }
        std::vector<char> gone(size_t(n), 0);
        for (int b : doomed)
            gone[size_t(b)] = 1;
        int w = 0;
        for (int b = 0; b < n; ++b) {
            if (gone[size_t(b)])
                continue;
            if (w != b)
                base[size_t(w)] = std::move(base[size_t(b)]);
            ++w;
        }
        base.erase(base.begin() + w, base.end());
        if (!m_filter)
            return;
        int k = 0;
        for (int b : m_passed) {
            if (!gone[size_t(b)])
                m_passed[size_t(k++)] = b - shift[size_t(b)];
        }
        m_passed.resize(size_t(k));
    }

    std::vector<T> m_own;
    std::vector<T> *m_base;
    Filter m_filter;
    FilteredListRangePtr m_range;
    std::vector<int> m_passed; // base positions that pass the filter, ascending
};
