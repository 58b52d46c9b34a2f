#include "entity/report/goods_sale_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsSaleInfoDataDetail,
    F("color_name", colorName),
    F("id", id),
    F("price", price),
    F("qty", qty),
    F("size_name", sizeName),
    F("spec_name", specName),
    F("total", total));

JSON_FIELDS(GoodsSaleInfoData,
    F("back_count", backCount),
    F("back_qty", backQty),
    F("back_dual_qty", backDualQty),
    F("back_total", backTotal),
    F("id", id),
    F("price", price),
    F("profit", profit),
    F("sale_count", saleCount),
    F("sale_qty", saleQty),
    F("sale_dual_qty", saleDualQty),
    F("sale_total", saleTotal),
    F("stock_qty", stockQty),
    F("tp_count", tpCount),
    F("tp_first", tpFirst));

// "detail" keeps entries that do not read as detail lines, so the row count matches the answer.
JSON_READER(GoodsSaleInfoData, json) {
    GoodsSaleInfoData r = jsonReadFields<GoodsSaleInfoData>(json);
    const auto it = json.find("detail");
    if (it == json.end() || it->is_null())
        return r;
    if (!it->is_array())
        throw JsonError(QStringLiteral("type '%1' is not a subtype of type 'List<dynamic>' at GoodsSaleInfoData.detail")
                            .arg(QString::fromLatin1(jsonKindName(*it))));
    QList<std::optional<GoodsSaleInfoDataDetail>> lines;
    lines.reserve(qsizetype(it->size()));
    for (const auto &e : *it)
        lines.append(jsonConvert().convert<GoodsSaleInfoDataDetail>(e));
    r.detail = std::move(lines);
    return r;
}

JSON_WRITER(GoodsSaleInfoData, record) {
    Json detail; // null while absent
    if (record.detail) {
        detail = Json::array();
        for (const auto &line : *record.detail)
            detail.push_back(line ? JsonRecordTraits<GoodsSaleInfoDataDetail>::write(*line) : Json());
    }
    Json fields = jsonWriteFields(record);
    Json out = Json::object();
    for (auto &[key, value] : fields.items()) {
        out[key] = std::move(value);
        if (key == "back_total")
            out["detail"] = std::move(detail);
    }
    return out;
}

JSON_RECORD(GoodsSaleInfoEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));
