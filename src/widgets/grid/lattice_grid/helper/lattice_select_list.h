#pragma once
// The pick list of select columns: which items it shows for the cell's text, which one is
// highlighted, and how high it may be. The popup that shows it belongs to the screen layer.
#include <QList>
#include <QString>
#include <QVariantMap>
#include <algorithm>

struct LatticeSelectListView {
    QList<QVariantMap> items;
    int highlighted = -1;
};

namespace LatticeSelectList {

inline constexpr double kRowHeight = 30;

// An item equal to the text (under the filter key) is highlighted among all items; otherwise
// the items containing the text, ignoring case; when none does, all items again.
inline LatticeSelectListView view(const QList<QVariantMap> &items, const QString &cellText, const QString &filterKey) {
    LatticeSelectListView v{items, -1};
    if (cellText.isEmpty())
        return v;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].value(filterKey).toString() == cellText) {
            v.highlighted = i;
            return v;
        }
    }
    QList<QVariantMap> matching;
    for (const auto &item : items) {
        if (item.value(filterKey).toString().toUpper().contains(cellText.toUpper()))
            matching << item;
    }
    if (!matching.isEmpty())
        v.items = matching;
    return v;
}

// 30 a row, and never below the window's bottom (5 pixels kept free under the anchor).
inline double height(int itemCount, double windowHeight, double anchorY) {
    return std::min(kRowHeight * itemCount, windowHeight - anchorY - 5);
}

} // namespace LatticeSelectList
