#include "entity/report/stock_goods_sn_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<BackupListEntity> s_stockGoodsSnEntity("StockGoodsSnEntity");
