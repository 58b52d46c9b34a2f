#pragma once
// The subject balance sheet.
#include "json/json_record_traits.h"

struct FinanceBalanceData {
    double currTotal = 0.0;
    double endTotal = 0.0;
    double initTotal = 0.0;
    QString subjectCode;
    QString subjectName;
    double yearTotal = 0.0;
};
JSON_RECORD_DECL(FinanceBalanceData);

struct FinanceBalanceEntity {
    QList<FinanceBalanceData> data;
    QString msg;
    qint64 retCode = 0;
};
JSON_RECORD_DECL(FinanceBalanceEntity);
