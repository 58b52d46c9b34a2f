#pragma once
// The firm's system settings ("other/config/system"): decimal places, defaults of new
// documents, stock rules, variant dimensions, rounding, currency, date and time.
#include "json/json_record_traits.h"

struct FirmDataConfig {
    std::optional<qint64> batchGoodsFlow;   // required
    std::optional<qint64> birthdayAhead;    // required
    std::optional<QString> colorTypeName;   // required
    std::optional<qint64> decimalDiscount;  // required
    std::optional<bool> decimalEndZero;     // required
    std::optional<qint64> decimalPrice;     // required
    std::optional<qint64> decimalQty;       // required
    std::optional<qint64> decimalTotal;     // required
    std::optional<qint64> defaultClassId;   // required
    std::optional<qint64> defaultOwnerId;   // required
    std::optional<qint64> defaultPriceLevelId; // required
    std::optional<qint64> defaultSplId;     // required
    std::optional<qint64> defaultCustId;
    std::optional<qint64> defaultUnitId;    // required
    std::optional<qint64> defaultWhseId;    // required
    std::optional<qint64> firmId;           // required
    std::optional<qint64> lostCustDays;
    std::optional<bool> openSendFlow;       // required
    std::optional<qint64> permitMinusStock; // required
    std::optional<QString> sizeTypeName;    // required
    std::optional<QString> specTypeName;    // required
    std::optional<bool> openBatch;          // required
    std::optional<bool> openSn;             // required
    std::optional<qint64> zeroPriceTips;    // required
    bool dualUnit = false;
    qint64 printBillControl = 0;
    qint64 billRound = 0;
    qint64 roundType = 0;
    QString defaultCashCode;
    bool colorTypeOpen = true;
    bool sizeTypeOpen = true;
    QString currency;
    qint64 currencyStyle = 0;
    qint64 currencyPosition = 0;
    double utc = 8.0;
    QString dateFormat;
    QString timeFormat;
    bool zeroPadding = false;
};
JSON_RECORD_DECL(FirmDataConfig);

// The firm's online shop settings ("other/config/mall").
struct FirmDataMallConfig {
    std::optional<qint64> firmId;
    std::optional<double> freight;
    std::optional<qint64> freightType;        // required
    std::optional<qint64> newCustIn;          // required
    std::optional<qint64> newCustUserId;
    std::optional<qint64> newCustPriceLevel;  // required
    std::optional<qint64> visitorPriceLevel;
    std::optional<qint64> onlineBillFlow;     // required
    std::optional<double> onlineBillLowTotal;
    std::optional<qint64> onlineWhseId;
    std::optional<qint64> onlinePay;          // required
    std::optional<bool> open;                 // required
    std::optional<qint64> selectSkuStyle;     // required
    std::optional<qint64> billDebt;
    qint64 insufficient = 0;
};
JSON_RECORD_DECL(FirmDataMallConfig);
