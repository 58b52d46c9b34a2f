#pragma once
// Customers, suppliers and the partner summary that serves both.
#include "entity/base/customer_side_entity.h"
#include "json/json_envelope.h"

// A partner's addresses come with the partner as the address list gives them.
using CustomerDataAddr = CustomerAddressData;

struct CustomerDataLabel {
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> sortId;
    std::optional<QString> spell;
    std::optional<bool> sys;
    std::optional<QString> typeName;
};
JSON_RECORD_DECL(CustomerDataLabel);

// One customer; the desktop list keeps grid rows as its writer's maps.
struct CustomerData {
    std::optional<QString> birthday;
    QString comment;
    std::optional<QString> createTime;
    std::optional<double> debt;
    double discount = 1.0;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<qint64> levelId;
    std::optional<QString> levelName;
    QString name;
    std::optional<qint64> ownerId;
    std::optional<QString> ownerName;
    std::optional<QString> sortData;
    std::optional<double> iniDebt;
    std::optional<qint64> status;
    bool sys = false;
    QString tel;
    QString email;
    std::optional<qint64> type;
    std::optional<QList<CustomerDataAddr>> addr;
    std::optional<QList<CustomerDataLabel>> label;
    std::optional<qint64> settleDays;
    std::optional<QString> labels;
    qint64 source = 0;
};
JSON_RECORD_DECL(CustomerData);

using CustomerEntity = JsonEnvelope<QList<CustomerData>>;
JSON_RECORD_DECL(CustomerEntity);

struct SupplierData {
    QString comment;
    std::optional<double> debt;
    std::optional<qint64> id;
    QString name;
    bool select = false;
    std::optional<QString> sortData;
    std::optional<qint64> status;
    std::optional<bool> sys;
    QString tel;
    QString email;
    std::optional<qint64> type;
    std::optional<QString> createTime;
    std::optional<double> iniDebt;
    std::optional<qint64> levelId;
    std::optional<QString> labels;
};
JSON_RECORD_DECL(SupplierData);

using SupplierEntity = JsonEnvelope<QList<SupplierData>>;
JSON_RECORD_DECL(SupplierEntity);

// The summary of one partner; also a stored format (filters, the unsaved-bill cache).
struct TpData {
    std::optional<QString> birthday;
    std::optional<QString> comment;
    std::optional<QString> createTime;
    std::optional<double> debt;
    std::optional<double> discount;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<qint64> levelId;
    std::optional<QString> name;
    std::optional<qint64> ownerId;
    std::optional<qint64> status;
    std::optional<bool> sys;
    std::optional<QString> tel;
    std::optional<qint64> type;
    std::optional<QString> email;
};
JSON_RECORD_DECL(TpData);

using TpEntity = JsonEnvelope<QList<TpData>>;
JSON_RECORD_DECL(TpEntity);
