#include "entity/home/my_performance_entity.h"

#include "json/json_record.h"

JSON_RECORD(MyPerformanceDataSaleList,
    F("date", date),
    F("total", total));

JSON_RECORD(MyPerformanceData,
    F("sale_list", saleList),
    F("sum_total", sumTotal));

JSON_ENVELOPE(MyPerformanceEntity);
