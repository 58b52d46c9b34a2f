#pragma once
// Button area element of the shop's home page.
#include "json/json_record_traits.h"

struct MallButtonImageList {
    QString image;
    std::optional<qint64> linkType;
    std::optional<qint64> linkId;
    qint64 source = 1;
    QString linkName;
};
JSON_RECORD_DECL(MallButtonImageList);

struct MallButtonEntity {
    std::optional<qint64> id;
    qint64 style = 0;
    double ratio = 1.0;
    qint64 columnCount = 1;
    qint64 corner = 0;
    qint64 gap = 10;
    QList<MallButtonImageList> imageList;
};
JSON_RECORD_DECL(MallButtonEntity);
