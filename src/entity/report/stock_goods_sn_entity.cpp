#include "entity/report/stock_goods_sn_entity.h"

#include "json/json_record.h"

JSON_FIELDS(StockGoodsSnEntity,
    F("data", data).any(),
    F("msg", msg),
    F("retCode", retCode));

// Each serial number is read as text, like any list of texts: a null entry fails the answer.
JSON_READER(StockGoodsSnEntity, json) {
    StockGoodsSnEntity r = jsonReadFields<StockGoodsSnEntity>(json);
    if (r.data) {
        for (qsizetype i = 0; i < r.data->size(); ++i) {
            Json &e = (*r.data)[i];
            const auto text = e.is_null() ? std::nullopt : jsonConvert().convert<QString>(e);
            if (!text)
                throw JsonError(QStringLiteral("a list element gives no String at StockGoodsSnEntity.data[%1]").arg(i));
            e = Json(text->toStdString());
        }
    }
    return r;
}
JSON_WRITER(StockGoodsSnEntity, record) { return jsonWriteFields(record); }
