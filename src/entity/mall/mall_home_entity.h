#pragma once
// The online shop's home page: one entry per page element, its type and its own data.
#include "json/json_envelope.h"

// Element type codes ("type_id"); 7, 8 and unknown codes show nothing.
enum class MallHomeType : qint64 {
    SearchBar = 1,
    Swiper = 2,
    Album = 3,
    Category = 4,
    Shop = 5,
    Button = 6,
    Special = 9,
    Limit = 10,
    Reach = 11,
    Coupon = 12,
};

// "status" of an element; 2 to 4 are commands sent with a status change, never kept.
enum class MallHomeStatus : qint64 {
    Hidden = 0,
    Shown = 1,
    Delete = 2,
    ToTop = 3,
    ToEnd = 4,
};

// One page element; "widget" is read into a record by type only where it is shown or edited.
struct MallHomeData {
    std::optional<qint64> id;
    std::optional<qint64> widgetId;
    std::optional<qint64> typeId;
    std::optional<qint64> status;
    QString typeLabel; // "type_name" as shown: the designer replaces it by its translation
    QString typeName;  // "type_name" as the service sent it; the one written back
    std::optional<qint64> goodsCols;
    std::optional<qint64> goodsRows;
    std::optional<Json> widget; // any JSON value, held as it came
};
JSON_RECORD_DECL(MallHomeData);

using MallHomeEntity = JsonEnvelope<QList<MallHomeData>>;
JSON_RECORD_DECL(MallHomeEntity);
