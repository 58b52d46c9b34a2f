#pragma once
// The full goods record that the goods editor loads ("base/goods/info"), and the two view
// items of the compact colour/size cart, which are specifications with a quantity.
#include "entity/base/spec_entity.h"
#include "json/json_envelope.h"

struct GoodsInfoDataAttrAttrList {
    std::optional<qint64> id;
    QString name;
};
JSON_RECORD_DECL(GoodsInfoDataAttrAttrList);

struct GoodsInfoDataAttr {
    QList<GoodsInfoDataAttrAttrList> attrList;
    std::optional<qint64> typeId;
    std::optional<QString> typeName;
};
JSON_RECORD_DECL(GoodsInfoDataAttr);

struct GoodsInfoDataColor {
    std::optional<qint64> id; // unset
    QString name;
};
JSON_RECORD_DECL(GoodsInfoDataColor);

// A size has a colour's keys.
using GoodsInfoDataSize = GoodsInfoDataColor;

// A goods' specification is the specification list's record.
using GoodsInfoDataSpec = SpecData;

struct GoodsInfoDataPrice {
    double price = 0.0;
    std::optional<qint64> priceLevelId;
    std::optional<qint64> specId;
};
JSON_RECORD_DECL(GoodsInfoDataPrice);

struct GoodsInfoDataIniStock {
    std::optional<qint64> id;
    std::optional<qint64> whseId; // unset
    std::optional<qint64> goodsId;
    std::optional<qint64> specId;  // unset
    std::optional<qint64> colorId; // unset
    std::optional<qint64> sizeId;  // unset
    double qty = 0.0;
};
JSON_RECORD_DECL(GoodsInfoDataIniStock);

struct GoodsInfoData {
    QList<GoodsInfoDataAttr> attr;
    std::optional<QString> barcode;
    std::optional<bool> batchState;
    std::optional<qint64> classId;
    std::optional<qint64> classStdId;
    std::optional<QString> className;
    std::optional<qint64> classParId;
    std::optional<qint64> classTopId;
    std::optional<QString> code;
    QList<GoodsInfoDataColor> color;
    qint64 colorCount = 0;
    QString comment;
    std::optional<QString> description;
    std::optional<QString> createTime;
    std::optional<double> defPrice;
    std::optional<qint64> expDays;
    std::optional<bool> expState;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<qint64> lowerLimit;
    std::optional<double> moq;
    std::optional<QString> name;
    std::optional<bool> onShelves;
    QString photo;
    QStringList photoList;
    QList<GoodsInfoDataPrice> price;
    std::optional<QString> shelvesTime;
    std::optional<QString> shelvesTp; // price level ids joined by ","
    QList<GoodsInfoDataSize> size;
    qint64 sizeCount = 0;
    std::optional<bool> snState;
    QList<GoodsInfoDataSpec> spec;
    qint64 specCount = 1;
    std::optional<QString> spell;
    std::optional<qint64> status;
    std::optional<bool> stockWarn;
    std::optional<qint64> unitDefaultSpecId; // unset
    std::optional<qint64> unitId;            // unset
    std::optional<QString> unitName;
    qint64 unitType = 0; // 0 plain, 1 with a secondary unit, 2 specifications, 3 packings
    std::optional<qint64> upperLimit;
    std::optional<qint64> warnDays; // 0 for none
    QString video;
    QString videoThumbnail;
    std::optional<QString> shelvesTpNames;
    double stockQty = 0.0;
    double stockDualQty = 0.0;
    double stockOrderQty = 0.0;
    QString dualName;
    qint64 type = 0; // 0 ordinary goods, 1 service, 2 kit, 3 order
    QStringList extraPhotoList;
    QList<GoodsInfoDataIniStock> iniStock;
};
JSON_RECORD_DECL(GoodsInfoData);

using GoodsInfoEntity = JsonEnvelope<QList<GoodsInfoData>>; // data: a list of one
JSON_RECORD_DECL(GoodsInfoEntity);

// Cart view items: never read from JSON; written, they slice to their GoodsInfoDataSpec keys.
struct GoodsSpec : GoodsInfoDataSpec {
    double qty = 0.0; // shown on the specification's button
};

struct GoodsSizeItem : GoodsInfoDataSpec {
    std::optional<double> qty = 0.0; // may be cleared; no value counts as 0
    double stockQty = 0.0;
    std::optional<double> diffQty; // stocktake surplus (+) or shortage (-)

    double qtyOrZero() const { return qty.value_or(0.0); }
};
