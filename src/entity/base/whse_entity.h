#pragma once
// Warehouses, shops, money accounts and subjects, and stock totals of a class.
#include "json/json_envelope.h"

// One warehouse; also in print data, saved filters and the unsaved-bill cache.
struct WhseData {
    QString address;
    std::optional<QString> createTime;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    QString name;
    std::optional<qint64> status;
    std::optional<bool> sys;
    QString tel;
};
JSON_RECORD_DECL(WhseData);

using WhseEntity = JsonEnvelope<QList<WhseData>>;
JSON_RECORD_DECL(WhseEntity);

struct ShopListData {
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    QString name;
    std::optional<bool> sys;
};
JSON_RECORD_DECL(ShopListData);

using ShopListEntity = JsonEnvelope<QList<ShopListData>>;
JSON_RECORD_DECL(ShopListEntity);

// Opening balance of one money account in one shop.
struct ShopInitAcntData {
    std::optional<qint64> id;
    double total = 0.0;
    QString name;
};
JSON_RECORD_DECL(ShopInitAcntData);

using ShopInitAcntEntity = JsonEnvelope<QList<ShopInitAcntData>, JsonUnset::All>;
JSON_RECORD_DECL(ShopInitAcntEntity);

struct SubjectDataLs {
    QString code;
    std::optional<qint64> firmId;
    QString name;
    std::optional<qint64> sortId;
    std::optional<bool> sys;
    std::optional<qint64> typeId;
    std::optional<qint64> linkId;
};
JSON_RECORD_DECL(SubjectDataLs);

struct SubjectData {
    std::optional<QList<SubjectDataLs>> ls;
    std::optional<QString> parCode;
};
JSON_RECORD_DECL(SubjectData);

using SubjectEntity = JsonEnvelope<SubjectData>;
JSON_RECORD_DECL(SubjectEntity);

struct SubjectInfoData {
    std::optional<QString> code;
    std::optional<qint64> firmId;
    std::optional<QString> name;
    std::optional<qint64> sortId;
    std::optional<bool> sys;
    std::optional<qint64> typeId;
};
JSON_RECORD_DECL(SubjectInfoData);

using SubjectInfoEntity = JsonEnvelope<SubjectInfoData>;
JSON_RECORD_DECL(SubjectInfoEntity);

// "inputTotal" is the client's own entry and travels in grid rows.
struct SubjectAccountData {
    QString code;
    QString name;
    std::optional<bool> sys;
    std::optional<double> total;
    QString shopName;
    std::optional<qint64> shopId;
    std::optional<qint64> sortId;
    bool hasHis = false;
    double inputTotal = 0.0;
};
JSON_RECORD_DECL(SubjectAccountData);

using SubjectAccountEntity = JsonEnvelope<QList<SubjectAccountData>, JsonUnset::All>;
JSON_RECORD_DECL(SubjectAccountEntity);

struct StockClassTotalData {
    std::optional<double> stockQty;
    std::optional<qint64> stockCount;
    std::optional<double> stockTotal;
    std::optional<double> sumQty;
};
JSON_RECORD_DECL(StockClassTotalData);

using StockClassTotalEntity = JsonEnvelope<StockClassTotalData>;
JSON_RECORD_DECL(StockClassTotalEntity);
