#pragma once
// The goods filter record: what a goods list keeps, stores under its caller's preference key
// ("goodsListFilter", "mallGoodsListFilter", "multiGoodsListFilter", "stockListFilter") and
// turns into query keys. The filter panel changes it only when a filter is applied.
#include "entity/base/attr_package_entity.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

struct GoodsPriceRange {
    QString min;
    QString max;
    bool operator==(const GoodsPriceRange &) const = default;
};

struct GoodsListDrawerData {
    using Json = nlohmann::ordered_json;

    // Each caller keeps its own stored filter.
    static constexpr const char *kGoodsListKey = "goodsListFilter";          // the goods list
    static constexpr const char *kMallGoodsListKey = "mallGoodsListFilter";  // the shop's goods list
    static constexpr const char *kMultiGoodsListKey = "multiGoodsListFilter"; // goods picked for a bill
    static constexpr const char *kStockListKey = "stockListFilter";          // the stock query

    // Price-level id (decimal text) → range, in the order the levels were applied.
    QList<QPair<QString, GoodsPriceRange>> priceMap;
    QString minStock; // as typed; empty: no bound
    QString maxStock;
    int status = 2; // 0 stopped, 1 in use, 2 all
    QList<AttrPackageData> attrList;
    std::optional<QDateTime> begDate;
    std::optional<QDateTime> endDate;
    int onShelves = 2; // 0 not on the shop's shelves, 1 on them, 2 all

    Json toJson() const;
    // None when a value has the wrong type (the caller then starts from a default record);
    // missing keys keep their defaults.
    static std::optional<GoodsListDrawerData> fromJson(const Json &json);
    // The stored record of a key, else a default one.
    static GoodsListDrawerData load(const QString &spKey);
    std::optional<GoodsPriceRange> priceRange(const QString &levelId) const;
};
