#pragma once
// The signed-in firm and user: rights, limits, tokens and outgoing mail settings, as the
// sign-in, demo sign-in and registration answers carry them.
#include "json/json_envelope.h"

struct FirmDataToken {
    std::optional<QString> refreshToken;
    std::optional<QString> token;
};
JSON_RECORD_DECL(FirmDataToken);

struct FirmData {
    std::optional<QString> avatar;
    std::optional<QString> code; // required
    std::optional<QString> createTime;
    std::optional<qint64> firmId;
    QString logo;
    QString firmName;
    std::optional<QString> profile;
    std::optional<QString> tel;
    std::optional<QString> nickName;
    std::optional<QString> openId;
    std::optional<qint64> ownerId;
    std::optional<qint64> regType;
    std::optional<qint64> shopId; // required
    QString shopName;
    std::optional<FirmDataToken> token;
    std::optional<qint64> tradeId; // required
    std::optional<QString> tradeName;
    bool admin = true;
    bool login = true;
    std::optional<qint64> userId;
    std::optional<bool> modifyBill;      // required
    std::optional<bool> modifySalePrice; // required
    QString userName;
    std::optional<bool> viewCostPrice; // required
    std::optional<bool> viewOtherBill; // required
    std::optional<bool> setPassword;   // required
    bool pushMsg = false;
    std::optional<bool> deleteBill;     // required
    std::optional<bool> receiptBill;    // required
    std::optional<bool> placeBill;      // required
    std::optional<bool> modifyTemplate; // required
    std::optional<bool> modifyGoods;    // required
    std::optional<bool> modifyTp;       // required
    bool excelImport = true;
    bool excelExport = true;
    QString smtpHost;
    qint64 smtpPort = 465;
    QString smtpPassword;
    QString email;
    QString language;
    qint64 delay = 0;
    qint64 agentId = 0; // 0: the firm has no agent
    QList<qint64> attrIdList;
    QList<qint64> tpLabelIdList;
    QList<qint64> splLabelIdList;
    QList<qint64> whseIdList;
    QList<qint64> shopIdList;
};
JSON_RECORD_DECL(FirmData);

using FirmEntity = JsonEnvelope<FirmData>;
JSON_RECORD_DECL(FirmEntity);
