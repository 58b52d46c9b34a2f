#pragma once
// The subject balance sheet.
#include "json/json_envelope.h"

struct FinanceBalanceData {
    double currTotal = 0.0;
    double endTotal = 0.0;
    double initTotal = 0.0;
    QString subjectCode;
    QString subjectName;
    double yearTotal = 0.0;
};
JSON_RECORD_DECL(FinanceBalanceData);

using FinanceBalanceEntity = JsonEnvelopeOf<QList<FinanceBalanceData>, QString, qint64>;
JSON_RECORD_DECL(FinanceBalanceEntity);
