#pragma once
// Image carousel element of the shop's home page.
#include "json/json_record_traits.h"

struct MallSwiperImageList {
    std::optional<qint64> imageId;
    std::optional<QString> imageUrl;
    std::optional<qint64> linkId;
    std::optional<qint64> linkType;
    QString linkName;
};
JSON_RECORD_DECL(MallSwiperImageList);

struct MallSwiperEntity {
    std::optional<bool> autoPlay;
    std::optional<qint64> id;
    QList<MallSwiperImageList> imageList;
    std::optional<double> ratio;
    std::optional<qint64> style;
};
JSON_RECORD_DECL(MallSwiperEntity);
