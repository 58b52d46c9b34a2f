#pragma once
// The sort choice shared by the partner lists: a menu of {"title", "tips", "key"} and the
// stored object {"sort_index", "sort_asc"} ("custListQuery", "splListQuery"), read only.
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

struct PartnerSortEntry {
    QString title;
    QString tips;
    QString key;
};

struct PartnerListSort {
    bool sortAsc = false;
    int sortIndex = 0;
    QList<PartnerSortEntry> sortList;

    // Reads the stored object once; an index outside the menu counts as 0.
    void readStored(const QString &prefKey);
    // One key: a grid column sort when both its field and its direction are given, else the
    // stored menu entry ("asc" or "desc" = the entry's key).
    void putSortKey(nlohmann::ordered_json &query, const std::optional<QString> &gridSortField,
                    const std::optional<bool> &gridSortAsc) const;
};
