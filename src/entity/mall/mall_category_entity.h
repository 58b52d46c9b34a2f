#pragma once
// Category bar element of the shop's home page.
#include "json/json_record_traits.h"

struct MallCategoryGoodsList {
    std::optional<QString> code;
    std::optional<qint64> colorCount;
    std::optional<double> defPrice;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<qint64> sizeCount;
    std::optional<qint64> specCount;
};
JSON_RECORD_DECL(MallCategoryGoodsList);

struct MallCategoryEntity {
    std::optional<qint64> categoryId;
    qint64 categoryType = 0;
    QList<MallCategoryGoodsList> goodsList;
    std::optional<qint64> id;
    QString name;
};
JSON_RECORD_DECL(MallCategoryEntity);
