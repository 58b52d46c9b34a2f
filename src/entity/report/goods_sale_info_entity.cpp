#include "entity/report/goods_sale_info_entity.h"

#include "entity/record_alias.h"
#include "entity/report/sale_summary_fields.h"

static JsonRecordAlias<GoodsPurInfoDataDetail> s_goodsSaleInfoDataDetail("GoodsSaleInfoDataDetail");

// "detail" keeps entries that do not read as detail lines, so the row count matches the answer
// (a list with holes: std::optional elements).
JSON_RECORD_OF(GoodsSaleInfoData, SaleSummary,
    F("detail", detail),
    F("stock_qty", stockQty),
    F("tp_count", tpCount),
    F("tp_first", tpFirst));

JSON_ENVELOPE(GoodsSaleInfoEntity);
