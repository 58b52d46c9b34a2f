#pragma once
// What hangs off a trading partner: addresses, shop applications, labels, counts, points, deliveries.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

// One delivery address of a customer; also stored in the unsaved-bill cache.
struct CustomerAddressData {
    std::optional<QString> address;
    std::optional<bool> defAddress;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> linkman;
    std::optional<QString> shopName;
    std::optional<QString> tel;
    std::optional<qint64> tpId;
};
JSON_RECORD_DECL(CustomerAddressData);

using CustomerAddressEntity = JsonEnvelope<QList<CustomerAddressData>>;
JSON_RECORD_DECL(CustomerAddressEntity);

// A shop visitor's application to become a customer.
struct CustomerApplyData {
    std::optional<QString> avatarUrl;
    std::optional<QString> city;
    std::optional<QString> country;
    std::optional<QString> createTime;
    std::optional<qint64> firmId;
    std::optional<QString> message;
    QString nickName;
    std::optional<QString> openId;
    std::optional<qint64> ownerId;
    std::optional<QString> province;
    std::optional<qint64> reply;
    std::optional<QString> replyTime;
    QString tel;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<QString> unionId;
    QString code;
};
JSON_RECORD_DECL(CustomerApplyData);

using CustomerApplyEntity = JsonEnvelope<QList<CustomerApplyData>>;
JSON_RECORD_DECL(CustomerApplyEntity);

struct CustomerLabelData {
    std::optional<qint64> id;
    std::optional<QString> name;
};
JSON_RECORD_DECL(CustomerLabelData);

using CustomerLabelEntity = JsonEnvelope<QList<CustomerLabelData>>;
JSON_RECORD_DECL(CustomerLabelEntity);

struct LabelGroupDataLabelList {
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    QString name;
    std::optional<qint64> sortId;
    std::optional<QString> spell;
    std::optional<bool> sys;
    std::optional<QString> typeName;
};
JSON_RECORD_DECL(LabelGroupDataLabelList);

struct LabelGroupData {
    QList<LabelGroupDataLabelList> labelList;
    QString typeName;
};
JSON_RECORD_DECL(LabelGroupData);

using LabelGroupEntity = JsonEnvelope<QList<LabelGroupData>>;
JSON_RECORD_DECL(LabelGroupEntity);

struct CustomerLevelCountData {
    std::optional<qint64> count;
    std::optional<qint64> levelId;
    std::optional<QString> levelName;
};
JSON_RECORD_DECL(CustomerLevelCountData);

using CustomerLevelCountEntity = JsonEnvelope<QList<CustomerLevelCountData>>;
JSON_RECORD_DECL(CustomerLevelCountEntity);

struct PointsListData {
    std::optional<QString> billCode;
    std::optional<qint64> billId;
    std::optional<QString> billTypeName;
    std::optional<qint64> createPoints;
    std::optional<QString> createTime;
    std::optional<qint64> createType;
    std::optional<qint64> id;
    std::optional<qint64> points;
    std::optional<BillType> typeId;
};
JSON_RECORD_DECL(PointsListData);

// Unlike other envelopes its members always hold values.
using PointsListEntity = JsonEnvelopeOf<QList<PointsListData>, QString, qint64>;
JSON_RECORD_DECL(PointsListEntity);

struct DeliveryData {
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<qint64> sortId;
    std::optional<QString> spell;
};
JSON_RECORD_DECL(DeliveryData);

using DeliveryEntity = JsonEnvelope<QList<DeliveryData>>;
JSON_RECORD_DECL(DeliveryEntity);
