#include "entity/report/finance_balance_entity.h"

#include "json/json_record.h"

JSON_RECORD(FinanceBalanceData,
    F("curr_total", currTotal),
    F("end_total", endTotal),
    F("init_total", initTotal),
    F("subject_code", subjectCode),
    F("subject_name", subjectName),
    F("year_total", yearTotal));

JSON_ENVELOPE(FinanceBalanceEntity);
