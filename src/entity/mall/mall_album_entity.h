#pragma once
// Brochure element of the shop's home page.
#include "json/json_record_traits.h"

struct MallAlbumGoodsList {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> defPrice;
};
JSON_RECORD_DECL(MallAlbumGoodsList);

struct MallAlbumEntity {
    std::optional<QString> caption;
    QList<MallAlbumGoodsList> goodsList;
    std::optional<qint64> id;
    std::optional<qint64> goodsCols;
    std::optional<qint64> goodsRows;
    QString image;
    QString name;
    std::optional<qint64> style;
};
JSON_RECORD_DECL(MallAlbumEntity);
