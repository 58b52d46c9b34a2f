#pragma once
// The rows of the goods list ("base/goods/list"), also the common shape in which one goods is
// passed around (grid rows, selector results, saved filters under "goods_list").
#include "json/json_envelope.h"

// The records hold no pointer into themselves: a growing list of them is moved as bytes, not
// record by record (a loaded list of many pages would pay it at every growth).
struct GoodsListDataPrice {
    std::optional<double> price;
    qint64 priceId = 0;
    QString priceName;
};
Q_DECLARE_TYPEINFO(GoodsListDataPrice, Q_RELOCATABLE_TYPE);
JSON_RECORD_DECL(GoodsListDataPrice);

struct GoodsListDataAttrList {
    qint64 id = 0;
    QString name;
    qint64 typeId = 0;
};
Q_DECLARE_TYPEINFO(GoodsListDataAttrList, Q_RELOCATABLE_TYPE);
JSON_RECORD_DECL(GoodsListDataAttrList);

struct GoodsListDataWhseList {
    std::optional<double> qty;
    qint64 whseId = 0;
    QString whseName;
};
Q_DECLARE_TYPEINFO(GoodsListDataWhseList, Q_RELOCATABLE_TYPE);
JSON_RECORD_DECL(GoodsListDataWhseList);

struct GoodsListData {
    std::optional<qint64> classId;
    std::optional<QString> unitName;
    std::optional<QString> className;
    QString code;
    std::optional<QString> comment;
    std::optional<QString> description;
    double defPrice = 0.0;
    std::optional<qint64> id; // unset
    QString name;
    bool onShelves = false;
    std::optional<QString> shelvesTp; // price level ids joined by ","
    std::optional<QString> shelvesTime;
    std::optional<QString> barcode;
    QString photo;
    qint64 specCount = 0;
    qint64 colorCount = 0;
    qint64 sizeCount = 0;
    std::optional<qint64> status; // unset
    std::optional<double> stockQty;
    std::optional<double> stockDualQty;
    std::optional<double> stockOrderQty;
    std::optional<double> stockPrice;
    std::optional<double> moq;
    std::optional<QString> sortData;
    std::optional<double> sharePrice;
    std::optional<QString> createTime; // unset
    bool batchState = false;
    bool expState = false;
    bool stockWarn = false;
    std::optional<qint64> expDays;
    std::optional<qint64> upperLimit;
    std::optional<qint64> lowerLimit;
    QString specName;
    double unitRate = 1.0;
    QString colorName;
    QString sizeName;
    std::optional<qint64> specId;
    std::optional<qint64> colorId;
    std::optional<qint64> sizeId;
    qint64 type = 0; // 0 ordinary goods, 1 service, 2 kit, 3 order
    double qty = 0.0;
    std::optional<QList<GoodsListDataPrice>> price;
    std::optional<QList<GoodsListDataAttrList>> attrList;
    std::optional<QList<GoodsListDataWhseList>> whseList;
};
Q_DECLARE_TYPEINFO(GoodsListData, Q_RELOCATABLE_TYPE);
JSON_RECORD_DECL(GoodsListData);

using GoodsListEntity = JsonEnvelopeOf<QList<GoodsListData>, std::optional<QString>, std::optional<qint64>>;
JSON_RECORD_DECL(GoodsListEntity);
