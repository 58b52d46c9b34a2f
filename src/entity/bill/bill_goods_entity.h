#pragma once
// Goods offered to bill lines, their attributes, ordered quantities and goods recently traded with a partner.
#include "entity/bill/bill_type.h"
#include "entity/base/goods_info_entity.h"
#include "json/json_envelope.h"

#include <functional>

struct BillGoodsDataSpec {
    std::optional<qint64> id;
    QString name;
    double price = 0.0;
    double discount = 1.0;
    double unitRate = 1.0;
    std::optional<double> costPrice;
};
JSON_RECORD_DECL(BillGoodsDataSpec);

// A bill goods' colours and sizes are the goods record's.
using BillGoodsDataColor = GoodsInfoDataColor;
using BillGoodsDataSize = GoodsInfoDataColor;

struct BillGoodsDataStock {
    std::optional<qint64> colorId;
    double qty = 0.0;
    std::optional<qint64> sizeId;
    std::optional<qint64> specId;
    double dualQty = 0.0;
    double orderQty = 0.0;
    double price = 0.0;
};
JSON_RECORD_DECL(BillGoodsDataStock);

struct BillGoodsDataAttr {
    std::optional<qint64> id;
    QString name;
    std::optional<qint64> typeId;
};
JSON_RECORD_DECL(BillGoodsDataAttr);

struct BillGoodsData {
    QString barcode;
    bool batchState = false;
    std::optional<qint64> classId;
    std::optional<qint64> classTopId;
    std::optional<qint64> classParId;
    QString code;
    std::optional<qint64> defaultSpecId;
    QString defaultSpecName;
    QList<BillGoodsDataColor> color;
    qint64 colorCount = 0;
    QString comment;
    std::optional<QString> description;
    double defPrice = 0.0;
    double price = 0.0;
    double discount = 1.0;
    double stockQty = 0.0;
    double stockDualQty = 0.0;
    double stockOrderQty = 0.0;
    qint64 expDays = 0;
    qint64 warnDays = 0;
    bool expState = false;
    std::optional<qint64> id;
    QString name;
    bool onShelves = false;
    QString photo;
    QList<BillGoodsDataSize> size;
    qint64 sizeCount = 0;
    bool snState = false;
    QList<BillGoodsDataSpec> spec;
    qint64 specCount = 1;
    qint64 status = 1;
    QList<BillGoodsDataStock> stock;
    std::optional<qint64> unitId;
    std::optional<QString> unitName;
    std::optional<QString> dualName;
    qint64 unitType = 0;
    std::optional<qint64> levelId;
    std::optional<QString> wholeCode;
    QList<BillGoodsDataAttr> attr;
    QString spell;
    qint64 type = 0;
    qint64 ft = 0;
    bool select = false;
    bool isNewGoods = false;
    qint64 autoId = 0;
    std::optional<qint64> stockWhseId;

    // Whether picking this goods for a bill line must first open the SKU choice.
    // finishedSide: the line lies on the finished-goods side of a production bill (type 11).
    bool needSelectSku(BillType billTypeId, bool finishedSide = false) const;
};
JSON_RECORD_DECL(BillGoodsData);

// The firm's batch-flow switch ("batch_goods_flow" of the firm configuration); absent while the
// configuration is not loaded, which counts as off. Installed by whoever owns the firm state.
void setBatchGoodsFlowSource(std::function<std::optional<qint64>()> source);
// Its value now; 0 while unset.
qint64 batchGoodsFlow();

using BillGoodsEntity = JsonEnvelope<QList<BillGoodsData>>;
JSON_RECORD_DECL(BillGoodsEntity);

struct BillGoodsAttrListData {
    std::optional<qint64> goodsId;
    std::optional<qint64> id;
    QString name;
    std::optional<qint64> typeId;
};
JSON_RECORD_DECL(BillGoodsAttrListData);

using BillGoodsAttrListEntity = JsonEnvelope<QList<BillGoodsAttrListData>>;
JSON_RECORD_DECL(BillGoodsAttrListEntity);

struct BillGoodsOrderData {
    std::optional<qint64> colorId;
    std::optional<double> diffQty;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<qint64> sizeId;
    std::optional<qint64> specId;
};
JSON_RECORD_DECL(BillGoodsOrderData);

using BillGoodsOrderEntity = JsonEnvelope<BillGoodsOrderData, JsonUnset::All>;
JSON_RECORD_DECL(BillGoodsOrderEntity);

struct TpRecentGoodsData {
    QString code;
    std::optional<qint64> id;
    QString name;
    QString unitName;
};
JSON_RECORD_DECL(TpRecentGoodsData);

using TpRecentGoodsEntity = JsonEnvelopeOf<QList<TpRecentGoodsData>, QString, qint64>;
JSON_RECORD_DECL(TpRecentGoodsEntity);
