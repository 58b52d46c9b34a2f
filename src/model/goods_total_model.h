#pragma once
// The goods figures of the report centre that the goods pages show: the purchase-sale-stock
// rows of a goods and how many customers bought it, within the model's date range.
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "model/report_model.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class GoodsTotalModel : public ReportModel {
public:
    // GET "report/goods_jxc/list"; the empty list when the call failed.
    QCoro::Task<QList<GoodsJxcListData>> getGoodsJxcList(qint64 goodsId, int page, int pageSize);
    // GET "report/goods_sale/tp_count" ("id"); none when the call failed.
    QCoro::Task<std::optional<GoodsTpCountData>> getGoodsTpCount(qint64 goodsId);
};
